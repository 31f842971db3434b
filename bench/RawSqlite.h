#pragma once
// The baseline for saved-progress writes: SQLite used directly, with the
// save file's table, pragmas and upsert, one prepared statement, nothing else.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

class RawSqlite {
public:
    explicit RawSqlite(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return;
        // The save file checkpoints on a thread of its own: none here on the writer's clock either.
        ok_ = Exec("PRAGMA journal_mode = WAL") && Exec("PRAGMA synchronous = NORMAL") &&
              Exec("PRAGMA wal_autocheckpoint = 0") &&
              Exec("CREATE TABLE IF NOT EXISTS entries (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                   "WITHOUT ROWID") &&
              sqlite3_prepare_v3(db_,
                                 "INSERT INTO entries (name, type, value) VALUES (?1, ?2, ?3)"
                                 " ON CONFLICT (name) DO UPDATE SET type = excluded.type, value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    }
    ~RawSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool ok() const { return ok_; }
    bool SetInt(const std::string& key, int64_t value) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int64(upsert_, 3, value);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        return rc == SQLITE_DONE;
    }

private:
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

}  // namespace bench
