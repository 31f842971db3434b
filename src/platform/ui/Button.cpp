/*
 * Pointer clicks and presses from code share one path, so both respect IsInteractable.
 */
#include "platform/ui/Button.h"

#include "platform/content/ComponentRegistry.h"

namespace platform {

void Button::Press() {
    if (IsInteractable()) onClick();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Button);
