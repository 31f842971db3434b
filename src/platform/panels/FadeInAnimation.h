#pragma once
// Fades the panel's alpha from where it is to `to`.
#include "platform/panels/OpenAnimation.h"

namespace platform {

class FadeInAnimation : public OpenAnimation {
    TARMAQ_COMPONENT(FadeInAnimation)
public:
    float to = 0.f;
    float duration = 0.f;  // seconds

    void Play(Step startAction, Step finishAction) override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
