#pragma once
// Fades the panel's alpha from where it is to `to`.
#include "platform/panels/CloseAnimation.h"

namespace platform {

class FadeOutAnimation : public CloseAnimation {
    TARMAQ_COMPONENT(FadeOutAnimation)
public:
    float to = 0.f;
    float duration = 0.f;  // seconds

    void Play(Step startAction, Step finishAction) override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
