/*
 * Closes a panel by movement alone, with one tween that carries both steps.
 */
#include "platform/panels/CrossOutAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/UITween.h"

namespace platform {

void CrossOutAnimation::Play(Step startAction, Step finishAction) {
    RectTransform* r = rect();
    if (!r) return;
    // Alpha is left to the finish step: for an AnimatedPanel that is OnHideFinished, which sets it
    // to 0.
    UITween::ScreenPosY(*r, to, duration)
        .SetUnscaled(unscaledTime)
        .OnStart(std::move(startAction))
        .OnComplete(std::move(finishAction));
}

void CrossOutAnimation::Reflect(FieldVisitor& v) {
    CloseAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::CrossOutAnimation);
