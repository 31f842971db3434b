#pragma once
// A speed-capture gate: a trigger in the city that times the car passing
// through it against the player's speed level (ReceiveFreeReward).
#include <array>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

enum class RewardType : int;
class ReceiveFreeReward;

class SpeedCapture : public platform::Behaviour {
    TARMAQ_COMPONENT(SpeedCapture)
public:
    RewardType rewardType{};

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;

private:
    // A car is one or more colliders on its object: it is timed when the
    // first of them enters and may pass again once the last has left.
    struct Passing {
        platform::Ref<ReceiveFreeReward> car;
        int colliders = 0;
    };
    Passing* Find(const ReceiveFreeReward* car);
    std::array<Passing, 4> passing_{};
};

}  // namespace game
