// tarmaq: the game, plus a few tools for developers (save, cartest).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iomanip>
#include <optional>
#include <vector>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "App.h"
#include "CommandLine.h"
#include "RunReplayer.h"
#include "Scenario.h"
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

// `tarmaq play FILE`: each part of the scenario (the steps between restarts)
// in a game of its own, one after the other on one data folder, so that a
// restart is a real one: a new process reading what the last one saved.
int Play(const app::CommandLine& line) {
    namespace fs = std::filesystem;
    std::string problem;
    const std::optional<app::Scenario> scenario = app::Scenario::Load(line.playFile, problem);
    if (!scenario) {
        std::cerr << "play: " << line.playFile << ": " << problem << "\n";
        return 1;
    }
    const app::Options& o = line.options;
    // A fresh save of its own unless --data-dir names one.
    fs::path scratch;
    std::string dataDir = o.dataDir;
    if (dataDir.empty()) {
        scratch = fs::temp_directory_path() / ("tarmaq-play-" + std::to_string(getpid()));
        fs::create_directories(scratch);
        dataDir = scratch.string();
    }
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    for (int part = 0; part < scenario->parts() && status == 0; ++part) {
        std::vector<std::string> args = {"tarmaq",   "--headless", "--data-dir", dataDir, "--seed",
                                         std::to_string(o.seed >= 0 ? o.seed : 1), "--scenario", line.playFile,
                                         "--scenario-part", std::to_string(part)};
        if (!o.contentDir.empty()) args.insert(args.end(), {"--content-dir", o.contentDir});
        for (const std::string& kv : o.services) args.insert(args.end(), {"--service", kv});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::cout.flush();
        const pid_t child = fork();
        if (child == 0) {
            execv("/proc/self/exe", argv.data());
            _exit(127);
        }
        int wstatus = 0;
        if (child < 0 || waitpid(child, &wstatus, 0) != child) {
            std::cerr << "play: part " << part + 1 << " could not be started\n";
            status = 1;
        } else {
            status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "Scenario " << line.playFile << (status == 0 ? " passed" : " failed") << " (" << scenario->parts()
              << (scenario->parts() == 1 ? " part" : " parts") << ", " << std::fixed << std::setprecision(1) << wall
              << " s)\n";
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
    return status;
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
        case app::CommandLine::Tool::Play: return Play(*line);
        case app::CommandLine::Tool::Game: break;
    }
    std::optional<app::Tape> tape;
    if (!line->options.replay.empty() && !(tape = app::PrepareReplay(line->options, std::cerr))) return 1;
    app::App game(std::move(line->options));
    if (tape) game.Replay(std::move(*tape));
    return game.Run();
}
