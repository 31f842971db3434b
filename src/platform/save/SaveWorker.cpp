#include "platform/save/SaveWorker.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/save/SaveFormat.h"

namespace platform {

SaveWorker::SaveWorker(std::filesystem::path path, std::filesystem::path backup, std::string label)
    : path_(std::move(path)), backup_(std::move(backup)), label_(std::move(label)) {}

SaveWorker::~SaveWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SaveWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void SaveWorker::RequestCheckpoint() {
    std::lock_guard lock(mutex_);
    checkpointWanted_ = true;
    Start();
    wake_.notify_one();
}

void SaveWorker::RequestBackup() {
    std::lock_guard lock(mutex_);
    backupWanted_ = true;
    Start();
    wake_.notify_one();
}

void SaveWorker::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !busy_ && !checkpointWanted_ && !backupWanted_; });
}

void SaveWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || checkpointWanted_ || backupWanted_; });
        if (!checkpointWanted_ && !backupWanted_) break;  // stopping, and nothing left to do
        const bool checkpoint = std::exchange(checkpointWanted_, false);
        const bool backup = std::exchange(backupWanted_, false);
        busy_ = true;
        lock.unlock();
        if (checkpoint) Checkpoint();
        if (backup) Backup();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    sqlite3_close(source_);
    source_ = nullptr;
}

bool SaveWorker::OpenSource() {
    if (source_) return true;
    if (sqlite3_open_v2(path_.c_str(), &source_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Log::Error("{} \"{}\": the background connection could not be opened ({})", label_, path_.string(),
                   sqlite3_errmsg(source_));
        sqlite3_close(source_);
        source_ = nullptr;
        return false;
    }
    // Waiting here holds up nobody.
    sqlite3_busy_timeout(source_, 2000);
    // A connection opens the file, and learns that it keeps a write-ahead
    // log, only when it first reads; until then a checkpoint finds no log.
    sqlite3_exec(source_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return true;
}

void SaveWorker::Checkpoint() {
    // Passive: copies what no reader still needs and never takes the write
    // lock, so the game's writes go on meanwhile. A failure leaves the log
    // longer; the next request tries again.
    if (OpenSource()) sqlite3_wal_checkpoint_v2(source_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SaveWorker::Backup() {
    if (!OpenSource()) return;
    namespace fs = std::filesystem;
    fs::path temp = backup_;
    temp += "-new";
    fs::path tempJournal = temp;
    tempJournal += "-journal";
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(tempJournal, ec);

    std::string problem;
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(copy);
    } else {
        // One step copies every page under one read of the save: a
        // consistent picture, however the game writes meanwhile.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source_, "main");
        const int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errstr(rc);
        } else {
            // A plain file on its own, with no log to lose beside it.
            sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
            const SaveVerdict verdict = SaveFormat::Inspect(copy);
            if (verdict.kind != SaveVerdict::Kind::Ok || !verdict.hasEntries)
                problem = verdict.problem.empty() ? "the copy is not a save" : verdict.problem;
        }
    }
    sqlite3_close(copy);

    if (problem.empty()) {
        if (auto failed = Files::Sync(temp)) problem = *failed;
    }
    if (problem.empty()) {
        fs::rename(temp, backup_, ec);
        if (ec) problem = ec.message();
    }
    if (!problem.empty()) {
        fs::remove(temp, ec);
        fs::remove(tempJournal, ec);
        Log::Error("{} \"{}\": the backup could not be made ({}); the previous one is kept", label_, path_.string(),
                   problem);
        return;
    }
    Files::Sync(backup_.has_parent_path() ? backup_.parent_path() : fs::path("."));
}

}  // namespace platform
