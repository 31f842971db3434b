#include "App.h"
#include "BackgroundTrip.h"
#include "Bots.h"
#include "ScenarioPlayer.h"
#include "RunCheck.h"
#include "RunRecorder.h"
#include "RunReplayer.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "app/demo/RenderDemo.h"
#include "app/demo/UIDemo.h"
#include "game/ui/settings/GraphicsQuality.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/save/DataDirLock.h"
#include "platform/save/SaveFile.h"
#include "platform/sdk/AndroidServices.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/sdk/AppPause.h"
#include "platform/sdk/DesktopServices.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/Services.h"
#include "platform/vehicle/VehicleManager.h"
#include "platform/ui/UISystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

using namespace platform;

namespace app {
namespace {

// The scene option wins, then firstScene in the project file, then SplashScene. No project file at
// all falls back silently, while an unreadable one or a firstScene that is not a string is logged.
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

// The world holds the renderer among its systems. On every way out of Run
// the world lets go of it first, then the renderer goes, then the window.
struct RendererSlot {
    World& world;
    std::unique_ptr<Renderer> renderer;
    ~RendererSlot() {
        if (renderer) world.RemoveSystem(renderer.get());
    }
};

// An SDL driver named in the environment decides alone, and only "dummy" counts as no display.
// Variables that are set but empty count as unset.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::string(driver) != "dummy";
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int App::Run() {
    const Options& o = options_;
    // A scenario's expectations may name lines logged from the very start.
    std::unique_ptr<LogCapture> scenarioLog;
    std::optional<Scenario> scenario;
    if (!o.scenario.empty()) {
        scenarioLog = std::make_unique<LogCapture>();
        std::string problem;
        scenario = Scenario::Load(o.scenario, problem);
        if (!scenario) {
            Log::Error("Scenario {}: {}", o.scenario, problem);
            return 1;
        }
    }
    // Two games on one folder would write over each other's progress.
    const DataDirLock::Result folder = DataDirLock::Take(Paths::DataDir());
    if (folder.held) {
        Log::Error("Another copy of the game{} is using the data folder \"{}\"; close it, or start this one with "
                   "another --data-dir",
                   folder.holder ? fmt::format(" (process {})", folder.holder) : std::string(),
                   Paths::DataDir().string());
        return 1;
    }
    if (!folder.lock)
        Log::Error("The data folder cannot be locked ({}); a second copy of the game would not be kept out",
                   folder.problem);

    const long seed = o.seed >= 0 ? o.seed
                                  : static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                                      0x7fffffffffffffff);
    Random::Seed(static_cast<uint64_t>(seed));
    // What a recording starts from, before the run changes any of it.
    nlohmann::json recordStart;
    if (!o.record.empty()) recordStart = {{"format", 1}, {"build", BuildStamp()}, {"seed", seed},
                                          {"services", o.services}, {"data", SnapshotDataDir()}};

    // A screenshot needs pictures even without a display: render off-screen.
    const bool wantPictures = !o.screenshot.empty();
    bool headless = o.headless && !wantPictures;
    if (!headless && !wantPictures && !HasDisplay()) {
        Log::Info("No display found: running headless (set DISPLAY or use --screenshot for pictures)");
        headless = true;
    }
    if (wantPictures && (o.headless || !HasDisplay())) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    // The service stand-ins answer their own dialogs when nobody plays.
    ServiceSettings& services = ServiceSettings::Current();
    if (headless || (wantPictures && o.headless)) services.headless = true;
    if (tape_) services.headless = o.servicesHeadless;
    if (o.debug) services.debugKeys = true;
    for (const std::string& kv : o.services) {
        const size_t eq = kv.find('=');
        auto problem = eq == std::string::npos ? std::optional<std::string>("expected KEY=VALUE")
                                               : services.ApplyOverride(kv.substr(0, eq), kv.substr(eq + 1));
        if (problem) {
            Log::Error("--service {}: {}", kv, *problem);
            return 1;
        }
    }

    // The outside services of this platform fill the slots of the world's Services.
#ifdef __ANDROID__
    Services::SetInstaller(AndroidInstaller());
#else
    Services::SetInstaller(&InstallDesktopServices);
#endif

    World world;
    Window window;
    RendererSlot slot{world, nullptr};
    std::unique_ptr<Renderer>& renderer = slot.renderer;
    if (!headless) {
        WindowOptions wo;
        wo.width = o.width;
        wo.height = o.height;
        wo.fullScreen = o.fullscreen;
        wo.gles = o.gles;
        wo.offscreen = wantPictures && (o.headless || !HasDisplay());
        wo.msaaSamples = game::GraphicsQuality::LevelFor(game::StoredSettings::Quality()).multisampling;
        std::string why;
        if (!window.Open(wo, &why)) {
            Log::Info("No window ({}): running headless", why);
            headless = true;
        } else {
            renderer = Renderer::Create(window, &why);
            if (!renderer) {
                Log::Error("Renderer could not start: {}", why);
                return 1;
            }
            world.AddSystem(renderer.get());
            // Draw bodies between physics steps, and shadows on whatever is below.
            renderer->SetPoseInterpolator([](const GameObject& go, float alpha, Vec3& p, Quat& q) {
                PhysicsWorld* physics = PhysicsWorld::TryGet();
                return physics && physics->InterpolatedPose(go, alpha, p, q);
            });
            renderer->SetGroundQuery([](const Vec3& from, float maxDistance, Vec3& point, Vec3& normal) {
                RaycastHit hit;
                if (!PhysicsWorld::Get().Raycast(from, Vec3(0, -1, 0), maxDistance, hit)) return false;
                point = hit.point;
                normal = hit.normal;
                return true;
            });
            Input::Get().OpenDevices((Paths::DataDir() / "gamecontrollerdb.txt").string());
            if (!window.isOffscreen()) AudioMixer::Get().OpenDevice();
        }
    }
    if (headless) Screen::Set(o.width, o.height);
    Input& input = Input::Get();
    // The phone's app going to the background and back; on the desktop window
    // focus stands in. Both reach the game at the input step, like every other event.
    const Connection background = input.backgroundChanged.Connect([](bool away) { AppLifecycle::SetPaused(away); });
#ifndef __ANDROID__
    const Connection focus = input.focusChanged.Connect([](bool focused) { AppLifecycle::SetPaused(!focused); });
#endif
    // Breaks in play: the save makes what it could not write before and
    // refreshes its backup, off the frame.
    const Connection settleOnScene =
        SceneManager::sceneLoaded().Connect([](const std::string&) { SaveFile::Default().Settle(); });
    // While the app is away the game stands still, and it saves as it goes.
    AppPause::Get();
    DrivingControls::Get();
    // Whatever drives the controls (keys, pad, touch, the autopilot) drives the player's car.
    VehicleManager::Get().SetPlayerInput([] { return VehicleInput::From(DrivingControls::Get().Current()); });
    UISystem::Get();
    AudioMixer::Get();
    PhysicsWorld::Get();

    // Headless runs repeat frame for frame: a scene being read is waited for
    // rather than polled against the wall clock.
    if (headless) SceneManager::SetReadyCheck([](bool) { return true; });
    std::unique_ptr<RunReplayer> replayer;
    if (tape_) {
        replayer = std::make_unique<RunReplayer>(std::move(*tape_));
        replayer->Start();
    }
    std::unique_ptr<RunRecorder> recorder;
    if (!o.record.empty()) {
        recordStart["scene"] = FirstScene(o);
        recordStart["width"] = Screen::width();
        recordStart["height"] = Screen::height();
        recordStart["servicesHeadless"] = services.headless;
        std::string problem;
        recorder = RunRecorder::Start(o.record, recordStart, headless, problem);
        if (!recorder) {
            Log::Error("--record: '{}' {}", o.record, problem);
            return 1;
        }
    }

    if (o.demo) {
        BuildRenderDemo();
        BuildUIDemo();
    } else {
        const std::string scene = FirstScene(o);
        if (!SceneManager::LoadSceneNow(scene)) {
            // A scene that never opened leaves an empty world: nothing to play.
            if (SceneManager::ActiveSceneName() != scene) {
                Log::Error("Scene \"{}\" could not be loaded; stopping", scene);
                return 1;
            }
            Log::Error("Scene \"{}\" loaded with errors", scene);
        }
    }

    if (o.autopilot.kind != AutopilotMode::Kind::None) {
        GameObject* bot = GameObject::Create("Autopilot");
        bot->DontDestroyOnLoad();
        AddBot(*bot, o.autopilot);
    }

    if (o.testBackgroundAt >= 0) {
        GameObject* trip = GameObject::Create("BackgroundTrip");
        trip->DontDestroyOnLoad();
        trip->AddComponent<BackgroundTrip>(o.testBackgroundAt, o.testBackgroundFor);
    }

    Ref<ScenarioPlayer> player;
    if (scenario) {
        GameObject* holder = GameObject::Create("Scenario");
        holder->DontDestroyOnLoad();
        player = Ref<ScenarioPlayer>(holder->AddComponent<ScenarioPlayer>(
            scenario->Part(o.scenarioPart), o.scenarioPart, scenario->parts(), std::move(scenarioLog)));
    }

    long frames = o.frames;
    const float fixedDt = 1.f / 60.f;
    if (o.seconds >= 0) frames = static_cast<long>(o.seconds / fixedDt + 0.5);
    // Runs without a player end by themselves; an hour of game time at most.
    if (frames < 0 && (headless || window.isOffscreen())) frames = 60L * 60 * 60;

    auto last = std::chrono::steady_clock::now();
    const auto runStart = last;
    double renderSeconds = 0;
    long rendered = 0;
    bool quit = false;
    for (long i = 0; !quit && (frames < 0 || i < frames); ++i) {
        if (!headless) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) quit = true;
                window.HandleEvent(e);  // size and full screen at once; the game sees the rest in the frame
                input.QueueEvent(e);
                // On a phone SDL holds the loop still at a pump after this one is
                // taken: the frame that pauses and saves comes first.
                if (e.type == SDL_APP_DIDENTERBACKGROUND) break;
            }
            if (window.closeRequested()) quit = true;
        }
        // Screenshots and headless runs step a fixed frame time, so they repeat.
        float dt = fixedDt;
        if (!headless && !window.isOffscreen()) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (replayer && !replayer->BeginFrame(dt)) break;
        if (recorder) recorder->BeginFrame(dt);
        if (renderer) renderer->autoPresent = !window.isOffscreen();
        world.Frame(dt);
        if (recorder) recorder->EndFrame();
        if (player && player->done()) break;
        if (replayer) replayer->EndFrame();
        if (renderer) {
            renderSeconds += renderer->stats().frameSeconds;
            ++rendered;
        }
    }
    if (rendered > 0) {
        // Off screen the renderer keeps one frame in flight, as a swap chain does: this is the real rate.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        const Renderer::Stats& st = renderer->stats();
        Log::Info("Rendered {} frames: {:.1f} ms a frame, {:.1f} ms of it in the renderer; the last had {} draw calls, "
                  "{} instances ({} hidden)",
                  rendered, wall * 1e3 / double(rendered), renderSeconds * 1e3 / double(rendered), st.drawCalls,
                  st.instances, st.occluded);
    }
    int status = 0;
    if (wantPictures && !renderer) {
        Log::Error("No picture for {}: nothing was rendered", o.screenshot);
        status = 1;
    } else if (wantPictures) {
        if (Screenshot::Save(o.screenshot))
            Log::Info("Screenshot written to {}", o.screenshot);
        else
            status = 1;
    }
    if (recorder) {
        std::string problem;
        if (recorder->Finish(problem))
            Log::Info("Recorded the run to {}", o.record);
        else {
            Log::Error("--record: '{}' is not whole: {}", o.record, problem);
            status = 1;
        }
    }
    if (replayer && replayer->Finish() != 0) status = 1;
    if (player && !player->done()) {
        Log::Error("Scenario: part {} was not played to its end in the run's time", o.scenarioPart + 1);
        status = 1;
    } else if (player && player->status() != 0) {
        status = 1;
    }
    SaveFile::Default().Drain();  // a backup asked for at the last break finishes while all is alive
    // The game's clock stands while a dialog pauses it; the run's does not.
    Log::Info("Ran {:.1f} s, {:.1f} s of game time, {} errors", Time::unscaledTime(), Time::time(), Log::ErrorCount());
    return status;
}

}  // namespace app
