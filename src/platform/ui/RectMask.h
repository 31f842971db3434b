#pragma once
// Clips what is drawn under this object to its rect, and pointers too: a
// point outside it hits nothing below it (scroll viewports).
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {

class RectMask : public Behaviour {
    TARMAQ_COMPONENT(RectMask)
public:
    RectMask();
    ~RectMask() override;
};

}  // namespace platform
