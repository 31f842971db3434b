#pragma once
// A panel that plays an open animation and a close animation (both
// optional: without one it changes at once). Around them it calls the
// will/did notifications and the caller's one-shot start and finish
// callbacks; a new Show or Hide replaces callbacks still pending, and a
// notification that throws is logged and the show or hide goes on.
//
//   show: activate, PanelWillShow, [animation] started (no touches, onStart),
//         finished (PanelDidShow, touches on, onFinish)
//   hide: PanelWillHide, [animation] started (no touches, onStart),
//         finished (alpha 0, inactive, PanelDidHide, onFinish)
#include <string>

#include "platform/panels/Panel.h"

namespace platform {

class CloseAnimation;
class OpenAnimation;

class AnimatedPanel : public Panel {
    TARMAQ_COMPONENT(AnimatedPanel)
public:
    Ref<OpenAnimation> showAnimation;
    Ref<CloseAnimation> hideAnimation;
    // Names of sound cues for the four moments, for whoever plays them.
    std::string sfxWillAppear, sfxDidAppear, sfxWillHide, sfxDidHide;
    float defaultFadeTime = 0.1f;

    Callback onShowStartCallback, onShowFinishCallback;
    Callback onHideStartCallback, onHideFinishCallback;

    // Nothing happens when it is fully shown (alpha 1 and active).
    void Show(Callback onStart = {}, Callback onFinish = {}) override;
    // Nothing happens at alpha 0, active or not.
    void Hide(Callback onStart = {}, Callback onFinish = {}) override;

    virtual void OnShowStarted();
    virtual void OnShowFinished();
    virtual void OnHideStarted();
    virtual void OnHideFinished();

    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
