/*
 * Hooks into the input events, the driving input and the scene ready check, and passes what they
 * bring to one tape writer, along with each frame and the checks. Start opens the file before it
 * hooks anything, so a failed open leaves the game as it was. The callbacks hold a bare pointer to
 * the recorder, so Finish has to run while it still lives.
 */
#include "RunRecorder.h"

#include <cmath>

#include "RunCheck.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

namespace app {

std::unique_ptr<RunRecorder> RunRecorder::Start(const std::string& path, const nlohmann::json& start,
                                                bool waitForScenes, std::string& problem) {
    std::unique_ptr<RunRecorder> r(new RunRecorder());
    if (!r->writer_.Open(path, start, problem)) return nullptr;
    RunRecorder* self = r.get();
    r->waitForScenes_ = waitForScenes;
    r->hooks_.Add(platform::Input::Get().applying.Connect([self](const SDL_Event& e) {
        if (Storable(e)) self->writer_.Event(e);
    }));
    r->hooks_.Add(platform::DrivingControls::Get().decided.Connect([self](platform::DrivingInput& in) {
        // Only changes are written; haveLast_ lets the first input through whatever it is.
        if (self->haveLast_ && SameInput(in, self->last_)) return;
        self->writer_.Input(in);
        self->last_ = in;
        self->haveLast_ = true;
    }));
    platform::SceneManager::SetReadyCheck([self, waitForScenes](bool workerDone) {
        const bool ready = waitForScenes || workerDone;
        if (ready) self->writer_.SceneReady();
        return ready;
    });
    return r;
}

void RunRecorder::BeginFrame(float dt) { writer_.Frame(dt, platform::Screen::width(), platform::Screen::height()); }

void RunRecorder::EndFrame() {
    const auto second = static_cast<uint32_t>(std::floor(platform::Time::unscaledTime()));
    // One check a frame at most: a step from 3.9 to 6.1 s writes second 6 alone, and second 0 gets
    // none.
    if (second <= seconds_) return;
    seconds_ = second;
    writer_.Check(CheckState(second));
}

bool RunRecorder::Finish(std::string& problem) {
    hooks_.Clear();
    if (waitForScenes_) platform::SceneManager::SetReadyCheck([](bool) { return true; });
    else platform::SceneManager::SetReadyCheck(nullptr);
    return writer_.Close(problem);
}

}  // namespace app
