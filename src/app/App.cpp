#include "App.h"

#include <chrono>
#include <fstream>

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

namespace app {
namespace {

std::string FirstScene(const Options& o) {
    if (!o.scene.empty()) return o.scene;
    auto path = Content::PathOf("project");
    if (!path) return "SplashScene";
    auto doc = Content::Read(*path);
    if (doc && doc->contains("firstScene") && (*doc)["firstScene"].is_string())
        return (*doc)["firstScene"].get<std::string>();
    Log::Error("project.json: /firstScene: missing; starting with SplashScene");
    return "SplashScene";
}

}  // namespace

int App::Run() {
    const Options& o = options_;
    Random::Seed(o.seed >= 0 ? static_cast<uint64_t>(o.seed)
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    World world;

    const std::string scene = FirstScene(o);
    if (!SceneManager::LoadSceneNow(scene)) Log::Error("Scene \"{}\" loaded with errors", scene);

    // Headless: a fixed frame time, as fast as the machine goes.
    const float dt = 1.f / 60.f;
    long frames = o.frames;
    if (o.seconds >= 0) frames = static_cast<long>(o.seconds / dt + 0.5);
    if (frames < 0) frames = 60L * 60 * 60;  // an hour of game time at most
    for (long i = 0; i < frames; ++i) world.Frame(dt);
    Log::Info("Ran {} frames ({:.1f} s of game time), {} errors", frames, Time::time(), Log::ErrorCount());
    return 0;
}

}  // namespace app
