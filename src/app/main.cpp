// tarmaq: the game, plus a few tools for developers (save, cartest).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "App.h"
#include "CommandLine.h"
#include "RunReplayer.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"
#include "platform/vehicle/CarTest.h"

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
    // A replay never touches the player's own save: without --data-dir it
    // plays in a folder of its own, removed afterwards.
    namespace fs = std::filesystem;
    fs::path scratch;
    if (!line->options.replay.empty() && line->options.dataDir.empty()) {
        scratch = fs::temp_directory_path() / ("tarmaq-replay-" + std::to_string(getpid()));
        line->options.dataDir = scratch.string();
    }
    struct Scratch {
        fs::path dir;
        ~Scratch() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    if (app::UseFolders(line->options, std::cerr) != 0) return 1;
    switch (line->tool) {
        case app::CommandLine::Tool::Save: return platform::RunSaveCommand(line->saveArgs, std::cout, std::cerr);
        case app::CommandLine::Tool::CarTest: return CarTestOnScratchSave(line->carId);
        case app::CommandLine::Tool::Game: break;
    }
    std::optional<app::Tape> tape;
    if (!line->options.replay.empty() && !(tape = app::PrepareReplay(line->options, std::cerr))) return 1;
    app::App game(std::move(line->options));
    if (tape) game.Replay(std::move(*tape));
    return game.Run();
}
