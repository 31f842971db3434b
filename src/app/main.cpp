// tarmaq: the game, plus a few tools for developers (save, cartest).
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "App.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"
#include "platform/vehicle/CarTest.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tarmaq: drive the city, earn money, lose the police."};
    app::Options o;
    cli.add_flag("--headless", o.headless, "No window, no audio device, fixed frame time");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed for the random source (repeatable runs)")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Where the save file and settings live");
    cli.add_option("--content-dir", o.contentDir, "Where the game's content documents live")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Render off-screen and write a PNG at the end of the run");
    cli.add_option("--scene", o.scene, "Start in this scene");
    cli.add_flag("--autopilot", o.autopilot, "A driver bot plays");
    cli.add_flag("--demo", o.demo, "The renderer demo scene");
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    cli.add_flag("--fullscreen", o.fullscreen, "Start full screen (F11 toggles)");
    cli.add_option("--service", o.services, "KEY=VALUE setting for the local ad, consent and store stand-ins");

    // The tools take the general options on either side of their name
    // (tarmaq save get KEY --data-dir DIR); negative numbers are values.
    std::vector<std::string> saveArgs;
    CLI::App* save = cli.add_subcommand("save", "Read and edit the saved progress: dump | get KEY | set KEY TYPE VALUE");
    save->add_option("command", saveArgs, "dump | get KEY | set KEY TYPE VALUE");
    save->fallthrough();
    std::string carId;
    CLI::App* cartest = cli.add_subcommand("cartest", "Drive one car on a flat test ground and print its figures");
    cartest->add_option("car", carId, "Car id (1..8) or car template name")->required();
    cartest->fallthrough();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!o.dataDir.empty()) platform::Paths::SetDataDir(o.dataDir);
    if (!o.contentDir.empty()) platform::Paths::SetContentDir(o.contentDir);

    if (*save) return platform::RunSaveCommand(saveArgs, std::cout, std::cerr);
    if (*cartest) {
        // A test drive on a save of its own: the player's progress would
        // otherwise record its drifts and be paid for them.
        namespace fs = std::filesystem;
        const fs::path scratch = fs::temp_directory_path() / ("tarmaq-cartest-" + std::to_string(getpid()));
        std::error_code ec;
        fs::create_directories(scratch, ec);
        platform::SaveFile::OpenDefault(scratch / "save.db");
        const int rc = platform::RunCarTest(carId, std::cout);
        fs::remove_all(scratch, ec);
        return rc;
    }
    return app::App(std::move(o)).Run();
}
