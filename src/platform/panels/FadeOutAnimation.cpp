#include "platform/panels/FadeOutAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/UITween.h"

namespace platform {

void FadeOutAnimation::Play(Step startAction, Step finishAction) {
    CanvasGroup* g = panel();
    if (!g) return;
    UITween::Fade(*g, to, duration)
        .SetUnscaled(unscaledTime)
        .OnStart(std::move(startAction))
        .OnComplete(std::move(finishAction));
}

void FadeOutAnimation::Reflect(FieldVisitor& v) {
    CloseAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::FadeOutAnimation);
