#pragma once
// Typed values and JSON records under string keys, kept in one SQLite file.
//
// Every write is its own committed transaction, so a killed process keeps all
// writes that returned. Reads come from an in-memory copy loaded at open.
// A write never waits: not for a lock another program holds (it is kept and
// made with a later write) nor for the disk (flushes happen on a thread of
// the save's own).
//
// A file that is not a readable save is moved aside (never overwritten) and
// the last backup, or a fresh save, takes its place. A file that can only be
// read (a full disk, a newer game's, another program's) is read and left as
// it is. Nothing here throws or crashes on bad data.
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

#include "platform/save/SaveFormat.h"
#include "platform/save/SaveWorker.h"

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
    // False when the file is not open for writing (it could only be read, or
    // not opened at all); values then live in memory for this session only.
    bool Persistent() const { return persistent_; }
    // True when the values on the disk were read: open for writing, or read
    // only (a newer game's file, a disk that cannot be written).
    bool Readable() const;
    // True while every change made so far is on the disk.
    bool Saving() const { return persistent_ && pending_.empty() && !pendingDeleteAll_; }
    // Why changes are not reaching the disk, in words for the player ("the
    // save file cannot be written"); empty while Saving().
    std::string_view NotSavingReason() const;

    // For a break in play (a scene change, the app going to the background):
    // makes the writes that could not be made before, opens for writing again
    // a file that could only be read because of the disk, and refreshes the
    // backup in the background when anything changed since the last one.
    void Settle();
    // For the app going to the background, where the OS may end it unasked:
    // Settle, then the write-ahead log goes into the file on the save's own
    // thread (a checkpoint, which reaches the disk through a power cut too).
    void Flush();
    // Waits for the background work asked for so far (tools, tests).
    void Drain();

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
    // The last good copy of the file, made at Settle: "<name>.backup".
    static std::filesystem::path BackupPath(const std::filesystem::path& path);

protected:
    // `label` starts every log line about this file ("Settings file", ...).
    SaveFile(std::filesystem::path path, std::string label);

private:
    using Value = std::variant<std::int64_t, double, bool, std::string, nlohmann::json>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void Open();
    SaveVerdict OpenDatabase();
    bool SetLogAside(const std::string& problem);
    bool OpenReadOnly(const SaveVerdict& why);
    bool Exec(const char* sql, std::string& problem);
    bool Prepare(std::string& problem);
    void BecomeWritable();
    void CloseDatabase();
    void LoadEntries();
    std::optional<std::filesystem::path> MoveAside(const std::string& problem);
    std::string RestoreBackup();
    static int OnCommit(void* self, sqlite3* db, const char* name, int frames);

    const Value* FindValue(std::string_view key, SaveType expected) const;
    Value& Slot(std::string_view key);
    bool Store(std::string_view key, SaveType type, const Value& value);
    void Bind(std::string_view key, SaveType type, const Value& value, std::string& text);
    bool Finish(sqlite3_stmt* statement, std::string_view what);
    void ReportWriteFailure(std::string_view what);
    void KeepPending(std::string_view key);
    void Wrote();
    bool WritePending();
    void ReportBadRead(std::string_view key, std::string_view why) const;

    std::filesystem::path path_;
    std::string label_;
    bool persistent_ = false;
    const char* notSaving_ = "";  // the reason while not open for writing
    bool mayReopen_ = false;      // only readable because of the disk, not the file
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool writeFailing_ = false;  // log a failing disk once, not per write
    bool backupDue_ = false;     // changed since the last backup
    std::unique_ptr<SaveWorker> worker_;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    // Keys whose value in memory is not yet on the disk; for a deleted key
    // the disk still holds it.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> pending_;
    bool pendingDeleteAll_ = false;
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
