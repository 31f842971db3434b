#pragma once
// A widget that raises onClick when it is pressed and released over it
// while interactable.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
    TARMAQ_COMPONENT(Button)
public:
    Signal<> onClick;

    // Clicks it from code (the bot, keyboard shortcuts); nothing happens
    // while it is not interactable or not active.
    void Press();

    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace platform
