#pragma once
// One police car's switch between the traffic and a chase. In traffic its
// lane follower drives it; in a chase the vehicle package's AI driver and
// the car's own controller do, and its minimap icon shows. When the chase
// ends it drives back to the nearest lane, rejoins the traffic there, and
// for a grace period after the chase a touch does not start a new one.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class AIDriver;
class LaneContainer;
class LaneFollower;
class MinimapIcon;
class VehicleController;
struct Collision;
}  // namespace platform

namespace game {

class AIAdapter : public platform::Behaviour {
    TARMAQ_COMPONENT(AIAdapter)
public:
    // How far from the car the lane to return to is looked for.
    static constexpr float kLaneSearchRadius = 30.f;
    // With no lane that near, how far it looks before it gives up and stops.
    static constexpr float kWideLaneSearchRadius = 400.f;
    // On the way back, stuck this long (or this long on the way at all), and
    // this far from the player: it rejoins its lane where it is nearest.
    static constexpr float kGiveUpStuck = 6.f;
    static constexpr float kGiveUpReturning = 40.f;
    static constexpr float kUnseenDistance = 60.f;

    enum class State { Traffic, Chase, Returning, Stopped };

    // Found on the car's own object when left empty.
    platform::Ref<platform::AIDriver> rrcAI;
    platform::Ref<platform::LaneFollower> trafficCar;
    platform::Ref<platform::VehicleController> carControllerV3;
    platform::Ref<platform::MinimapIcon> minimapEntity;
    // The lane it goes back to after a chase.
    platform::Ref<platform::LaneContainer> testPath;

    // True: a touch does not start a chase (the grace period after one).
    bool IsHarmfulness() const { return harmless_; }
    void SetIsHarmfulness(bool on) { harmless_ = on; }
    // Nobody is inside the driver's detection zone.
    bool IsPlayerEscaped() const;

    void EnableChaseMode();
    void EnablePatrol();
    void GoBackToPatrol();
    // The traffic took the car back (moved it elsewhere on the lanes).
    void TakenBackByTraffic();

    State state() const { return state_; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnCollisionEnter(const platform::Collision& c) override;
    void Update() override;

private:
    platform::Color iconColor_{1.f, 1.f, 1.f, 1.f};  // the icon's own colour, shown outside the colour-blind palette
    void StopWhereItIs();

    bool harmless_ = false;
    State state_ = State::Traffic;
    int lane_ = -1;  // of testPath
    float returningFor_ = 0.f;
    platform::Connections driverHooks_;
};

}  // namespace game
