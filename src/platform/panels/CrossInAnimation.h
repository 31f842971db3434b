#pragma once
// Slides the panel to anchored y `to` in its parent and fades it in to alpha 1 over the same time, both from where they are.
#include "platform/panels/OpenAnimation.h"

namespace platform {

class CrossInAnimation : public OpenAnimation {
    TARMAQ_COMPONENT(CrossInAnimation)
public:
    float to = 0.f;
    float duration = 0.f;  // seconds

    void Play(Step startAction, Step finishAction) override;
    void Reflect(FieldVisitor& v) override;
};

}  // namespace platform
