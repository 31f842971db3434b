#pragma once
// Moves the panel's object to screen (world) height `to` without fading; the object leaves, its alpha stays.
#include "platform/panels/CloseAnimation.h"

namespace platform {

class CrossOutAnimation : public CloseAnimation {
    TARMAQ_COMPONENT(CrossOutAnimation)
public:
    float to = 0.f;
    float duration = 0.f;  // seconds

    void Play(Step startAction, Step finishAction) override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
