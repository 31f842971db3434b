/*
 * Holds the data and content folders in two function-local statics. An empty path means not chosen
 * yet, so the first read fills in a default unless a setter ran before it.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path& DataDirStore() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path& ContentDirStore() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path DefaultDataDir() {
    // The first variable that is set and not empty wins. TARMAQ_DATA_DIR is used as it stands,
    // while XDG_DATA_HOME=/data gives /data/tarmaq.
    if (const char* d = std::getenv("TARMAQ_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "tarmaq";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/tarmaq";
    return std::filesystem::temp_directory_path() / "tarmaq";
}

}  // namespace

const std::filesystem::path& Paths::DataDir() {
    auto& dir = DataDirStore();
    // dir refers to the same static that SetDataDir writes, so it holds the new path on return.
    if (dir.empty()) SetDataDir(DefaultDataDir());
    return dir;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error code passed in, a folder that cannot be created does not throw; the path is
    // stored either way.
    std::filesystem::create_directories(dir, ec);
    DataDirStore() = dir;
}

const std::filesystem::path& Paths::ContentDir() {
    auto& dir = ContentDirStore();
    if (dir.empty()) {
        const char* env = std::getenv("TARMAQ_CONTENT_DIR");
        dir = (env && *env) ? std::filesystem::path(env) : std::filesystem::path(TARMAQ_CONTENT_DIR);
    }
    return dir;
}

void Paths::SetContentDir(const std::filesystem::path& dir) { ContentDirStore() = dir; }

}  // namespace platform
