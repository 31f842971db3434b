#pragma once
// The save file's work that may wait on the disk, done on a thread of its
// own with a connection of its own, so that no write of the game waits for
// it: moving the write-ahead log into the file (checkpoints, which flush to
// the disk) and copying the whole save to its backup.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

class SaveWorker {
public:
    SaveWorker(std::filesystem::path path, std::filesystem::path backup, std::string label);
    // Finishes what was asked for, then stops.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Both only set a flag and wake the thread (started on first use); a
    // request made while the same one waits is the same request.
    void RequestCheckpoint();
    void RequestBackup();

    // Blocks until everything asked for so far is done (tools and tests).
    void Drain();

private:
    void Run();
    void Start();
    bool OpenSource();
    void Checkpoint();
    void Backup();

    const std::filesystem::path path_;
    const std::filesystem::path backup_;
    const std::string label_;
    sqlite3* source_ = nullptr;  // used on the worker thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool checkpointWanted_ = false;
    bool backupWanted_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform
