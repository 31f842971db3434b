#pragma once
// Typed values and JSON records under string keys, kept in one SQLite file.
//
// Every write is its own committed transaction, so a killed process keeps all
// writes that returned. Reads come from an in-memory copy loaded at open.
// A file that is not a readable save is moved aside (never overwritten) and a
// fresh save starts; nothing here throws or crashes on bad data.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum class SaveType { Int, Float, Bool, String, Json };

std::string_view SaveTypeName(SaveType type);
std::optional<SaveType> ParseSaveType(std::string_view name);

class SaveFile {
public:
    // One stored value as text, for dumps and tools.
    struct Entry {
        std::string key;
        SaveType type;
        std::string value;  // strings raw, floats shortest round-trip, json compact
    };

    // Opens (or creates) the file. Its folder is created if needed.
    explicit SaveFile(std::filesystem::path path);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // False when the file could not be opened at all; values then live in
    // memory for this session only.
    bool Persistent() const { return persistent_; }

    // Reads return `def` when the key is absent or holds another type.
    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key, float def) const;
    bool GetBool(std::string_view key, bool def) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    nlohmann::json GetJson(std::string_view key, nlohmann::json def = nullptr) const;

    // Writes return false when the value could not be stored on disk (it is
    // still kept in memory for the rest of the session).
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetBool(std::string_view key, bool value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetJson(std::string_view key, nlohmann::json value);

    // A whole list of records with nlohmann to_json/from_json. An absent key,
    // or one that does not convert, reads as an empty list.
    template <class T>
    std::vector<T> GetRecords(std::string_view key) const;
    template <class T>
    bool SetRecords(std::string_view key, const std::vector<T>& records) {
        return SetJson(key, nlohmann::json(records));
    }

    bool HasKey(std::string_view key) const;
    std::optional<SaveType> TypeOf(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    std::vector<std::string> Keys() const;  // sorted
    std::vector<Entry> Entries() const;     // sorted by key
    std::optional<Entry> Find(std::string_view key) const;

    // The game's save file, opened on first use at Paths::DataDir()/save.db.
    // OpenDefault closes it and opens another file in its place; references
    // taken from Default() before that are no longer valid.
    static SaveFile& Default();
    static SaveFile& OpenDefault(const std::filesystem::path& path);

    // Where a damaged file is moved: "<name>.corrupt-YYYYmmdd-HHMMSS" (local
    // time), with "-2", "-3", ... appended while that name is taken.
    static std::filesystem::path AsidePath(const std::filesystem::path& path, std::time_t when);

protected:
    // `label` starts every log line about this file ("Settings file", ...).
    SaveFile(std::filesystem::path path, std::string label);

private:
    using Value = std::variant<std::int64_t, double, bool, std::string, nlohmann::json>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult OpenDatabase(std::string& problem);
    OpenResult CheckReadable(std::string& problem, bool& fresh);
    bool Exec(const char* sql, std::string& problem);
    bool Prepare(std::string& problem);
    void KeepInMemory();
    void CloseDatabase();
    void LoadEntries();
    bool MoveAside(const std::string& problem);

    const Value* FindValue(std::string_view key, SaveType expected) const;
    Value& Slot(std::string_view key);
    bool Store(std::string_view key, SaveType type, const Value& value);
    bool Finish(sqlite3_stmt* statement, std::string_view what);
    void ReportBadRead(std::string_view key, std::string_view why) const;

    std::filesystem::path path_;
    std::string label_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool writeFailing_ = false;  // log a failing disk once, not per write
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> badReadsReported_;
};

template <class T>
std::vector<T> SaveFile::GetRecords(std::string_view key) const {
    const nlohmann::json* json = nullptr;
    if (const Value* v = FindValue(key, SaveType::Json)) json = &std::get<nlohmann::json>(*v);
    if (!json) return {};
    try {
        return json->get<std::vector<T>>();
    } catch (const nlohmann::json::exception&) {
        ReportBadRead(key, "does not hold a list of these records");
        return {};
    }
}

}  // namespace platform
