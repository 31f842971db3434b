#pragma once
// What every fuzz target starts with: a throw-away data folder, a quiet log,
// and the file helpers the inputs go through.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fuzz {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary one, removed at exit.
inline const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "tarmaq-fuzz-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ScratchDir(), ec);
        });
        return fs::path(made);
    }();
    return dir;
}

// Data in the scratch folder, and no console lines unless TARMAQ_LOG is set.
inline void Start() {
    setenv("TARMAQ_TESTING", "1", 1);
    platform::Log::SetConsole(std::getenv("TARMAQ_LOG") != nullptr);
    fs::create_directories(ScratchDir() / "data");
    platform::Paths::SetDataDir(ScratchDir() / "data");
}

inline void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Removes everything in `dir` whose name starts with `prefix` (kept-aside files).
inline void RemoveStartingWith(const fs::path& dir, const std::string& prefix) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().starts_with(prefix)) fs::remove_all(e.path(), ec);
}

}  // namespace fuzz
