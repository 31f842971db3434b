/*
 * Opens a panel by alpha alone: Play passes its authored target, length and both steps to the
 * shared Fade, leaving position untouched.
 */
#include "platform/panels/FadeInAnimation.h"

#include "platform/content/FieldVisitor.h"

namespace platform {

void FadeInAnimation::Play(Step startAction, Step finishAction) {
    Fade(to, duration, std::move(startAction), std::move(finishAction));
}

void FadeInAnimation::Reflect(FieldVisitor& v) {
    OpenAnimation::Reflect(v);
    v.Field("to", to);
    v.Field("duration", duration);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::FadeInAnimation);
