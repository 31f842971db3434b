/*
 * Decides whether an SQLite file can be used as a save and opens files for reading without
 * changing them. ReadingOf picks a mode from the write-ahead log beside the file, OpenForReading
 * turns that mode into URI parameters, and Inspect queries the open connection and returns a
 * verdict. InspectFile joins the last two and closes the connection itself. No state is kept
 * between calls, and failures come back as verdicts or problem text.
 */
#include "platform/save/SaveFormat.h"

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

bool IsDamage(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its length. NULL reads as an empty string.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a statement and hands each row to `row`; the step's final code.
template <class Row>
int EachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
    // Rows seen before a failing step have already reached the callback, so results count only
    // when this returns SQLITE_OK.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file name as an SQLite URI path: the characters that would start a query
// or an escape are escaped themselves.
std::string UriPath(const std::filesystem::path& path) {
    std::string out;
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            // Room for the percent sign, two digits and the terminator: '?' becomes %3F.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

SaveVerdict SaveFormat::Inspect(sqlite3* db) {
    SaveVerdict v;
    // Reads the error from the connection, so it must run before another statement replaces it.
    auto failure = [&](int rc) {
        v.kind = IsDamage(rc) ? SaveVerdict::Kind::Damaged : SaveVerdict::Kind::Failed;
        v.problem = sqlite3_errmsg(db);
        v.code = sqlite3_extended_errcode(db);
        return v;
    };

    std::string verdict;
    if (int rc = EachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { verdict = ColumnText(s, 0); });
        rc != SQLITE_OK)
        return failure(rc);
    // Damage can also arrive as an ordinary result row with a successful code, so both are tested.
    if (verdict != "ok") {
        v.kind = SaveVerdict::Kind::Damaged;
        v.problem = "integrity check: " + verdict;
        return v;
    }

    int applicationId = 0;
    int version = 0;
    int tables = 0;
    std::vector<std::string> columns;
    const auto intOf = [](int& out) { return [&out](sqlite3_stmt* s) { out = sqlite3_column_int(s, 0); }; };
    for (const auto& [sql, out] : {std::pair{"PRAGMA application_id", &applicationId},
                                   std::pair{"PRAGMA user_version", &version},
                                   std::pair{"SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &tables}})
        if (int rc = EachRow(db, sql, intOf(*out)); rc != SQLITE_OK) return failure(rc);
    // A missing table gives no rows rather than an error, which leaves the columns empty.
    if (int rc = EachRow(db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid",
                         [&](sqlite3_stmt* s) { columns.push_back(ColumnText(s, 0)); });
        rc != SQLITE_OK)
        return failure(rc);

    v.fresh = tables == 0;
    v.hasEntries = columns == std::vector<std::string>{"name", "type", "value"};
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "0x%08x", static_cast<unsigned>(applicationId));
    // Zero is SQLite's default id, so an unstamped file goes on to the table checks.
    if (applicationId != 0 && applicationId != kApplicationId) {
        v.kind = SaveVerdict::Kind::Foreign;
        v.problem = std::string("application id ") + stamp;
        return v;
    }
    // An unstamped file with our table is one of ours from before the stamp.
    if (applicationId == kApplicationId && version > kVersion) {
        v.kind = SaveVerdict::Kind::Newer;
        v.problem = "format " + std::to_string(version) + ", this game reads " + std::to_string(kVersion);
        return v;
    }
    if (!v.fresh && columns.empty()) {
        v.kind = SaveVerdict::Kind::Damaged;
        v.problem = "no entries table: not a save file";
        return v;
    }
    if (!columns.empty() && !v.hasEntries) {
        v.kind = SaveVerdict::Kind::Damaged;
        v.problem = "the entries table has unexpected columns";
        return v;
    }
    v.kind = SaveVerdict::Kind::Ok;
    // An empty new database has id 0 and no tables: it ends here as Ok, fresh and in need of a
    // stamp.
    v.needsStamp = applicationId != kApplicationId || version < kVersion;
    return v;
}

bool SaveFormat::HasLog(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(LogPath(path), ec);
    // A missing log sets the error code instead of throwing, and counts the same as an empty one.
    return !ec && size > 0;
}

SaveFormat::Reading SaveFormat::ReadingOf(const std::filesystem::path& path) {
    // Reading the file alone would miss transactions that are still only in the log.
    return HasLog(path) ? Reading::WithLog : Reading::FileAlone;
}

sqlite3* SaveFormat::OpenForReading(const std::filesystem::path& path, Reading how, std::string& problem) {
    std::string uri = "file:" + UriPath(path);
    switch (how) {
        case Reading::WithLog: uri += "?mode=ro"; break;
        case Reading::LogShmReadOnly: uri += "?mode=ro&readonly_shm=1"; break;
        // With immutable SQLite takes no locks and ignores the log, so this suits only a file that
        // nobody changes meanwhile.
        case Reading::FileAlone: uri += "?mode=ro&immutable=1"; break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // A failed open can still hand back a connection that must be closed, after its message is
        // copied. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 250);
    return db;
}

SaveVerdict SaveFormat::InspectFile(const std::filesystem::path& path, Reading how) {
    SaveVerdict v;
    // When opening fails, the verdict keeps its default kind and carries just the problem text.
    sqlite3* db = OpenForReading(path, how, v.problem);
    if (!db) return v;
    v = Inspect(db);
    sqlite3_close(db);
    return v;
}

std::filesystem::path SaveFormat::LogPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    // Appends to the whole name, as SQLite does: save.db gives save.db-wal.
    p += "-wal";
    return p;
}

std::filesystem::path SaveFormat::IndexPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    p += "-shm";
    return p;
}

}  // namespace platform
