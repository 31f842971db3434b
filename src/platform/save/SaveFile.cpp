#include "platform/save/SaveFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {

constexpr std::array<std::string_view, 5> kTypeNames = {"int", "float", "bool", "string", "json"};
// "TrMq" in the file header, so the file is recognisable without the game.
constexpr int kApplicationId = 0x54724d71;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    " name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries (name, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (name) DO UPDATE SET type = excluded.type, value = excluded.value";

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An empty string_view may have a null data pointer, which sqlite would bind as NULL.
const char* TextOf(std::string_view s) { return s.data() ? s.data() : ""; }

std::string JsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string FloatText(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value));
    return std::string(buffer.data(), result.ptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::unique_ptr<SaveFile>& DefaultSave() {
    static std::unique_ptr<SaveFile> save;
    return save;
}

}  // namespace

std::string_view SaveTypeName(SaveType type) { return kTypeNames[static_cast<size_t>(type)]; }

std::optional<SaveType> ParseSaveType(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<SaveType>(i);
    return std::nullopt;
}

SaveFile::SaveFile(std::filesystem::path path) : SaveFile(std::move(path), "Save file") {}

SaveFile::SaveFile(std::filesystem::path path, std::string label)
    : path_(std::move(path)), label_(std::move(label)) {
    std::string problem;
    OpenResult result = OpenDatabase(problem);
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        if (!MoveAside(problem)) {
            KeepInMemory();
            return;
        }
        result = OpenDatabase(problem);
    }
    if (result != OpenResult::Ok) {
        CloseDatabase();
        Log::Error("{} \"{}\" could not be opened ({}); progress will not be kept after this session", label_,
                   path_.string(), problem);
        KeepInMemory();
        return;
    }
    persistent_ = true;
    LoadEntries();
}

SaveFile::~SaveFile() { CloseDatabase(); }

SaveFile::OpenResult SaveFile::OpenDatabase(std::string& problem) {
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    // Until the file is known to be sound, closing must not checkpoint a
    // write-ahead log into it: a damaged file is moved aside exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    bool fresh = false;
    if (OpenResult check = CheckReadable(problem, fresh); check != OpenResult::Ok) return check;

    // WAL with synchronous=NORMAL: a commit is in the log file once the write
    // returns, so killing the process loses nothing; only a power cut can drop
    // the last commits, and never tears the file. FULL would cost an fsync per write.
    if (!Exec("PRAGMA journal_mode = WAL", problem) || !Exec("PRAGMA synchronous = NORMAL", problem) ||
        !Exec(kCreateTable, problem))
        return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Failed;
    if (fresh) {
        const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (!Exec(stamp.c_str(), problem)) return OpenResult::Failed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Prepare(problem) ? OpenResult::Ok : OpenResult::Failed;
}

SaveFile::OpenResult SaveFile::CheckReadable(std::string& problem, bool& fresh) {
    auto failure = [&](int rc) {
        problem = sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(statement);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return failure(rc);
    if (verdict != "ok") {
        problem = "integrity check: " + verdict;
        return OpenResult::Damaged;
    }

    int tables = 0;
    std::vector<std::string> columns;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    if (sqlite3_step(statement) == SQLITE_ROW) tables = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) columns.push_back(ColumnText(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return failure(rc);

    fresh = tables == 0;
    if (columns.empty() && !fresh) {
        problem = "no entries table: not a save file";
        return OpenResult::Damaged;
    }
    if (!columns.empty() && columns != std::vector<std::string>{"name", "type", "value"}) {
        problem = "the entries table has unexpected columns";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SaveFile::Exec(const char* sql, std::string& problem) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    problem = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool SaveFile::Prepare(std::string& problem) {
    const bool ok = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, "DELETE FROM entries WHERE name = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                       &delete_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, "DELETE FROM entries", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                                       nullptr) == SQLITE_OK;
    if (!ok) problem = sqlite3_errmsg(db_);
    return ok;
}

void SaveFile::KeepInMemory() {
    // Values then live in the cache alone; every write reports that it was not stored.
    CloseDatabase();
    persistent_ = false;
}

void SaveFile::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void SaveFile::LoadEntries() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type, value FROM entries", -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error("{} \"{}\" could not be read ({})", label_, path_.string(), sqlite3_errmsg(db_));
        return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        const int type = sqlite3_column_int(statement, 1);
        const int storage = sqlite3_column_type(statement, 2);
        std::optional<Value> value;
        switch (static_cast<SaveType>(type)) {
            case SaveType::Int:
                if (storage == SQLITE_INTEGER) value = sqlite3_column_int64(statement, 2);
                break;
            case SaveType::Float:
                if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) value = sqlite3_column_double(statement, 2);
                break;
            case SaveType::Bool:
                if (storage == SQLITE_INTEGER) value = sqlite3_column_int64(statement, 2) != 0;
                break;
            case SaveType::String:
                if (storage == SQLITE_TEXT) value = ColumnText(statement, 2);
                break;
            case SaveType::Json:
                // Too deep a value would crash whatever copies or dumps it later.
                if (storage == SQLITE_TEXT) {
                    std::string problem;
                    if (auto json = JsonFile::Parse(ColumnText(statement, 2), problem)) value = std::move(*json);
                }
                break;
        }
        if (value && value->index() == static_cast<size_t>(type))
            values_.insert_or_assign(std::move(key), std::move(*value));
        else
            // Left in the file as found; the next write of the key replaces it.
            Log::Error("{} \"{}\": key \"{}\" holds an unreadable value; ignoring it", label_, path_.string(), key);
    }
    sqlite3_finalize(statement);
}

bool SaveFile::MoveAside(const std::string& problem) {
    namespace fs = std::filesystem;
    const fs::path aside = AsidePath(path_, std::time(nullptr));
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("{} \"{}\" is unreadable ({}) and could not be moved to \"{}\" ({}); progress will not be kept "
                   "after this session",
                   label_, path_.string(), problem, aside.string(), ec.message());
        return false;
    }
    // A log left beside the old file would be replayed into the fresh one.
    fs::path wal = path_;
    wal += "-wal";
    fs::path asideWal = aside;
    asideWal += "-wal";
    if (fs::exists(wal, ec)) {
        if (fs::file_size(wal, ec) > 0) fs::rename(wal, asideWal, ec);
        fs::remove(wal, ec);
    }
    fs::path shm = path_;
    shm += "-shm";
    fs::remove(shm, ec);
    Log::Error("{} \"{}\" is unreadable ({}); moved it to \"{}\" and started a fresh one", label_, path_.string(),
               problem, aside.string());
    return true;
}

std::filesystem::path SaveFile::AsidePath(const std::filesystem::path& path, std::time_t when) {
    namespace fs = std::filesystem;
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp.data();
    auto taken = [](const std::string& name) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec));
    };
    std::string candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

const SaveFile::Value* SaveFile::FindValue(std::string_view key, SaveType expected) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.index() != static_cast<size_t>(expected)) {
        const auto held = static_cast<SaveType>(it->second.index());
        if (!badReadsReported_.contains(key))
            ReportBadRead(key, fmt::format("is stored as {}, read as {}", SaveTypeName(held), SaveTypeName(expected)));
        return nullptr;
    }
    return &it->second;
}

void SaveFile::ReportBadRead(std::string_view key, std::string_view why) const {
    // Reads may sit in per-frame code: one line per key is enough to find the fault.
    if (!badReadsReported_.emplace(key).second) return;
    Log::Error("{} \"{}\": key \"{}\" {}; using the default", label_, path_.string(), key, why);
}

int SaveFile::GetInt(std::string_view key, int def) const {
    const Value* v = FindValue(key, SaveType::Int);
    if (!v) return def;
    const std::int64_t stored = std::get<std::int64_t>(*v);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
        if (!badReadsReported_.contains(key)) ReportBadRead(key, fmt::format("holds {}, out of the int range", stored));
        return def;
    }
    return static_cast<int>(stored);
}

float SaveFile::GetFloat(std::string_view key, float def) const {
    const Value* v = FindValue(key, SaveType::Float);
    return v ? static_cast<float>(std::get<double>(*v)) : def;
}

bool SaveFile::GetBool(std::string_view key, bool def) const {
    const Value* v = FindValue(key, SaveType::Bool);
    return v ? std::get<bool>(*v) : def;
}

std::string SaveFile::GetString(std::string_view key, std::string_view def) const {
    const Value* v = FindValue(key, SaveType::String);
    return v ? std::get<std::string>(*v) : std::string(def);
}

nlohmann::json SaveFile::GetJson(std::string_view key, nlohmann::json def) const {
    const Value* v = FindValue(key, SaveType::Json);
    return v ? std::get<nlohmann::json>(*v) : def;
}

SaveFile::Value& SaveFile::Slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    return it->second;
}

bool SaveFile::SetInt(std::string_view key, int value) {
    Value& slot = Slot(key);
    slot = std::int64_t{value};
    return Store(key, SaveType::Int, slot);
}

bool SaveFile::SetFloat(std::string_view key, float value) {
    Value& slot = Slot(key);
    slot = double{value};
    return Store(key, SaveType::Float, slot);
}

bool SaveFile::SetBool(std::string_view key, bool value) {
    Value& slot = Slot(key);
    slot = value;
    return Store(key, SaveType::Bool, slot);
}

bool SaveFile::SetString(std::string_view key, std::string_view value) {
    Value& slot = Slot(key);
    slot = std::string(value);
    return Store(key, SaveType::String, slot);
}

bool SaveFile::SetJson(std::string_view key, nlohmann::json value) {
    Value& slot = Slot(key);
    slot = std::move(value);
    return Store(key, SaveType::Json, slot);
}

bool SaveFile::Store(std::string_view key, SaveType type, const Value& value) {
    if (!upsert_) return false;
    std::string text;  // outlives the step, as SQLITE_STATIC asks
    sqlite3_bind_text(upsert_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    switch (type) {
        case SaveType::Int: sqlite3_bind_int64(upsert_, 3, std::get<std::int64_t>(value)); break;
        case SaveType::Float: sqlite3_bind_double(upsert_, 3, std::get<double>(value)); break;
        case SaveType::Bool: sqlite3_bind_int(upsert_, 3, std::get<bool>(value) ? 1 : 0); break;
        case SaveType::String: {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
            break;
        }
        case SaveType::Json:
            text = JsonText(std::get<nlohmann::json>(value));
            sqlite3_bind_text(upsert_, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
    }
    return Finish(upsert_, "writing");
}

bool SaveFile::Finish(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        writeFailing_ = false;
        return true;
    }
    if (!writeFailing_)
        Log::Error("{} \"{}\": {} failed ({}); changes are kept for this session only", label_, path_.string(), what,
                   sqlite3_errmsg(db_));
    writeFailing_ = true;
    return false;
}

bool SaveFile::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SaveType> SaveFile::TypeOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<SaveType>(it->second.index());
}

bool SaveFile::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!delete_) return false;
    sqlite3_bind_text(delete_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(delete_, "deleting");
}

bool SaveFile::DeleteAll() {
    values_.clear();
    return deleteAll_ && Finish(deleteAll_, "deleting");
}

std::vector<std::string> SaveFile::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<SaveFile::Entry> SaveFile::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const auto type = static_cast<SaveType>(it->second.index());
    std::string text;
    switch (type) {
        case SaveType::Int: text = std::to_string(std::get<std::int64_t>(it->second)); break;
        case SaveType::Float: text = FloatText(std::get<double>(it->second)); break;
        case SaveType::Bool: text = std::get<bool>(it->second) ? "true" : "false"; break;
        case SaveType::String: text = std::get<std::string>(it->second); break;
        case SaveType::Json: text = JsonText(std::get<nlohmann::json>(it->second)); break;
    }
    return Entry{it->first, type, std::move(text)};
}

std::vector<SaveFile::Entry> SaveFile::Entries() const {
    std::vector<Entry> entries;
    for (const std::string& key : Keys()) entries.push_back(*Find(key));
    return entries;
}

SaveFile& SaveFile::Default() {
    auto& save = DefaultSave();
    if (!save) save = std::make_unique<SaveFile>(Paths::DataDir() / "save.db");
    return *save;
}

SaveFile& SaveFile::OpenDefault(const std::filesystem::path& path) {
    auto& save = DefaultSave();
    save.reset();  // close first: the new path may be the same file
    save = std::make_unique<SaveFile>(path);
    return *save;
}

}  // namespace platform
