/*
 * Runs the game again from a tape and stops at the first difference. PrepareReplay comes first: it
 * turns the tape's start line into options and fills the empty data folder. After Start has put
 * the tape in place of the driving controls and the scene ready check, each frame goes through
 * BeginFrame, which feeds in what was recorded, and EndFrame, which compares the outcome. frame_
 * is the place in the tape that all of these read, and Finish turns the result into a return code.
 */
#include "RunReplayer.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "RunCheck.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

namespace app {

std::optional<Tape> PrepareReplay(Options& o, std::ostream& err) {
    std::string problem;
    std::optional<Tape> tape = Tape::Read(o.replay, problem);
    if (!tape) {
        err << "--replay: '" << o.replay << "' " << problem << "\n";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::is_empty(platform::Paths::DataDir(), ec)) {
        err << "--replay: the data folder '" << platform::Paths::DataDir().string()
            << "' is not empty; a replay starts from the recording's saved state in an empty one\n";
        return std::nullopt;
    }
    const nlohmann::json& start = tape->start;
    // A missing key or a wrong type throws, and the options read before it keep their new values,
    // so the caller must not run with them after a failure.
    try {
        o.seed = start.at("seed").get<long>();
        o.scene = start.at("scene").get<std::string>();
        o.width = start.at("width").get<int>();
        o.height = start.at("height").get<int>();
        o.services = start.at("services").get<std::vector<std::string>>();
        o.servicesHeadless = start.at("servicesHeadless").get<bool>();
    } catch (const nlohmann::json::exception& e) {
        err << "--replay: '" << o.replay << "' has a start line without what a run starts from (" << e.what() << ")\n";
        return std::nullopt;
    }
    o.headless = true;
    // The run gets as many frames as the tape holds.
    o.frames = static_cast<int>(tape->frames.size());
    if (!RestoreDataDir(start.value("data", nlohmann::json()), problem)) {
        err << "--replay: the recording's saved state cannot be put back: " << problem << "\n";
        return std::nullopt;
    }
    return tape;
}

void RunReplayer::Start() {
    hooks_.Add(platform::DrivingControls::Get().decided.Connect([this](platform::DrivingInput& in) {
        // The tape holds an input only on frames where it changed, so input_ carries the last one
        // on: recorded at frames 10 and 50, the first holds through frame 49. What the controls
        // decided themselves is overwritten.
        if (const std::optional<platform::DrivingInput>& recorded = tape_.frames[frame_].input) input_ = *recorded;
        in = input_;
    }));
    // Whether the worker is done is ignored: a scene must become ready on the same frame as in the
    // recording, or the two runs drift apart.
    platform::SceneManager::SetReadyCheck([this](bool) { return tape_.frames[frame_].sceneReady; });
    if (tape_.start.value("build", std::string()) != BuildStamp())
        platform::Log::Info("Replay: the recording was made by another build of the game; it may part from it");
}

bool RunReplayer::BeginFrame(float& dt) {
    // The first call stays on the first frame; each later one steps on. Once this returns false
    // frame_ may be past the end of the tape, so EndFrame must not follow.
    if (started_) ++frame_;
    started_ = true;
    if (parted_ || frame_ >= tape_.frames.size()) return false;
    const TapeFrame& f = tape_.frames[frame_];
    if (f.width != platform::Screen::width() || f.height != platform::Screen::height())
        platform::Screen::Set(f.width, f.height);
    platform::Input& input = platform::Input::Get();
    for (const SDL_Event& e : f.events) input.QueueEvent(e);
    dt = f.dt;
    return true;
}

void RunReplayer::EndFrame() {
    const TapeFrame& f = tape_.frames[frame_];
    const auto second = static_cast<uint32_t>(std::floor(platform::Time::unscaledTime()));
    const bool due = second > seconds_;
    if (!due && !f.check) return;
    // Both sides must check on the same frame and for the same second. If the tape has second 5
    // here and the replay's clock is still at 4.99, nothing is due and the runs have parted.
    if (due != f.check.has_value() || (due && f.check->second != second)) {
        Part(fmt::format("the clock: the recording checked second {} at frame {}, the replay {}",
                         f.check ? std::to_string(f.check->second) : "none", frame_,
                         due ? std::to_string(second) : "none"));
        return;
    }
    seconds_ = second;
    const TapeCheck now = CheckState(second);
    ++checks_;
    if (now.hash == f.check->hash) return;
    // NaN never equals itself, so without the second test two runs that both lack a car would seem
    // to differ in position.
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    // The hash has already differed; an equal position leaves the rotation or the saved values as
    // the cause.
    if (same(now.x, f.check->x) && same(now.y, f.check->y) && same(now.z, f.check->z))
        Part(fmt::format("{} s: the saved values (or the car's heading) differ", second));
    else
        Part(fmt::format("{} s: the player's car is at ({:.3f}, {:.3f}, {:.3f}); the recording had it at ({:.3f}, "
                         "{:.3f}, {:.3f})",
                         second, now.x, now.y, now.z, f.check->x, f.check->y, f.check->z));
}

void RunReplayer::Part(const std::string& what) {
    // Only the first difference is logged, as later ones mostly follow from it.
    if (parted_) return;
    parted_ = true;
    platform::Log::Error("Replay parted from the recording at frame {}, {}", frame_, what);
}

int RunReplayer::Finish() {
    // The hooks read tape_ at frame_, which after the last frame is past the end, so they go
    // first.
    hooks_.Clear();
    platform::SceneManager::SetReadyCheck([](bool) { return true; });
    if (parted_) return 1;
    platform::Log::Info("Replay matched the recording: {} frames, {} checks of the car and the save", tape_.frames.size(),
                        checks_);
    return 0;
}

}  // namespace app
