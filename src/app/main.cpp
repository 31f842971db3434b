// tarmaq: the game, plus a few tools for developers (save, cartest).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "App.h"
#include "CommandLine.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"
#include "platform/vehicle/CarTest.h"

#ifdef __ANDROID__
// SDL's activity calls the game's main as SDL_main.
#include <SDL2/SDL_main.h>
#endif

namespace {

// A test drive on a save of its own: the player's progress would otherwise
// record its drifts and be paid for them.
int CarTestOnScratchSave(const std::string& carId) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("tarmaq-cartest-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(scratch, ec);
    platform::SaveFile::OpenDefault(scratch / "save.db");
    const int rc = platform::RunCarTest(carId, std::cout);
    fs::remove_all(scratch, ec);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    std::optional<app::CommandLine> line = app::ParseCommandLine(argc, argv, std::cout, std::cerr, status);
    if (!line) return status;
    if (app::UseFolders(line->options, std::cerr) != 0) return 1;
    switch (line->tool) {
        case app::CommandLine::Tool::Save: return platform::RunSaveCommand(line->saveArgs, std::cout, std::cerr);
        case app::CommandLine::Tool::CarTest: return CarTestOnScratchSave(line->carId);
        case app::CommandLine::Tool::Game: break;
    }
    return app::App(std::move(line->options)).Run();
}
