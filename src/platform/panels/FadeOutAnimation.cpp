/*
 * Closes a panel by alpha alone, through the same shared Fade as the opening kind, and reflects
 * its fields after the base's clock setting.
 */
#include "platform/panels/FadeOutAnimation.h"

#include "platform/content/FieldVisitor.h"

namespace platform {

void FadeOutAnimation::Play(Step startAction, Step finishAction) {
    Fade(to, duration, std::move(startAction), std::move(finishAction));
}

void FadeOutAnimation::Reflect(FieldVisitor& v) {
    CloseAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::FadeOutAnimation);
