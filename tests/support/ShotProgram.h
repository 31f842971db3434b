#pragma once
// The common start of the programs that write pictures of the game, called
//   NAME [OUT_DIR [WIDTH HEIGHT]]
// The pictures go to OUT_DIR (/tmp when not given); the program runs on a
// fresh data folder with its own save file, the shipped content and an
// off-screen stage of the size asked for.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/save/SaveFile.h"
#include "support/OffscreenStage.h"

namespace testing_support {

class ShotProgram {
public:
    // `name` names the data folder; the size is the default one. False (and
    // a line on stderr) when there is no window or renderer.
    bool Open(int argc, char** argv, const char* name, int width = 1280, int height = 720) {
        out_ = argc > 1 ? argv[1] : "/tmp";
        std::filesystem::create_directories(out_);
        const auto data = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        platform::Paths::SetDataDir(data);
        platform::Paths::SetContentDir(TARMAQ_CONTENT_DIR);
        platform::SaveFile::OpenDefault(data / "save.db");
        if (argc > 3) {
            width = std::atoi(argv[2]);
            height = std::atoi(argv[3]);
        }
        return stage_.Open(width, height);
    }

    platform::World& world() { return *stage_.world; }
    void Seconds(float s) { stage_.world->Step(static_cast<int>(s * 60.f)); }
    // "1280x720": the screen's size, for file names.
    static std::string SizeName() {
        return std::to_string(platform::Screen::width()) + "x" + std::to_string(platform::Screen::height());
    }

    // Writes OUT_DIR/`file` and gives its path; a failure is kept for the exit code.
    std::string Save(const std::string& file) {
        const std::string path = (out_ / file).string();
        ok_ = platform::Screenshot::Save(path) && ok_;
        return path;
    }
    // The same, with the path printed.
    void Shot(const std::string& file) { std::printf("%s\n", Save(file).c_str()); }

    int ExitCode() const { return ok_ ? 0 : 1; }

private:
    std::filesystem::path out_;
    OffscreenStage stage_;
    bool ok_ = true;
};

}  // namespace testing_support
