#pragma once
// The stand-ins' settings files in the data folder (native_prefs.json,
// services.json). One that cannot be used is kept aside the way the save
// file is (moved, never overwritten or deleted) with one error line, and the
// caller goes on with its defaults.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class SettingsFile {
public:
    // The JSON object in `file`. Nothing when there is no file (no error), or
    // when it cannot be used: not JSON, not an object, too deep, a number out
    // of range, a folder, unreadable. `what` starts the error line.
    static std::optional<nlohmann::json> Load(const std::filesystem::path& file, std::string_view what);
};

}  // namespace platform
