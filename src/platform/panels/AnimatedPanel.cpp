/*
 * Runs showing and hiding as the same started and finished steps, with or without an animation.
 * Show and Hide store the callbacks, send the will notification, then hand the steps to the
 * animation or call them directly. The steps switch touches, send the did notification and use up
 * the stored callbacks.
 */
#include "platform/panels/AnimatedPanel.h"

#include <exception>
#include <string>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#endif

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/panels/CloseAnimation.h"
#include "platform/panels/OpenAnimation.h"

namespace platform {

namespace {
// Where the handler was called from, one frame a line (empty where the C
// library cannot tell).
std::string StackTrace() {
    std::string out;
#if __has_include(<execinfo.h>)
    void* frames[32];
    const int n = backtrace(frames, 32);
    if (char** names = backtrace_symbols(frames, n)) {
        // Frame 0 is this function itself, so the list starts at 1.
        for (int i = 1; i < n; ++i) {
            if (i > 1) out += '\n';
            out += names[i];
        }
        // The names lie in the same malloc'd block as the array, so one free releases them all.
        free(names);
    }
#endif
    return out;
}

// One-shot: the callback is taken out of its slot before it runs, so one
// it starts (a new show) may fill the slot again.
void RunOnce(Panel::Callback& slot) {
    if (!slot) return;
    Panel::Callback fn = std::move(slot);
    // A moved-from std::function may still hold a target, so the slot is emptied explicitly, and
    // before the call so that a callback set by fn survives.
    slot = nullptr;
    fn();
}
}  // namespace

void AnimatedPanel::Reflect(FieldVisitor& v) {
    v.Field("showAnimation", showAnimation);
    v.Field("hideAnimation", hideAnimation);
    v.Field("sfxWillAppear", sfxWillAppear);
    v.Field("sfxDidAppear", sfxDidAppear);
    v.Field("sfxWillHide", sfxWillHide);
    v.Field("sfxDidHide", sfxDidHide);
    v.Field("defaultFadeTime", defaultFadeTime);
}

void AnimatedPanel::Show(Callback onStart, Callback onFinish) {
    if (alpha() == 1.f && gameObject().activeSelf()) return;
    onShowStartCallback = std::move(onStart);
    onShowFinishCallback = std::move(onFinish);
    gameObject().SetActive(true);
    try {
        PanelWillShow();
    } catch (const std::exception& e) {
        Log::Error("PanelWillShow Failed {}\n {}", e.what(), StackTrace());
    }
    if (OpenAnimation* a = showAnimation.Get()) {
        Ref<AnimatedPanel> self(this);
        a->Play([self] { if (self) self->OnShowStarted(); }, [self] { if (self) self->OnShowFinished(); });
        return;
    }
    OnShowStarted();
    // An animation must bring alpha to 1 itself: one that ends at 0.8 does not meet the test at
    // the top, and the next Show runs in full.
    SetAlpha(1.f);
    OnShowFinished();
}

void AnimatedPanel::OnShowStarted() {
    SetBlocksRaycasts(false);
    RunOnce(onShowStartCallback);
}

void AnimatedPanel::OnShowFinished() {
    try {
        PanelDidShow();
    } catch (const std::exception&) {
        Log::Error("PanelDidShow Failed {}", gameObject().name());
    }
    SetBlocksRaycasts(true);
    // Runs last, so a callback that calls Hide has the final word on touches.
    RunOnce(onShowFinishCallback);
}

void AnimatedPanel::Hide(Callback onStart, Callback onFinish) {
    if (alpha() == 0.f) return;
    onHideStartCallback = std::move(onStart);
    onHideFinishCallback = std::move(onFinish);
    try {
        PanelWillHide();
    } catch (const std::exception&) {
        Log::Error("PanelWillHide Failed {}", gameObject().name());
    }
    if (CloseAnimation* a = hideAnimation.Get()) {
        Ref<AnimatedPanel> self(this);
        a->Play([self] { if (self) self->OnHideStarted(); }, [self] { if (self) self->OnHideFinished(); });
        return;
    }
    OnHideStarted();
    SetAlpha(0.f);
    OnHideFinished();
}

void AnimatedPanel::OnHideStarted() {
    SetBlocksRaycasts(false);
    RunOnce(onHideStartCallback);
}

void AnimatedPanel::OnHideFinished() {
    // Needed after an animation that moves the panel without fading it, since Hide tests alpha
    // alone.
    SetAlpha(0.f);
    gameObject().SetActive(false);
    try {
        PanelDidHide();
    } catch (const std::exception&) {
        Log::Error("PanelDidHide Failed {}", gameObject().name());
    }
    // The object is already inactive here, so a callback that shows the panel again is not undone.
    RunOnce(onHideFinishCallback);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::AnimatedPanel);
