/*
 * Covers scene changes and teleports with an overlay and a progress bar. LoadLevel shows the
 * overlay and hands over to LoadRoutine, which polls the load each frame, lets the scene activate
 * once it is ready and then hides the overlay. FakeLoad drives the same bar from a tween instead.
 * SetBar and SetOverlayVisible also record their values, so the state can be read even when no UI
 * objects are assigned.
 */
#include "game/flow/LevelLoader.h"

#include <memory>

#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/content/SceneManager.h"
#include "platform/tween/Tween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::LevelLoader);

namespace {
std::string& Current() {
    static std::string current;
    return current;
}
}  // namespace

const std::string& LevelLoader::CurrentScene() { return Current(); }
void LevelLoader::SetCurrentScene(std::string name) { Current() = std::move(name); }

void LevelLoader::OnSingletonCreate() { SetOverlayVisible(false); }

void LevelLoader::LoadLevel(const std::string& levelName, Callback onStart, Callback onFinish, LoadSceneMode) {
    SetOverlayVisible(true);
    StartRoutine(LoadRoutine(levelName, std::move(onStart), std::move(onFinish)));
}

// Takes its arguments by value because the routine goes on over many frames, after the caller's
// string may be gone. onFinish runs only after a successful load.
platform::Routine LevelLoader::LoadRoutine(std::string levelName, Callback onStart, Callback onFinish) {
    if (onStart) onStart();
    SetCurrentScene(levelName);
    std::shared_ptr<platform::AsyncOperation> op = platform::SceneManager::LoadSceneAsync(levelName);
    if (op->failed() || !platform::Content::Exists("scenes/" + levelName)) {
        // The scene loader has logged it; do not leave the old scene covered for good.
        SetBar(0.f);
        SetOverlayVisible(false);
        co_return;
    }
    // Holds the switch so the old scene stays in place until the loop below sees the load is
    // ready.
    op->allowSceneActivation = false;
    for (;;) {
        const float p = op->progress();
        SetBar(p);
        // 0.9 counts as loaded and ready to activate; the remainder is waited for only after
        // activation is allowed.
        if (p >= 0.9f) break;
        if (op->failed()) {
            // It exists but does not parse: the loader logged why. Uncover the old scene.
            SetBar(0.f);
            SetOverlayVisible(false);
            co_return;
        }
        co_await platform::NextFrame();
    }
    op->allowSceneActivation = true;
    // The raw pointer stays valid because op, held by this suspended routine, keeps the operation
    // alive.
    co_await platform::WaitUntil([o = op.get()] { return o->isDone(); });
    SetBar(op->progress());
    // Leaves one frame with the final bar value before the overlay goes.
    co_await platform::NextFrame();
    if (onFinish) onFinish();
    SetOverlayVisible(false);
}

void LevelLoader::FakeLoad(Callback onStart, Callback onFinish) {
    SetOverlayVisible(true);
    SetBar(0.f);
    platform::Ref<LevelLoader> self(this);
    platform::Tweens::To(0.f, 1.f, kFakeLoadSeconds, [self](float v) { if (self) self->SetBar(v); })
        .SetTarget(this)
        .OnStart([start = std::move(onStart)] { if (start) start(); })
        .OnComplete([self, finish = std::move(onFinish)] {
            if (self) self->Hide();
            if (finish) finish();
        });
}

// onStart runs while the overlay is still up, onFinish after it is hidden.
void LevelLoader::Hide(Callback onStart, Callback onFinish) {
    SetBar(0.f);
    if (onStart) onStart();
    SetOverlayVisible(false);
    if (onFinish) onFinish();
}

void LevelLoader::SetBar(float value) {
    bar_ = value;
    if (loadingBar) loadingBar->SetValue(value);
}

void LevelLoader::SetOverlayVisible(bool on) {
    visible_ = on;
    if (overlay) overlay->SetActive(on);
}

void LevelLoader::Reflect(platform::FieldVisitor& v) {
    v.Field("overlay", overlay);
    v.Field("loadingBar", loadingBar);
    v.Field("landcapePic", landcapePic);
}

}  // namespace game
