/*
 * Measures the player's drifts and jumps and turns them into money. The VehicleManager hooks put a
 * tracker on cars as they are created and step only the player's, passing a fresh sample to
 * TrackDrift and then TrackAir. While a run lasts, its length is broadcast once it reaches the
 * minimum; when it ends, the Settle methods pay a new best through FlyingCash and send other runs
 * that are long enough to the bonus pool.
 */
#include "game/driving/rewards/FreeRideTracker.h"

#include <cmath>

#include "game/driving/FlyingCash.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/driving/rewards/RewardType.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

using GC = GameConstants;
using platform::Bus;
using platform::Log;

namespace {

// Exists to run this lambda during static initialisation, so no other code has to register
// Install. The value itself is never read.
[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&FreeRideTracker::Install);
    return true;
}();

bool InFreeRide() { return UserProgress::PlayingMode() == PlayingMode::OpenWorldMode; }

void AddToPool(int amount) {
    // Without a live pool the amount is dropped.
    if (BonusFreeRewardManager* pool = BonusFreeRewardManager::Instance()) pool->AddBonusReward(amount);
}

}  // namespace

// Step sees the car only through this copy, so drift and jump are judged on the same moment.
FreeRideSample FreeRideSample::Of(const platform::VehicleController& car) {
    FreeRideSample s;
    s.rearSlip = car.rearSlip();
    s.position = car.transform().position();
    s.grounded = car.grounded();
    s.inContact = car.inContact();
    s.resetting = car.resetting();
    return s;
}

void FreeRideTracker::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    // Every car keeps the state, but only the player's drifts and jumps pay:
    // a police car sliding round a corner in a chase earns the player nothing.
    hooks.Add(vm.vehicleCreated.Connect([](platform::VehicleController& car) {
        if (!car.GetComponent<FreeRideTracker>()) car.gameObject().AddComponent<FreeRideTracker>();
    }));
    // The lambda holds vm by reference, so this connection must not outlive the manager.
    hooks.Add(vm.vehicleUpdate.Connect([&vm](platform::VehicleController& car) {
        if (!vm.IsPlayer(&car)) return;
        if (auto* tracker = car.GetComponent<FreeRideTracker>())
            tracker->Step(FreeRideSample::Of(car), platform::Time::deltaTime());
    }));
}

void FreeRideTracker::Step(const FreeRideSample& car, float dt) {
    // Called in every mode to keep drifting_ current; TrackDrift checks the mode itself before it
    // measures or pays.
    TrackDrift(car);
    // A mission leaves the running drift and jump as they are.
    if (InFreeRide()) TrackAir(car, dt);
}

void FreeRideTracker::TrackDrift(const FreeRideSample& car) {
    driftAngle_ = car.rearSlip;
    // The absolute value counts slides to either side.
    const bool now = std::abs(driftAngle_) > kDriftSlip;
    if (now != drifting_) {
        drifting_ = now;
        if (now) {
            Log::Info("Free ride: {} starts drifting", gameObject().name());
            driftDistance_ = 0.f;
            lastDriftPosition_ = car.position;
        } else {
            Log::Info("Free ride: {} stops drifting", gameObject().name());
        }
    }
    if (!InFreeRide()) return;
    if (drifting_) {
        // Sums the path step by step, so a full circle counts its circumference, not zero. The
        // first step of a drift adds nothing, as the start point was set to this same position.
        driftDistance_ += glm::length(car.position - lastDriftPosition_);
        if (driftDistance_ >= kMinDriftDistance)
            Bus::Broadcast(GC::PLAYER_DRIFT_REWARD_EVENT, RewardType::DRIFT_DURATION, driftDistance_, kDriftMultiplier);
        lastDriftPosition_ = car.position;
    } else {
        // Runs on each free-ride step without a drift; once settled, the distance is zero and
        // nothing more is paid.
        SettleDrift();
    }
}

void FreeRideTracker::SettleDrift() {
    if (driftDistance_ > kMinDriftDistance) {
        // Whole metres serve as both record and payout. Against a best of 120, a drift of 135.7 m
        // stores and pays 135, while one of 120.9 m only equals the record and adds 120 to the
        // pool.
        const int amount = static_cast<int>(driftDistance_);
        if (amount > UserProgress::BestDriftDistanceRecorder()) {
            UserProgress::SetBestDriftDistanceRecorder(amount);
            Log::Info("Free ride: drift {} m, new best, pays {}", amount, amount);
            FlyingCash::Pay(amount);
        } else {
            Log::Info("Free ride: drift {} m to the bonus pool", amount);
            AddToPool(amount);
        }
    }
    driftDistance_ = 0.f;
}

void FreeRideTracker::TrackAir(const FreeRideSample& car, float dt) {
    // Contact or a reset ends a jump just as landing does, and the time gathered so far is
    // settled.
    const bool inAir = !car.grounded && !car.inContact && !car.resetting;
    if (inAir) {
        inAirDuration_ += dt;
        if (inAirDuration_ >= minInAirDuration)
            Bus::Broadcast(GC::PLAYER_IN_AIR_REWARD_EVENT, RewardType::IN_AIR_DURATION, inAirDuration_,
                           kAirTimeMultiplier);
    } else if (inAirDuration_ > 0.f) {
        SettleJump();
    }
}

void FreeRideTracker::SettleJump() {
    // Shorter hops earn nothing and only have their timer cleared.
    if (inAirDuration_ >= minInAirDuration) {
        // Records and payouts count tenths of a second.
        const int amount = static_cast<int>(inAirDuration_ * kAirTimeMultiplier);
        // For the log only: an amount of 23 prints as 2.3 s.
        const double seconds = amount / 10.0;
        if (amount > UserProgress::BestAirTimeRecorder()) {
            UserProgress::SetBestAirTimeRecorder(amount);
            Log::Info("Free ride: air time {:.1f} s, new best, pays {}", seconds, amount);
            FlyingCash::Pay(amount);
        } else {
            Log::Info("Free ride: air time {:.1f} s to the bonus pool", seconds);
            AddToPool(amount);
        }
    }
    // Cleared whatever the outcome, or TrackAir would settle the same jump again on the next
    // grounded step.
    inAirDuration_ = 0.f;
}

}  // namespace game
