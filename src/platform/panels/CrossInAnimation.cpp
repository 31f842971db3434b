/*
 * Runs a position tween and an alpha tween side by side, with equal length and clock.
 */
#include "platform/panels/CrossInAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/UITween.h"

namespace platform {

void CrossInAnimation::Play(Step startAction, Step finishAction) {
    RectTransform* r = rect();
    CanvasGroup* g = panel();
    if (!r || !g) return;
    UITween::AnchorPosY(*r, to, duration)
        .SetUnscaled(unscaledTime)
        .OnStart(std::move(startAction))
        .OnComplete(std::move(finishAction));
    // Carries no steps, as the slide already reports start and finish; ending at alpha 1 is what
    // lets AnimatedPanel::Show treat the panel as shown.
    UITween::Fade(*g, 1.f, duration).SetUnscaled(unscaledTime);
}

void CrossInAnimation::Reflect(FieldVisitor& v) {
    OpenAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::CrossInAnimation);
