#pragma once
// The player's car side of the speed-capture gates: compares the car's speed
// with the target of the player's speed level, pays, and moves the level on.
// The player's car gets one when it is spawned.
#include <vector>

#include "game/missions/SpeedCaptureMission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {
class Connections;
class VehicleController;
class VehicleManager;
}  // namespace platform

namespace game {

enum class RewardType : int;

class ReceiveFreeReward : public platform::Behaviour {
    TARMAQ_COMPONENT(ReceiveFreeReward)
public:
    // How long the last level's payment waits, scaled seconds.
    static constexpr float kLastLevelPayDelay = 2.f;

    platform::Ref<platform::VehicleController> carV3;
    // The speed levels, taken from the driving scene's SpeedMission when
    // this is created (empty without one).
    std::vector<platform::AssetRef<SpeedCaptureMission>> speedMission;

    platform::VehicleController* Car() const;

    // A pass through a gate, judged against level `comparedSpeedLevel`
    // (the last level once the list runs out).
    void Capture(RewardType rewardType, int comparedSpeedLevel);

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

    // Gives every car spawned as the player's one of these (registered when
    // the game's libraries load).
    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);
};

}  // namespace game
