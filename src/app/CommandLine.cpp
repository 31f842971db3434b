/*
 * Turns the command line into a CommandLine value, or into a message and an exit status. CLI11
 * does the parsing with stricter number checks added here; afterwards come the checks it cannot
 * make alone, on the autopilot text and the content and screenshot paths. UseFolders is a separate
 * step that acts on the parsed options: it makes the data folder and points Paths at both folders.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <optional>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>

#include "GaragePlan.h"
#include "platform/core/Paths.h"

namespace app {
namespace {

// CLI11 converts numbers leniently (a seed of 10^20 became the largest long,
// "nan" seconds passed a range check), so numbers are checked as text first.
template <class T>
CLI::Validator Whole(T lo, T hi) {
    // The bounds are spelled out once, for both the error message and the help text.
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            T v{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The number must use up the whole text: "12x" stops at the x and is refused, as are
            // an empty text and a leading space or plus sign. A value too big for T is reported
            // through ec.
            if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
                return "expected a whole number " + range + ", found '" + text + "'";
            return {};
        },
        "INT in " + range);
}

CLI::Validator Seconds(double hi) {
    return CLI::Validator(
        [hi](std::string& text) -> std::string {
            double v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars accepts "nan" and "inf", and a nan passes both range comparisons, so the
            // finite check is what stops it.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > hi)
                return "expected seconds from 0 to " + std::to_string(static_cast<long>(hi)) + ", found '" + text + "'";
            return {};
        },
        "SECONDS");
}

// For CLI11 an empty result means the value is accepted; other text is the error shown.
const CLI::Validator kNotEmpty(
    [](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); }, "NOT EMPTY");

// Returns the failing exit status so that a caller can report and return in one statement.
int Refuse(std::ostream& err, const std::string& option, const std::string& why) {
    err << option << ": " << why << "\n";
    return 1;
}

}  // namespace

// Gives nullopt for text it does not know in full, and the caller words the message. Each prefix
// is cut off by its length, so a changed prefix needs its number changed too.
std::optional<AutopilotMode> ParseAutopilot(const std::string& text) {
    using Kind = AutopilotMode::Kind;
    AutopilotMode mode;
    // A bare --autopilot leaves the text empty, which means the free ride.
    if (text.empty() || text == "free") mode.kind = Kind::FreeRide;
    else if (text == "police" || text == "police:wreck" || text == "police:repair" || text == "police:flee") {
        mode.kind = Kind::Police;
        // "police:" is 7 characters, so "police:flee" gives "flee"; plain "police" gives an empty
        // choice.
        mode.choice = text == "police" ? "" : text.substr(7);
    }
    else if (text == "garage") mode.kind = Kind::Garage;
    else if (text.rfind("shop:", 0) == 0) {
        mode.kind = Kind::Shop;
        mode.choice = text.substr(5);
        // The item is compulsory: a bare "shop" matches no branch and is refused at the end.
        for (const char* item : {"pack1", "pack2", "pack3", "removeads", "free", "look"})
            if (mode.choice == item) return mode;
        return std::nullopt;
    } else if (text.rfind("garage:", 0) == 0) {
        mode.kind = Kind::Garage;
        mode.garagePlan = text.substr(7);
        // Parsed here only to refuse a bad plan early; the mode carries the plan as text.
        if (!GaragePlan::Parse(mode.garagePlan)) return std::nullopt;
    }
    else if (text == "park") mode.kind = Kind::Park;
    else if (text == "touch" || text == "touch:layout" || text == "touch:edit") {
        mode.kind = Kind::Touch;
        mode.choice = text == "touch" ? "" : text.substr(6);
    }
    else if (text == "settings" || text.rfind("settings:", 0) == 0) {
        mode.kind = Kind::Settings;
        // Both "settings" and "settings:" mean the wheel, as neither is longer than the 9
        // characters of the prefix.
        mode.choice = text.size() > 9 ? text.substr(9) : "wheel";
        const std::string scheme = mode.choice.substr(0, mode.choice.find(':'));
        // The rest keeps its colon: "tilt:alert" splits into "tilt" and ":alert". That way
        // "wheel:" leaves ":" and is refused, not taken for plain "wheel".
        const std::string rest = mode.choice.size() > scheme.size() ? mode.choice.substr(scheme.size()) : "";
        if (scheme != "wheel" && scheme != "buttons" && scheme != "tilt" && scheme != "keys") return std::nullopt;
        if (!rest.empty() && (scheme == "keys" ? rest != ":drive" && rest != ":look" : rest != ":alert")) return std::nullopt;
    }
    else if (text.rfind("mission:", 0) == 0) {
        mode.kind = Kind::Mission;
        const std::string rest = text.substr(8);
        const std::size_t colon = rest.find(':');
        // Without a colon the whole rest is the id. "mission:12:ads" gives 12 and "ads".
        const std::string id = rest.substr(0, colon);
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), mode.missionId);
        if (ec != std::errc() || end != id.data() + id.size() || mode.missionId < 1 || mode.missionId > 999)
            return std::nullopt;
        if (colon != std::string::npos) {
            // A colon with nothing after it gives an empty choice, which is not in the list and is
            // refused.
            mode.choice = rest.substr(colon + 1);
            if (mode.choice != "missout" && mode.choice != "restart" && mode.choice != "ads" && mode.choice != "idle" &&
                mode.choice != "crash" && mode.choice != "short")
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return mode;
}

namespace {

}  // namespace

// A value means go on, with status 0. Without one the program should end with the status set here:
// 0 after --help, 1 after an error, whose message has already been written to err.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                            int& status) {
    CommandLine line;
    CLI::App cli{"Tarmaq: drive the city, earn money, lose the police."};
    Options& o = line.options;
    cli.add_flag("--headless", o.headless, "No window, no audio device, fixed frame time");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(Whole(0, 1 << 30));
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(Seconds(1e7));
    cli.add_option("--seed", o.seed, "Seed for the random source (repeatable runs)")
        ->check(Whole(0L, std::numeric_limits<long>::max()));
    cli.add_option("--data-dir", o.dataDir, "Where the save file and settings live")->check(kNotEmpty);
    cli.add_option("--content-dir", o.contentDir, "Where the game's content documents live")
        ->check(kNotEmpty & CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Render off-screen and write a PNG at the end of the run")
        ->check(kNotEmpty);
    cli.add_option("--scene", o.scene, "Start in this scene")->check(kNotEmpty);
    std::string autopilot;
    // Kept because the text alone cannot tell a bare --autopilot from none at all; the option's
    // count can.
    CLI::Option* autopilotOption =
        cli.add_option("--autopilot", autopilot,
                       "A driver bot plays: free (the default), mission:ID[:missout|restart|ads|idle|crash|short], "
                       "police[:wreck|repair|flee], garage[:PLAN], shop:pack1|pack2|pack3|removeads|free|look, park, "
                       "settings[:wheel|buttons|tilt[:alert]|keys[:drive|look]], touch[:layout|edit]")
            ->expected(0, 1);
    cli.add_flag("--demo", o.demo, "The renderer demo scene");
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    cli.add_flag("--fullscreen", o.fullscreen, "Start full screen (F11 toggles)");
    cli.add_flag("--debug", o.debug, "Developer keys: F6-F9 try the ads by hand");
    cli.add_flag("--gles", o.gles, "Render on an OpenGL ES 3.0 context, as on a phone (the default on Android)");
    cli.add_option("--service", o.services, "KEY=VALUE setting for the local ad, consent and store stand-ins");
    cli.add_option("--record", o.record, "Write the run's input to this file, for --replay")->check(kNotEmpty);
    // Has to come after the options it excludes, since excludes() looks them up by name and throws
    // for one that is not defined yet.
    CLI::Option* replay =
        cli.add_option("--replay", o.replay, "Play a recorded run back, headless, and check it ends the same")
            ->check(CLI::ExistingFile);
    // A replay takes its start from the recording; nothing else may drive or start it.
    for (const char* other : {"--record", "--autopilot", "--scene", "--seed", "--demo", "--frames", "--seconds"})
        replay->excludes(other);

    // The tools take the general options on either side of their name
    // (tarmaq save get KEY --data-dir DIR); negative numbers are values.
    CLI::App* save = cli.add_subcommand("save", "Read and edit the saved progress: dump | get KEY | set KEY TYPE VALUE");
    save->add_option("command", line.saveArgs, "dump | get KEY | set KEY TYPE VALUE");
    save->fallthrough();
    CLI::App* cartest = cli.add_subcommand("cartest", "Drive one car on a flat test ground and print its figures");
    cartest->add_option("car", line.carId, "Car id (1..8) or car template name")->required();
    cartest->fallthrough();

    CLI::App* play = cli.add_subcommand("play", "Play a scenario through the game's controls and screens, headless");
    play->add_option("file", line.playFile, "The scenario (see docs/scenarios.md)")->required()->check(CLI::ExistingFile);
    play->fallthrough();
    // How `play` runs each part of a scenario: in a game of its own.
    cli.add_option("--scenario", o.scenario)->group("")->check(CLI::ExistingFile);
    // An empty group name hides an option from --help; it is parsed and checked as usual.
    cli.add_option("--scenario-part", o.scenarioPart)->group("")->check(CLI::Range(0, 1000));
    // Tests of the phone's pause and resume: the background and foreground events, queued.
    cli.add_option("--test-background-at", o.testBackgroundAt)->group("")->check(Seconds(1e7));
    cli.add_option("--test-background-for", o.testBackgroundFor)->group("")->check(Seconds(1e7));

    // Set to failure first, so that the early returns below need not each set it.
    status = 1;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a parse "error" too, and a success.
        if (cli.exit(e, out, err) == 0) status = 0;
        return std::nullopt;
    }
    if (autopilotOption->count() > 0) {
        const std::optional<AutopilotMode> mode = ParseAutopilot(autopilot);
        if (!mode) {
            // ParseAutopilot gives no reason, so a refused garage plan is parsed once more to get
            // one. Other mistakes get the list of accepted forms.
            std::string why;
            if (autopilot.rfind("garage:", 0) == 0 && !GaragePlan::Parse(autopilot.substr(7), &why))
                Refuse(err, "--autopilot", why + " in '" + autopilot + "'");
            else
                Refuse(err, "--autopilot",
                       "expected free, police[:wreck|repair|flee], garage[:PLAN], "
                       "mission:ID[:missout|restart|ads|idle|crash|short], shop:ITEM, park, "
                       "settings[:wheel|buttons|tilt[:alert]|keys[:drive|look]], touch[:layout|edit], found '" + autopilot + "'");
            return std::nullopt;
        }
        o.autopilot = *mode;
    }
    namespace fs = std::filesystem;
    // With an error code these calls do not throw; a path that cannot be examined simply counts as
    // not being there.
    std::error_code ec;
    if (!o.contentDir.empty() && !fs::is_regular_file(fs::path(o.contentDir) / "project.json", ec)) {
        Refuse(err, "--content-dir", "'" + o.contentDir + "' has no project.json; it is not a content folder");
        return std::nullopt;
    }
    if (!o.screenshot.empty()) {
        // Found out now, not after the run that was to be pictured.
        const fs::path shot(o.screenshot);
        // A plain "shot.png" has an empty parent path, which is no directory, so the current
        // folder stands in for it.
        const fs::path folder = shot.parent_path().empty() ? fs::path(".") : shot.parent_path();
        if (fs::is_directory(shot, ec)) {
            Refuse(err, "--screenshot", "'" + o.screenshot + "' is a folder");
            return std::nullopt;
        }
        if (!fs::is_directory(folder, ec)) {
            Refuse(err, "--screenshot", "the folder '" + folder.string() + "' does not exist");
            return std::nullopt;
        }
    }
    // A subcommand tests true when it was given. With none of the three, the tool keeps its
    // default.
    if (*save) line.tool = CommandLine::Tool::Save;
    if (*cartest) line.tool = CommandLine::Tool::CarTest;
    if (*play) line.tool = CommandLine::Tool::Play;
    status = 0;
    return line;
}

// Returns 0 or the exit status to end with. An option that was not given leaves its path in Paths
// alone.
int UseFolders(const Options& o, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.dataDir.empty()) {
        fs::create_directories(o.dataDir, ec);
        // The outcome is judged by whether the folder exists now, so one that was there already
        // passes like one just made.
        if (!fs::is_directory(o.dataDir, ec))
            return Refuse(err, "--data-dir", "'" + o.dataDir + "' is not a folder and cannot be made one");
        platform::Paths::SetDataDir(o.dataDir);
    }
    // Needs no check here, as ParseCommandLine has already looked for project.json in it.
    if (!o.contentDir.empty()) platform::Paths::SetContentDir(o.contentDir);
    return 0;
}

}  // namespace app

