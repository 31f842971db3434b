#include "game/driving/rewards/ReceiveFreeReward.h"

#include <algorithm>
#include <cmath>

#include "game/driving/FlyingCash.h"
#include "game/driving/rewards/RewardType.h"
#include "game/missions/SpeedMission.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ReceiveFreeReward);

using platform::Log;

namespace {

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&ReceiveFreeReward::Install);
    return true;
}();

}  // namespace

void ReceiveFreeReward::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) {
        if (car.GetComponent<ReceiveFreeReward>()) return;
        // It reads the level list as it is added: the spawner runs after the
        // driving scene's SpeedMission is there.
        auto* receiver = car.gameObject().AddComponent<ReceiveFreeReward>();
        receiver->carV3 = &car;
    }));
}

void ReceiveFreeReward::Reflect(platform::FieldVisitor& v) { v.Field("carV3", carV3); }

platform::VehicleController* ReceiveFreeReward::Car() const { return carV3.Get(); }

void ReceiveFreeReward::OnCreate() {
    if (SpeedMission* levels = SpeedMission::Instance.Get()) speedMission = levels->SpeedLevels();
}

void ReceiveFreeReward::Capture(RewardType rewardType, int comparedSpeedLevel) {
    if (speedMission.empty()) return;
    if (comparedSpeedLevel < 1) {
        Log::Error("Speed capture: speed level {} is below 1; level 1 is used", comparedSpeedLevel);
        comparedSpeedLevel = 1;
    }
    const int count = static_cast<int>(speedMission.size());
    const int level = std::min(count, comparedSpeedLevel);
    // A level that did not load has been reported by the loader.
    const SpeedCaptureMission* record = speedMission[static_cast<size_t>(level - 1)].Get();
    if (!record) return;
    const float target = record->targetSpeed;
    const float speed = carV3 ? carV3->speed() : 0.f;
    platform::Bus::Broadcast(GameConstants::PLAYER_SPEED_REWARD_EVENT, rewardType, speed, target);

    // The speed as the message shows it, rounded down to a tenth.
    const double shown = std::floor(speed * 10.f) / 10.0;
    if (speed < target) {
        Log::Info("Free ride: speed capture {:.1f} of {} km/h", shown, target);
        return;
    }
    const int cash = record->rewardedCash;
    Log::Info("Free ride: speed capture {:.1f} of {} km/h, pays {}", shown, target, cash);
    if (level >= count) {
        // The last level pays again on every pass, a little later and
        // without the flying notes.
        Invoke([cash] { UserProgress::SetMoney(UserProgress::Money() + cash); }, kLastLevelPayDelay);
        return;
    }
    FlyingCash::Pay(cash);
    UserProgress::SetSpeedMissionLevel(UserProgress::SpeedMissionLevel() + 1);
    Log::Info("Free ride: speed level {}", UserProgress::SpeedMissionLevel());
}

}  // namespace game
