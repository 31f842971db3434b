#include "platform/save/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

std::filesystem::path DataDirLock::FileOf(const std::filesystem::path& folder) { return folder / "tarmaq.lock"; }

DataDirLock::Result DataDirLock::Take(const std::filesystem::path& folder) {
    Result result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileOf(folder);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result.problem = file.string() + ": " + std::strerror(errno);
        return result;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            result.held = true;
            // The owner writes its id right after taking the lock; until
            // then (or if it could not) the holder stays unknown, 0.
            std::array<char, 32> text{};
            const ssize_t n = ::pread(fd, text.data(), text.size() - 1, 0);
            if (n > 0) std::from_chars(text.data(), text.data() + n, result.holder);
            if (result.holder < 0) result.holder = 0;
        } else {
            result.problem = file.string() + ": " + std::strerror(errno);
        }
        ::close(fd);
        return result;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    (void)named;  // without its id the lock holds all the same; only a second start's message is vaguer
    result.lock.reset(new DataDirLock(fd));
    return result;
}

DataDirLock::~DataDirLock() {
    // The file stays: removing it could race with a process that has just
    // opened it and would then lock a name nobody else sees.
    ::close(fd_);
}

}  // namespace platform
