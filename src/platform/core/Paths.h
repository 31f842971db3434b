#pragma once
// Where the game reads its content and keeps its data (save file, settings,
// stand-in service logs).
#include <filesystem>

namespace platform {

class Paths {
public:
    // $XDG_DATA_HOME/tarmaq (default ~/.local/share/tarmaq) unless overridden;
    // created on first use.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(const std::filesystem::path& dir);

    // The content/ folder of the source tree unless overridden (TARMAQ_CONTENT_DIR env).
    static const std::filesystem::path& ContentDir();
    static void SetContentDir(const std::filesystem::path& dir);
};

}  // namespace platform
