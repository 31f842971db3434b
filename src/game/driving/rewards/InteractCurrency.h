#pragma once
// Marks a prop the player collects as currency (the city's cash props). It
// has no behaviour of its own.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class InteractCurrency : public platform::Component {
    TARMAQ_COMPONENT(InteractCurrency)
};

}  // namespace game
