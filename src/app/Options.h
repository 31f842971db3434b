#pragma once
// What the command line asked for.
#include <string>
#include <vector>

namespace app {

// Which driver bot plays, from --autopilot [MODE].
struct AutopilotMode {
    enum class Kind { None, FreeRide, Mission, Police, Garage };
    Kind kind = Kind::None;
    int missionId = 0;              // mission:ID
    std::string choice = "missout"; // mission:ID:CHOICE, the result screen's button: missout | restart | ads;
                                    // police:CHOICE, the police bot's plan: "" (escape) | wreck | repair
};

struct Options {
    bool headless = false;
    int frames = -1;         // < 0: until quit
    double seconds = -1.0;   // < 0: until quit
    long seed = -1;          // < 0: from the clock
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;  // write a PNG after the run
    std::string scene;       // start in this scene instead of the first one
    AutopilotMode autopilot;
    bool demo = false;       // the renderer demo scene
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::vector<std::string> services;  // KEY=VALUE overrides for the service stand-ins
};

}  // namespace app
