/*
 * Keeps typed progress values in memory and writes each change through to an SQLite file. Reads
 * are answered from values_ alone; a setter updates values_ first and then the table, and a key
 * whose write fails waits in pending_ until a later write or Settle carries it over in one
 * transaction. Opening sorts the file into usable, newer, foreign, damaged or failed, and may set
 * a log aside, restore a backup or fall back to a read-only session. A SaveWorker makes the
 * checkpoints and backups, so it has to exist before the commit hook that calls it.
 */
#include "platform/save/SaveFile.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/core/JsonFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {

// In the order of SaveType, because SaveTypeName indexes with the enum and ParseSaveType turns an
// index back into it.
constexpr std::array<std::string_view, 5> kTypeNames = {"int", "float", "bool", "string", "json"};
constexpr int kOpenBusyTimeoutMs = 250;
// About 4 MB of log: the size SQLite itself checkpoints at.
constexpr int kCheckpointFrames = 1000;

// Why progress is not being saved, for the player.
constexpr const char* kCannotWrite = "the save file cannot be written";
// Readable() compares notSaving_ with kNewer and kCannotWrite, so these texts double as states and
// have to stay distinct.
constexpr const char* kCannotOpen = "the save file cannot be opened";
constexpr const char* kNewer = "the save file comes from a newer version of the game";
constexpr const char* kForeign = "the save file belongs to another program";

// The value column has no declared type and so no affinity: SQLite keeps what was bound, and the
// string "12" stays text. LoadEntries relies on that when it checks the storage class.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    " name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// Bind fills the parameters by these numbers: 1 the key, 2 the type, 3 the value.
constexpr const char* kUpsert =
    "INSERT INTO entries (name, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (name) DO UPDATE SET type = excluded.type, value = excluded.value";

// The low byte of an extended SQLite result code is its primary code: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What the files hold is wrong (a log SQLite cannot use, a format it does
// not know), as opposed to reaching them failing.
bool IsFormatFault(int rc) {
    const int primary = rc & 0xff;
    return IsDamage(rc) || primary == SQLITE_ERROR || primary == SQLITE_PROTOCOL || primary == SQLITE_FORMAT;
}

// Trouble in reaching or writing the file, which says nothing about its contents; OpenReadOnly
// tries another way of reading only for these.
bool IsIoFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_FULL;
}

// An empty string_view may have a null data pointer, which sqlite would bind as NULL.
const char* TextOf(std::string_view s) { return s.data() ? s.data() : ""; }

// One line of text without indentation. Invalid UTF-8 is replaced with U+FFFD, where the default
// handler would throw.
std::string JsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Narrowed to float first so the shortest text comes out: 0.1f is held as the double
// 0.10000000149..., yet prints as "0.1".
std::string FloatText(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value));
    return std::string(buffer.data(), result.ptr);
}

// The text is fetched before its length, since fetching may convert the value and change the byte
// count. Taking the length from SQLite keeps embedded zero bytes; NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The one holder behind Default and OpenDefault, created on first use so it does not depend on the
// order of static initialisation.
std::unique_ptr<SaveFile>& DefaultSave() {
    static std::unique_ptr<SaveFile> save;
    return save;
}

}  // namespace

std::string_view SaveTypeName(SaveType type) { return kTypeNames[static_cast<size_t>(type)]; }

// An exact, case-sensitive match; an unknown name gives nullopt.
std::optional<SaveType> ParseSaveType(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<SaveType>(i);
    return std::nullopt;
}

SaveFile::SaveFile(std::filesystem::path path) : SaveFile(std::move(path), "Save file") {}

SaveFile::SaveFile(std::filesystem::path path, std::string label)
    : path_(std::move(path)), label_(std::move(label)) {
    Open();
}

SaveFile::~SaveFile() {
    worker_.reset();  // its connection goes first, so closing this one tidies the log away
    CloseDatabase();
}

void SaveFile::Open() {
    // Set up front so that each early way out leaves a reason behind; BecomeWritable and
    // OpenReadOnly replace it.
    notSaving_ = kCannotOpen;
    SaveVerdict verdict = OpenDatabase();
    if (verdict.kind == SaveVerdict::Kind::Damaged) {
        // The connection has to be closed before its file is renamed.
        CloseDatabase();
        const std::optional<std::filesystem::path> aside = MoveAside(verdict.problem);
        // The damaged file is still in its place, so nothing may be opened for writing there; the
        // session goes on in memory.
        if (!aside) return;
        if (const std::string backup = RestoreBackup(); !backup.empty())
            Log::Error("{} \"{}\" is unreadable ({}); moved it to \"{}\" and went back to the backup made {}", label_,
                       path_.string(), verdict.problem, aside->string(), backup);
        else
            Log::Error("{} \"{}\" is unreadable ({}); moved it to \"{}\" and started a fresh one", label_,
                       path_.string(), verdict.problem, aside->string());
        // path_ now holds either the backup's bytes or nothing, and in the second case SQLite
        // creates a new file. This happens once: a second Damaged verdict falls through to the
        // read-only attempt below.
        verdict = OpenDatabase();
    }
    switch (verdict.kind) {
        case SaveVerdict::Kind::Ok:
            BecomeWritable();
            LoadEntries();
            return;
        case SaveVerdict::Kind::Newer:
        case SaveVerdict::Kind::Foreign:
        case SaveVerdict::Kind::Failed:
        case SaveVerdict::Kind::Damaged:
            // OpenDatabase may return with db_ still open, and OpenReadOnly assigns db_ anew.
            CloseDatabase();
            if (OpenReadOnly(verdict)) return;
            Log::Error("{} \"{}\" could not be opened ({}); progress will not be kept after this session", label_,
                       path_.string(), verdict.problem);
            return;
    }
}

// Opens path_ for writing and says what was found. On Ok the connection is configured, the table
// exists and the three statements are prepared. On any other verdict db_ may still be open, so
// callers follow up with CloseDatabase.
SaveVerdict SaveFile::OpenDatabase() {
    using Kind = SaveVerdict::Kind;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failure here is not checked, because opening the file then fails and reports it.
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    // Asked before anything is opened, since a connection in WAL mode creates a log of its own.
    const bool hadLog = SaveFormat::HasLog(path_);
    // A log replayed over a sound file can make it look damaged or foreign:
    // a log left by another database, copied in with it or beside it. The
    // file on its own decides whether the log is to blame. Only a fault in
    // what the files hold counts, never one in reaching them (locks, I/O).
    auto reconsider = [&](SaveVerdict verdict) {
        const bool fileFault = verdict.kind == Kind::Damaged || verdict.kind == Kind::Foreign ||
                               (verdict.kind == Kind::Failed && IsFormatFault(verdict.code));
        if (!hadLog || !fileFault) return verdict;
        const SaveVerdict alone = SaveFormat::InspectFile(path_, SaveFormat::Reading::FileAlone);
        // The file is fine without its log, so the log is at fault. With it renamed away the
        // second pass starts without one; if the rename fails, the first verdict stands.
        if (alone.kind == Kind::Ok && alone.hasEntries) return SetLogAside(verdict.problem) ? OpenDatabase() : verdict;
        if (alone.kind == Kind::Damaged) verdict.kind = Kind::Damaged;  // neither reads: the pair goes aside
        return verdict;
    };

    // Look before opening for writing, which leaves files beside it: a newer
    // game's file or another program's is not to be touched at all.
    if (const auto size = fs::file_size(path_, ec); !ec && size > 0) {
        const SaveVerdict look = SaveFormat::InspectFile(path_, SaveFormat::ReadingOf(path_));
        // Newer is final, while Foreign may come from a stray log. Other results fall through, and
        // the writable connection below decides.
        if (look.kind == Kind::Newer) return look;
        if (look.kind == Kind::Foreign) return reconsider(look);
    }

    SaveVerdict verdict;
    // NOMUTEX leaves out SQLite's own locking, so this connection must not be used by two threads
    // at once. The worker is given the path and not this handle.
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite mostly hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        verdict.problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return verdict;
    }
    // Until the file is known to be sound, closing must not checkpoint a
    // write-ahead log into it: a damaged file is moved aside exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Only while opening; later writes never wait (see ReportWriteFailure).
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

    verdict = SaveFormat::Inspect(db_);
    if (verdict.kind != Kind::Ok) {
        // Closed before reconsider, which may rename the log and call OpenDatabase again to fill
        // the same db_.
        CloseDatabase();
        return reconsider(verdict);
    }

    // WAL with synchronous=NORMAL: a commit is in the log file once the write
    // returns, so killing the process loses nothing; only a power cut can drop
    // the last commits, and never tears the file. FULL would cost an fsync per write.
    std::string problem;
    if (!Exec("PRAGMA journal_mode = WAL", problem) || !Exec("PRAGMA synchronous = NORMAL", problem) ||
        !Exec(kCreateTable, problem)) {
        // Only real corruption counts as Damaged, since that verdict makes Open move the file
        // away. A lock or a full disk stays Failed and leaves the file where it is.
        verdict.kind = IsDamage(sqlite3_errcode(db_)) ? SaveVerdict::Kind::Damaged : SaveVerdict::Kind::Failed;
        verdict.problem = problem;
        return verdict;
    }
    if (verdict.needsStamp) {
        const std::string stamp = "PRAGMA application_id = " + std::to_string(SaveFormat::kApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(SaveFormat::kVersion);
        if (!Exec(stamp.c_str(), problem)) {
            verdict.kind = SaveVerdict::Kind::Failed;
            verdict.problem = problem;
            return verdict;
        }
    }
    // After the CREATE TABLE, because preparing a statement on a missing table fails.
    if (!Prepare(problem)) {
        verdict.kind = SaveVerdict::Kind::Failed;
        verdict.problem = problem;
        return verdict;
    }
    // The file has proved usable: closing may fold the log into it again, and from here a lock
    // held by another program fails at once.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, 0);
    return verdict;
}

// Moves only the log and leaves the save itself alone. False means the log is still there, and the
// caller keeps its verdict.
bool SaveFile::SetLogAside(const std::string& problem) {
    namespace fs = std::filesystem;
    const fs::path log = SaveFormat::LogPath(path_);
    const fs::path aside = SaveFormat::LogPath(AsidePath(path_, std::time(nullptr)));
    std::error_code ec;
    fs::rename(log, aside, ec);
    if (ec) {
        Log::Error("{} \"{}\": its write-ahead log does not belong to it ({}) and could not be moved to \"{}\" ({})",
                   label_, path_.string(), problem, aside.string(), ec.message());
        return false;
    }
    // The index describes the log that has just gone, and SQLite rebuilds it when needed.
    fs::remove(SaveFormat::IndexPath(path_), ec);
    Log::Error("{} \"{}\": its write-ahead log does not belong to it ({}); moved the log to \"{}\" and opened the "
               "save without it",
               label_, path_.string(), problem, aside.string());
    return true;
}

// True when the file's values were within reach, even if they cannot be saved. A foreign file or
// one that could not be opened counts as unreadable.
bool SaveFile::Readable() const {
    return persistent_ || notSaving_ == kNewer || notSaving_ == kCannotWrite;
}

// The fallback when writing is out of the question: it loads what can be read, settles notSaving_
// and closes the file again. `why` is the verdict that ruled out writing. True means the file was
// recognised, though a foreign one is not loaded; false means it could not be read or is damaged.
bool SaveFile::OpenReadOnly(const SaveVerdict& why) {
    using Kind = SaveVerdict::Kind;
    std::string problem;
    db_ = SaveFormat::OpenForReading(path_, SaveFormat::ReadingOf(path_), problem);
    SaveVerdict verdict = db_ ? SaveFormat::Inspect(db_) : SaveVerdict{};
    // A log beside the file needs its index; where that cannot be written
    // (a full disk) SQLite can read the log without it. Only then: on a log
    // it cannot make sense of, that way retries for seconds.
    if (verdict.kind == Kind::Failed && IsIoFault(verdict.code)) {
        CloseDatabase();
        db_ = SaveFormat::OpenForReading(path_, SaveFormat::Reading::LogShmReadOnly, problem);
        if (db_) verdict = SaveFormat::Inspect(db_);
    }
    if (verdict.kind == Kind::Failed) CloseDatabase();
    if (!db_) return false;
    if (verdict.kind == Kind::Damaged) {
        CloseDatabase();
        return false;
    }

    // What the file is decides the reason; why writing failed is only the
    // reason when the file itself is fine.
    const Kind kind = verdict.kind == Kind::Ok ? why.kind : verdict.kind;
    // If the file inspects as Ok after a Failed open, for instance on a read-only disk, the reason
    // becomes kCannotWrite with the text of the failed open.
    const std::string& detail = verdict.kind == Kind::Ok ? why.problem : verdict.problem;
    std::string_view keeping;
    switch (kind) {
        case Kind::Newer:
            notSaving_ = kNewer;
            keeping = "was made by a newer version of the game";
            break;
        case Kind::Foreign:
            notSaving_ = kForeign;
            keeping = "belongs to another program";
            break;
        default:
            notSaving_ = kCannotWrite;
            keeping = "cannot be written";
            // This is the one case that may clear up while the game runs, so Settle tries to open
            // the file again.
            mayReopen_ = true;
            break;
    }
    // Another program's values are not progress; a newer game's are, as far
    // as this one can read them.
    const bool load = kind != Kind::Foreign && verdict.hasEntries;
    if (load) LoadEntries();
    // Reads need only values_ from here on. With the statements gone, setters and deletions
    // collect in pending_ and return false.
    CloseDatabase();
    Log::Error("{} \"{}\" {} ({}); {} it, progress will not be saved this session", label_, path_.string(), keeping,
               detail, load ? "reading it without writing to" : "leaving it as it is, not reading");
    return true;
}

// Runs one or more statements whose rows do not matter. SQLite allocates the message, so it is
// copied and then freed; sqlite3_free accepts null.
bool SaveFile::Exec(const char* sql, std::string& problem) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    problem = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

// Compiled once and reused for each write. If a later one fails, those already made are finalized
// by CloseDatabase.
bool SaveFile::Prepare(std::string& problem) {
    const bool ok = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, "DELETE FROM entries WHERE name = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                       &delete_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, "DELETE FROM entries", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                                       nullptr) == SQLITE_OK;
    if (!ok) problem = sqlite3_errmsg(db_);
    return ok;
}

// Needs an open db_ from a successful OpenDatabase. Open loads the entries afterwards, while
// Settle does not, so that the session's own values win over the file's.
void SaveFile::BecomeWritable() {
    persistent_ = true;
    notSaving_ = "";
    mayReopen_ = false;
    std::error_code ec;
    // Without a backup one is due at the next Settle, even if nothing changes before then.
    backupDue_ = !std::filesystem::exists(BackupPath(path_), ec);
    worker_ = std::make_unique<SaveWorker>(path_, BackupPath(path_), label_);
    // Checkpoints flush to the disk: the worker makes them, never a write.
    sqlite3_wal_hook(db_, &SaveFile::OnCommit, this);
}

// `frames` is the number of pages now in the log: 999 does nothing, and from 1000 on each commit
// asks again until the log has been reset.
int SaveFile::OnCommit(void* self, sqlite3*, const char*, int frames) {
    if (frames >= kCheckpointFrames) static_cast<SaveFile*>(self)->worker_->RequestCheckpoint();
    return SQLITE_OK;
}

// Statements go first, since sqlite3_close refuses a connection that still has some. Null is
// accepted throughout, so this can be called at any stage and more than once.
void SaveFile::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Fills values_ from the table and checks each row's type number against how the value is really
// stored. A row that does not fit is logged and skipped, and the rest still loads.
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
        // A number outside SaveType matches no case, which leaves `value` empty and the row
        // ignored.
        switch (static_cast<SaveType>(type)) {
            case SaveType::Int:
                if (storage == SQLITE_INTEGER) value = sqlite3_column_int64(statement, 2);
                break;
            case SaveType::Float:
                // A whole number is accepted for a float, so a stored 3 reads as 3.0.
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
        // The alternatives of Value are in SaveType's order, so index() is the type. The getters,
        // TypeOf and WritePending depend on that as well.
        if (value && value->index() == static_cast<size_t>(type))
            values_.insert_or_assign(std::move(key), std::move(*value));
        else
            // Left in the file as found; the next write of the key replaces it.
            Log::Error("{} \"{}\": key \"{}\" holds an unreadable value; ignoring it", label_, path_.string(), key);
    }
    sqlite3_finalize(statement);
}

// Needs db_ closed. The save is renamed first, and if that fails nothing else has been touched.
// Otherwise its log goes along under a matching name, so that the pair can still be opened
// together.
std::optional<std::filesystem::path> SaveFile::MoveAside(const std::string& problem) {
    namespace fs = std::filesystem;
    const fs::path aside = AsidePath(path_, std::time(nullptr));
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("{} \"{}\" is unreadable ({}) and could not be moved to \"{}\" ({}); progress will not be kept "
                   "after this session",
                   label_, path_.string(), problem, aside.string(), ec.message());
        return std::nullopt;
    }
    // A log left beside the old file would be replayed into the fresh one.
    const fs::path wal = SaveFormat::LogPath(path_);
    if (fs::exists(wal, ec)) {
        if (fs::file_size(wal, ec) > 0) fs::rename(wal, SaveFormat::LogPath(aside), ec);
        // Gets rid of an empty log or one whose rename failed; after a successful rename there is
        // nothing left to remove.
        fs::remove(wal, ec);
    }
    fs::remove(SaveFormat::IndexPath(path_), ec);
    return aside;
}

// "at <when it was made>", or empty when there is no sound backup to go back to.
std::string SaveFile::RestoreBackup() {
    namespace fs = std::filesystem;
    const fs::path backup = BackupPath(path_);
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec)) return {};
    const SaveVerdict verdict = SaveFormat::InspectFile(backup, SaveFormat::Reading::FileAlone);
    // A file without the entries table would restore nothing, so it does not count as a backup.
    if (verdict.kind != SaveVerdict::Kind::Ok || !verdict.hasEntries) return {};
    std::ifstream in(backup, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A backup that could not be opened has its fail bit set without end of file, and ends here
    // before its empty bytes could become the save.
    if (!in.good() && !in.eof()) return {};
    // A true result means the replacement failed, and the caller then reports a fresh start.
    if (Files::Replace(path_, bytes)) return {};
    struct stat info {};
    // The backup is already in place; only its time is unknown, so the log says "made earlier".
    if (::stat(backup.c_str(), &info) != 0) return "earlier";
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string("at ") + stamp.data();
}

// Builds a free name such as save.db.corrupt-<stamp>, then the same with -2, -3 and so on, so two
// files set aside within one second do not overwrite each other.
std::filesystem::path SaveFile::AsidePath(const std::filesystem::path& path, std::time_t when) {
    namespace fs = std::filesystem;
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp.data();
    auto taken = [](const std::string& name) {
        std::error_code ec;
        // symlink_status makes a dangling link count as taken. The log's name is checked too,
        // because SetLogAside may have left a log there without its database.
        return fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec));
    };
    std::string candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Null stands for a missing key as well as one of another type, and the getters turn both into the
// default. There is no conversion: an int read with GetFloat gives the default. The pointer is
// good until values_ changes.
const SaveFile::Value* SaveFile::FindValue(std::string_view key, SaveType expected) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.index() != static_cast<size_t>(expected)) {
        const auto held = static_cast<SaveType>(it->second.index());
        // Checked before formatting, so a bad read repeated each frame does not build the same
        // message again.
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
    // Values are held in 64 bits, and a file may contain 3000000000, above the int maximum of
    // 2147483647. That gives the default, not a wrapped number.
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

// Finds the key's value or adds an empty one, building a key string only when it is new. Setters
// write through the reference before Store, so later reads see the new value even if the file
// refuses it.
SaveFile::Value& SaveFile::Slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    return it->second;
}

bool SaveFile::SetInt(std::string_view key, int value) {
    Value& slot = Slot(key);
    // Widened to the type Value holds for ints; the float setter likewise widens to double, which
    // is exact.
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

// `value` has to be in values_ already, because a failed write keeps only the key. True means the
// change was committed, and false means it lives in memory and waits.
bool SaveFile::Store(std::string_view key, SaveType type, const Value& value) {
    if (!upsert_ || !Saving()) {
        // Writes that failed before go first, in one transaction with this one.
        KeepPending(key);
        // Without a prepared statement there is no file to write to, so the key simply stays
        // pending.
        return upsert_ && WritePending();
    }
    std::string text;
    Bind(key, type, value, text);
    if (!Finish(upsert_, "writing")) {
        KeepPending(key);
        return false;
    }
    Wrote();
    return true;
}

// Puts one entry into upsert_. The buffers are not copied, so key, value and `text` have to stay
// alive until Finish has run; `text` is there because JSON has to be turned into a string first.
void SaveFile::Bind(std::string_view key, SaveType type, const Value& value, std::string& text) {
    // `text` outlives the step, as SQLITE_STATIC asks.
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
}

bool SaveFile::Finish(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    // Reset after a failure too: a statement left in mid-step can hold a lock, and binding to it
    // again is refused. Clearing the bindings drops the pointers to the caller's buffers.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    ReportWriteFailure(what);
    return false;
}

// Logs the first failure of a run only; writeFailing_ stays set until Wrote clears it, so a full
// disk does not fill the log.
void SaveFile::ReportWriteFailure(std::string_view what) {
    // Another program holding the file, or a full disk: the frame does not
    // wait for either. The change stays pending and goes with a later write.
    if (!writeFailing_)
        Log::Error("{} \"{}\": {} failed ({}); changes are kept and written once the file can take them", label_,
                   path_.string(), what, sqlite3_errmsg(db_));
    writeFailing_ = true;
}

// Only the key is kept. WritePending looks up its value when it runs, so ten failed writes of one
// key become a single write of the latest value.
void SaveFile::KeepPending(std::string_view key) {
    if (!pending_.contains(key)) pending_.emplace(key);
}

// Writes everything held back in one transaction, or nothing: on failure the pending state stays
// as it was for the next try.
bool SaveFile::WritePending() {
    // IMMEDIATE takes the write lock right away, so a busy file fails here and not halfway
    // through.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportWriteFailure("writing");
        return false;
    }
    // The full deletion goes first. DeleteAll empties pending_, so the keys in it now came later:
    // after a failed DeleteAll and then SetInt("coins", 5), the table ends up with coins alone.
    bool ok = !pendingDeleteAll_ || Finish(deleteAll_, "deleting");
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto value = values_.find(*it);
        // A pending key that is missing from values_ was deleted in the meantime.
        if (value == values_.end()) {
            sqlite3_bind_text(delete_, 1, TextOf(*it), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = Finish(delete_, "deleting");
        } else {
            std::string text;
            Bind(*it, static_cast<SaveType>(value->second.index()), value->second, text);
            ok = Finish(upsert_, "writing");
        }
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReportWriteFailure("writing");
        ok = false;
    }
    if (!ok) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    Wrote();
    return true;
}

// Ends a run of failures, so that the next one is logged again, and marks the backup as out of
// date.
void SaveFile::Wrote() {
    writeFailing_ = false;
    backupDue_ = true;
}

// Meant for quiet moments: retries a file that was only readable, then writes what is pending,
// then asks for a backup. The order lets a backup requested here include the changes just written.
void SaveFile::Settle() {
    if (!persistent_ && mayReopen_) {
        if (OpenDatabase().kind == SaveVerdict::Kind::Ok) {
            // The file's values are not loaded again; changes made in the meantime are in pending_
            // and are written just below.
            BecomeWritable();
            Log::Info("{} \"{}\" can be written again; saving this session's progress", label_, path_.string());
        } else {
            CloseDatabase();  // still only readable: try again at the next break
        }
    }
    if (persistent_ && !Saving()) WritePending();
    if (Saving() && backupDue_) {
        worker_->RequestBackup();
        backupDue_ = false;
    }
}

// Settles and then asks the worker for a checkpoint. The request does not wait for it; Drain is
// the call to the worker for that.
void SaveFile::Flush() {
    Settle();
    if (persistent_ && worker_) worker_->RequestCheckpoint();
}

void SaveFile::Drain() {
    if (worker_) worker_->Drain();
}

std::string_view SaveFile::NotSavingReason() const {
    // A writable file whose writes are currently failing reports the same reason as one opened
    // read-only.
    if (persistent_) return Saving() ? "" : kCannotWrite;
    return notSaving_;
}

bool SaveFile::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SaveType> SaveFile::TypeOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<SaveType>(it->second.index());
}

// Memory first, so the key is gone for readers whatever the file says. The DELETE runs even if the
// key was not in memory, because a row that LoadEntries ignored is still in the table.
bool SaveFile::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!delete_ || !Saving()) {
        KeepPending(key);
        return delete_ && WritePending();
    }
    sqlite3_bind_text(delete_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!Finish(delete_, "deleting")) {
        KeepPending(key);
        return false;
    }
    Wrote();
    return true;
}

bool SaveFile::DeleteAll() {
    values_.clear();
    pending_.clear();  // nothing is left to write, only the deletion itself
    // Raised before the attempt and lowered only on success, so a failed or impossible deletion is
    // repeated by WritePending.
    pendingDeleteAll_ = true;
    if (!deleteAll_ || !Finish(deleteAll_, "deleting")) return false;
    pendingDeleteAll_ = false;
    Wrote();
    return true;
}

// Sorted, so that listings come out in the same order each time.
std::vector<std::string> SaveFile::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The value as text for display: int 7 is "7", a bool is "true" or "false", and a string comes
// without quotes.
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
    // The keys have just been read from values_, so Find has an answer for each and needs no
    // check.
    for (const std::string& key : Keys()) entries.push_back(*Find(key));
    return entries;
}

// Appends to the whole name, so save.db gives save.db.backup.
std::filesystem::path SaveFile::BackupPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    p += ".backup";
    return p;
}

// Opens the save in the data folder on first use, unless OpenDefault has already chosen another
// file.
SaveFile& SaveFile::Default() {
    auto& save = DefaultSave();
    if (!save) save = std::make_unique<SaveFile>(Paths::DataDir() / "save.db");
    return *save;
}

// Replaces the shared save, so references handed out earlier by Default or OpenDefault no longer
// point to anything. Call it before other code holds on to one.
SaveFile& SaveFile::OpenDefault(const std::filesystem::path& path) {
    auto& save = DefaultSave();
    save.reset();  // close first: the new path may be the same file
    save = std::make_unique<SaveFile>(path);
    return *save;
}

}  // namespace platform
