/*
 * Hands one car's controls between its lane follower and its AI driver; state_ records who has
 * them. EnableChaseMode turns the driver and the car's controller on. EnablePatrol leaves them
 * running but aims the car at a lane point, whose lane is kept in testPath and lane_.
 * GoBackToPatrol then gives the car to the lane follower, on arrival or once Update gives up
 * waiting. StopWhereItIs is the way out when no lane can be had. A touch or a lost player is
 * announced over the bus, not acted on here.
 */
#include "game/driving/police/AIAdapter.h"

#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/minimap/Minimap.h"
#include "game/ui/settings/HudLook.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/physics/Collision.h"
#include "platform/traffic/LaneContainer.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::AIAdapter);

using platform::AIDriver;
using platform::Log;

void AIAdapter::Reflect(platform::FieldVisitor& v) {
    v.Field("rrcAI", rrcAI);
    v.Field("trafficCar", trafficCar);
    v.Field("carControllerV3", carControllerV3);
    v.Field("minimapEntity", minimapEntity);
    v.Field("IsHarmfulness", harmless_);
}

void AIAdapter::OnCreate() {
    // References set in the scene win; the car's own components are looked up just for the empty
    // ones.
    if (!rrcAI) rrcAI = platform::Ref<AIDriver>(GetComponent<AIDriver>());
    if (!trafficCar) trafficCar = platform::Ref<platform::LaneFollower>(GetComponent<platform::LaneFollower>());
    if (!carControllerV3)
        carControllerV3 = platform::Ref<platform::VehicleController>(GetComponent<platform::VehicleController>());
    if (!minimapEntity) minimapEntity = platform::Ref<platform::MinimapIcon>(GetComponent<platform::MinimapIcon>());
    // Read before a chase can overwrite icon->color, so that a later chase outside the
    // colour-blind palette can put the own colour back. Without an icon it stays white.
    if (const platform::MinimapIcon* icon = minimapEntity.Get()) iconColor_ = icon->color;
    // A missing part is logged but does not stop the set-up, which is why the other methods test
    // each reference before using it.
    if (!rrcAI || !trafficCar || !carControllerV3)
        Log::Error("AIAdapter on \"{}\" needs an AIDriver, a LaneFollower and a VehicleController", gameObject().name());
    if (AIDriver* ai = rrcAI.Get()) {
        driverHooks_.Add(ai->escaped.Connect([] { platform::Bus::Broadcast(GameConstants::PLAYER_ESCAPED_A_COP_EVENT); }));
        // Arriving matters just on the way back. In another state the signal is ignored, so it
        // cannot pull a car out of a chase.
        driverHooks_.Add(ai->arrived.Connect([this] {
            if (state_ == State::Returning) GoBackToPatrol();
        }));
    }
}

// A car without a driver counts as escaped from, so it can't keep a chase going.
bool AIAdapter::IsPlayerEscaped() const {
    const AIDriver* ai = rrcAI.Get();
    return !ai || !ai->HasTargetInZone();
}

// A touch counts when the other object is tagged Player and has a vehicle controller on it or
// above it. The event goes to the whole police force, so this car does not change its own state
// here.
void AIAdapter::OnCollisionEnter(const platform::Collision& c) {
    if (harmless_) return;
    platform::GameObject* other = c.gameObject;
    if (!other || !other->CompareTag("Player")) return;
    if (!other->GetComponentInParent<platform::VehicleController>()) return;
    Log::Info("chase its....");
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, true);
}

void AIAdapter::EnableChaseMode() {
    platform::LaneFollower* lanes = trafficCar.Get();
    if (lanes) lanes->CancelPendingCalls();
    if (AIDriver* ai = rrcAI.Get()) {
        ai->SetMode(AIDriver::Mode::ChaseTarget);
        platform::VehicleController* player = platform::VehicleManager::Get().playerVehicle();
        // Without a player vehicle the target is null. Mode and target are set before the driver
        // is enabled, so it starts with both in place.
        ai->SetChaseTarget(player ? &player->transform() : nullptr);
        ai->SetEnabled(true);
    }
    if (platform::VehicleController* car = carControllerV3.Get()) {
        car->ResetWheels();
        car->SetEnabled(true);
    }
    if (lanes) lanes->SetFollowing(false);
    if (platform::MinimapIcon* icon = minimapEntity.Get()) {
        // The colour-blind palette's police colour when the player chose it.
        icon->color = StoredSettings::ColourBlind() ? HudLook::ColourBlind().police : iconColor_;
        icon->Show();
    }
    if (platform::Minimap* map = platform::Minimap::Active()) map->StartAlarm();
    state_ = State::Chase;
}

// Ends the chase for this car and starts its grace period: harmless_ goes on first, even for a car
// that never left the traffic, and stays on until SetIsHarmfulness(false).
void AIAdapter::EnablePatrol() {
    harmless_ = true;
    if (platform::MinimapIcon* icon = minimapEntity.Get()) icon->Hide();
    // Still in the traffic (it never left it): nothing to drive back to.
    if (state_ == State::Traffic) {
        if (platform::Minimap* map = platform::Minimap::Active()) map->StopAlarm();
        return;
    }
    platform::TrafficNetwork* net = platform::TrafficNetwork::Current();
    const platform::Vec3 here = transform().position();
    std::optional<platform::LaneHit> hit;
    if (net) hit = net->Closest(here, kLaneSearchRadius);
    // No lane that close: the nearest road anywhere round, or a stop.
    if (net && !hit) hit = net->Closest(here, kWideLaneSearchRadius);
    AIDriver* ai = rrcAI.Get();
    if (hit && hit->container && ai) {
        // The container and lane index belong together and are needed again in GoBackToPatrol. The
        // waypoint is used once, for the place to drive to.
        testPath = platform::Ref<platform::LaneContainer>(hit->container);
        lane_ = hit->lane;
        ai->SetTargetLocation(hit->container->WorldPoint(hit->lane, hit->waypoint));
        ai->SetChaseTarget(nullptr);
        ai->SetMode(AIDriver::Mode::MoveToPosition);
        state_ = State::Returning;
        // Starts from zero on each return, or time left from an earlier one would make Update give
        // up too soon.
        returningFor_ = 0.f;
    } else {
        Log::Info("Police car \"{}\": no lane to go back to; it stops", gameObject().name());
        StopWhereItIs();
    }
    if (platform::Minimap* map = platform::Minimap::Active()) map->StopAlarm();
}

// Tries to place the car on the remembered lane, then switches the driver and controller off
// before the lane follower starts, so that the two don't steer the car at once. If the follower or
// the lane is gone, or Patrol refuses, the car stops instead.
void AIAdapter::GoBackToPatrol() {
    platform::LaneFollower* lanes = trafficCar.Get();
    platform::LaneContainer* path = testPath.Get();
    const bool placed = lanes && path && lanes->Patrol(*path, lane_);
    if (AIDriver* ai = rrcAI.Get()) ai->SetEnabled(false);
    if (platform::VehicleController* car = carControllerV3.Get()) car->SetEnabled(false);
    if (!placed) {
        StopWhereItIs();
        return;
    }
    // lanes can't be null here, since placed is true just when it was found.
    lanes->SetFollowing(true);
    state_ = State::Traffic;
}

void AIAdapter::Update() {
    if (state_ != State::Returning) return;
    returningFor_ += platform::Time::deltaTime();
    const AIDriver* ai = rrcAI.Get();
    // Either limit is enough: a car stuck for 7 passes at once, and one that keeps moving passes
    // when returningFor_ reaches 40.
    if (!ai || (ai->stuckFor() < kGiveUpStuck && returningFor_ < kGiveUpReturning)) return;
    // Wedged on the way back: out of the player's sight it just takes its lane.
    const platform::VehicleController* player = platform::VehicleManager::Get().playerVehicle();
    // With the player 50 away the car waits and is tested again next frame; at 60 or more, or with
    // no player vehicle, it takes its lane.
    if (player && glm::length(player->transform().position() - transform().position()) < kUnseenDistance) return;
    GoBackToPatrol();
}

// Drops whatever the car was doing, a chase included, without looking for a lane. harmless_ is
// left alone, so a running grace period goes on.
void AIAdapter::TakenBackByTraffic() {
    if (state_ == State::Traffic) return;
    if (AIDriver* ai = rrcAI.Get()) ai->SetEnabled(false);
    if (platform::VehicleController* car = carControllerV3.Get()) car->SetEnabled(false);
    if (platform::MinimapIcon* icon = minimapEntity.Get()) icon->Hide();
    state_ = State::Traffic;
}

// Stopped is a resting state: Update does nothing in it, and the car leaves it through
// EnableChaseMode or TakenBackByTraffic.
void AIAdapter::StopWhereItIs() {
    // Left to physics where it stands; the traffic takes it back once the
    // player is far enough away.
    if (AIDriver* ai = rrcAI.Get()) ai->SetEnabled(false);
    if (platform::VehicleController* car = carControllerV3.Get()) car->SetEnabled(false);
    if (platform::LaneFollower* lanes = trafficCar.Get()) lanes->ReleaseToPhysics();
    state_ = State::Stopped;
}

}  // namespace game
