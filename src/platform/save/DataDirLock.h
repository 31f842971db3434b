#pragma once
// One game per data folder. Two copies of the game on one save would each
// write over the other's progress, the last one silently winning; the second
// one is told which process has the folder and stops instead.
//
// The lock is an flock on "<folder>/tarmaq.lock", which holds the owner's
// process id. The system drops it when the process ends, however it ends, so
// a file left by a crash never keeps the game out.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DataDirLock {
public:
    struct Result {
        std::unique_ptr<DataDirLock> lock;  // ours while it lives
        bool held = false;                  // another process has the folder
        int holder = 0;                     // its process id, when it wrote one
        std::string problem;                // why the lock file could not be used at all
    };
    // Takes the folder for this process, creating it if needed.
    static Result Take(const std::filesystem::path& folder);
    static std::filesystem::path FileOf(const std::filesystem::path& folder);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
