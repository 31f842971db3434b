#pragma once
// A cash prop in the city: the first car through it picks it up for 10
// money, and it stays gone.
#include <string_view>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class Cash : public platform::Behaviour {
    TARMAQ_COMPONENT(Cash)
public:
    static constexpr int kValue = 10;
    // Colliders of this name never pick cash up (probes that sweep the city).
    static constexpr std::string_view kIgnoredName = "testTrigger";

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
