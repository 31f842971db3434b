#include "platform/core/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace platform {

using nlohmann::json;

namespace {

// The deepest nesting of lists and objects, outside strings (and comments).
// Exact for valid JSON; for anything else the parse fails on its own.
int NestingDepth(std::string_view text, bool comments) {
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            i = text[i + 1] == '/' ? text.find('\n', i) : text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<json> JsonFile::Parse(std::string_view text, std::string& problem, bool comments) {
    // nlohmann parses without recursion but copies, compares and dumps with
    // it, so depth is checked first. (Its callback parser could stop a deep
    // document too, but is quadratic in the length of a list of objects.)
    if (NestingDepth(text, comments) > kMaxDepth) {
        problem = "it nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end(), nullptr, true, comments);
    } catch (const json::parse_error& e) {
        problem = "not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    } catch (const json::exception& e) {
        problem = std::string("not usable JSON: ") + e.what();
    } catch (const std::bad_alloc&) {
        problem = "too large to hold in memory";
    }
    return std::nullopt;
}

std::optional<std::string> JsonFile::ReadText(const std::filesystem::path& file, std::string& problem,
                                              std::size_t maxBytes) {
    // Opened without blocking, so a FIFO or a device cannot stall the game
    // before it is seen to be one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) != 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        problem = "is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        problem = "is not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        problem = "is larger than " + (maxBytes % (1 << 20) ? std::to_string(maxBytes) + " bytes"
                                                           : std::to_string(maxBytes >> 20) + " MiB");
    } else {
        std::string buffer(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        if (done == buffer.size())
            text = std::move(buffer);
        else
            problem = std::string("cannot be read: ") + (errno ? std::strerror(errno) : "it got shorter");
    }
    ::close(fd);
    return text;
}

std::optional<json> JsonFile::Read(const std::filesystem::path& file, std::string& problem, bool comments) {
    const std::optional<std::string> text = ReadText(file, problem);
    if (!text) return std::nullopt;
    return Parse(*text, problem, comments);
}

}  // namespace platform
