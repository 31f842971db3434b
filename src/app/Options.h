#pragma once
// What the command line asked for.
#include <string>
#include <vector>

namespace app {

// Which driver bot plays, from --autopilot [MODE].
struct AutopilotMode {
    enum class Kind { None, FreeRide, Mission, Police, Garage, Shop, Park, Settings, Touch };
    Kind kind = Kind::None;
    int missionId = 0;              // mission:ID
    std::string choice = "missout"; // mission:ID:CHOICE, the result screen's button: missout | restart | ads,
                                    // or idle | crash | short (lose on purpose);
                                    // shop:ITEM, what to buy: pack1 | pack2 | pack3 | removeads | free | look;
                                    // settings:SCHEME[:alert], the touch scheme to pick: wheel | buttons | tilt
                                    // (":alert": end on the reset question);
                                    // police:CHOICE, the police bot's plan: "" (escape) | wreck | repair;
                                    // touch:PLAN, the finger bot's: "" (drive) | layout | edit
    std::string garagePlan;         // garage:PLAN, the garage bot's script (empty: it chooses)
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
    bool debug = false;      // developer keys (the ads by hand)
    // OpenGL ES 3.0 instead of desktop OpenGL 3.3 core: what phones have.
#ifdef __ANDROID__
    bool gles = true;
#else
    bool gles = false;
#endif
    std::vector<std::string> services;  // KEY=VALUE overrides for the service stand-ins
    std::string record;  // write the run's input to this file
    std::string replay;  // play a recorded run back from this file, headless
    bool servicesHeadless = false;  // a replay: the stand-ins answered their own screens when recorded
    std::string scenario;           // play this scenario's part `scenarioPart` (tarmaq play runs each part so)
    int scenarioPart = 0;
    // Tests: the app goes to the background at this many real seconds (< 0:
    // never) and comes back after testBackgroundFor.
    double testBackgroundAt = -1.0;
    double testBackgroundFor = 3.0;
};

}  // namespace app
