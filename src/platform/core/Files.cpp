/*
 * Replaces a file by writing a sibling temporary, flushing it, renaming it over the target and
 * then flushing the folder that holds both. The first step to fail supplies the returned text and
 * stops the later ones, apart from closing and removing the temporary.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::string Problem(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

}  // namespace

std::optional<std::string> Files::Sync(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Problem("open", errno);
    const bool ok = ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!ok) return Problem("fsync", error);
    return std::nullopt;
}

std::optional<std::string> Files::Replace(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temp = path;
    // Turns a.json into a.json.tmp in the same folder, since rename cannot cross filesystems.
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Problem("open", errno);

    std::optional<std::string> problem;
    // A write may be partial: if 4 of 10 bytes go out, the next call starts at offset 4 with 6
    // left. EINTR leaves done unchanged and retries.
    for (size_t done = 0; done < bytes.size() && !problem;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            problem = Problem("write", errno);
    }
    // The data must be on the disk before the rename makes it the file;
    // otherwise a power cut can leave the new name on an empty file.
    if (!problem && ::fsync(fd) != 0) problem = Problem("fsync", errno);
    if (::close(fd) != 0 && !problem) problem = Problem("close", errno);
    if (!problem && ::rename(temp.c_str(), path.c_str()) != 0) problem = Problem("rename", errno);
    if (problem) {
        ::unlink(temp.c_str());
        return problem;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return Sync(folder);
}

}  // namespace platform
