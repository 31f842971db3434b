#include "platform/panels/FadeInAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/ui/UITween.h"

namespace platform {

void FadeInAnimation::Play(Step startAction, Step finishAction) {
    CanvasGroup* g = panel();
    if (!g) return;
    UITween::Fade(*g, to, duration)
        .SetUnscaled(unscaledTime)
        .OnStart(std::move(startAction))
        .OnComplete(std::move(finishAction));
}

void FadeInAnimation::Reflect(FieldVisitor& v) {
    OpenAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::FadeInAnimation);
