#pragma once
// What a panel plays when it opens or closes: a component on the panel's own
// object. The base plays nothing and never calls either step, so a panel's
// animation must be one of the concrete kinds (CrossIn, FadeIn, CrossOut,
// FadeOut). OpenAnimation and CloseAnimation tell the two roles apart.
#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class FieldVisitor;

class PanelAnimation : public Behaviour {
public:
    using Step = std::function<void()>;

    // Starts it: `startAction` when it starts moving, `finishAction` when it is done.
    virtual void Play(Step startAction, Step finishAction);

    // The canvas group and rect of its own object, found when it is created.
    CanvasGroup* panel() const { return panel_.Get(); }
    RectTransform* rect() const { return rect_.Get(); }

    // Authored on every concrete kind. Off: the game's clock, which stands
    // still while the game is paused; on: the real clock, for panels shown
    // over a paused game.
    bool unscaledTime = false;

    void OnCreate() override;
    void Reflect(FieldVisitor& v) override;

protected:
    // The panel's alpha from where it is to `to` over `duration` seconds.
    void Fade(float to, float duration, Step startAction, Step finishAction);

private:
    Ref<CanvasGroup> panel_;
    Ref<RectTransform> rect_;
};

}  // namespace platform
