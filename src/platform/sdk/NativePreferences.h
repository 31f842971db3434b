#pragma once
// The phone's own preferences, which the engine's settings store does not
// see: on the desktop a JSON file of strings and integers in the data folder
// (Paths::DataDir()/native_prefs.json). The consent form writes its TCF
// strings here and the preferences plug-in reads them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace platform {

class NativePreferences {
public:
    // Loads the file if it exists. A damaged file is moved aside as the save
    // file would be ("<name>.corrupt-<time>", never overwritten) with an
    // error line, and the preferences start empty.
    explicit NativePreferences(std::filesystem::path file);

    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<int> GetInt(std::string_view key) const;
    bool Has(std::string_view key) const;

    // Every write goes to disk at once (written beside, flushed, renamed);
    // one that cannot be made is logged and kept in memory.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void Remove(std::string_view key);

    const std::filesystem::path& Path() const { return file_; }
    static std::filesystem::path DefaultFile();

private:
    void Load();
    void Write();

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool writeFailing_ = false;
};

}  // namespace platform
