#pragma once
// Writing small files so that a crash, a power cut or a full disk leaves
// either the old file or the new one, never an empty or a half-written one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Files {
public:
    // Writes `bytes` beside `path`, flushes them to the disk, renames the new
    // file over `path` and flushes the folder. On any failure `path` is left
    // as it was, the temporary is removed, and the problem is returned
    // ("No space left on device"). The folder must exist.
    static std::optional<std::string> Replace(const std::filesystem::path& path, std::string_view bytes);
    // Flushes a file or a folder (its entries) to the disk.
    static std::optional<std::string> Sync(const std::filesystem::path& path);
};

}  // namespace platform
