#pragma once
// Drives a car by itself: chases a target, or drives to a position and calls
// back on arrival. It keeps the set of targets inside its detection zone: a
// car tagged `targetTag` that comes within `detectionRadius` joins it; one
// that gets farther than 1.1 times the radius leaves it and `escaped` is
// raised; one that is destroyed or deactivated just leaves it.
#include <functional>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"

namespace platform {

class VehicleController;

class AIDriver : public Behaviour {
    TARMAQ_COMPONENT(AIDriver)
public:
    enum class Mode { ChaseTarget = 0, MoveToPosition = 1 };

    // ---- authored -----------------------------------------------------------
    Mode mode = Mode::ChaseTarget;
    float detectionRadius = 60.f;
    std::string targetTag = "Player";
    float arriveDistance = 2.f;       // move-to is done within this (horizontal metres)
    float chaseMaxSpeed = 0.f;        // km/h; 0: the car's own maximum
    float cruiseSpeed = 60.f;         // km/h on the way to a position
    float lookAhead = 14.f;           // m of road checked for obstacles at low speed
    float scanInterval = 0.25f;       // s between looks for new targets

    // ---- operations -----------------------------------------------------------
    Mode GetMode() const { return mode; }
    void SetMode(Mode m) { mode = m; }
    // Chase this object (null: the nearest target in the zone).
    void SetChaseTarget(Transform* t) { chase_ = Ref<Transform>(t); }
    const Vec3& targetLocation() const { return location_; }
    void SetTargetLocation(const Vec3& p);
    // Drive to `p`; `onArrived` runs once, when the car is within arriveDistance.
    void MoveTo(const Vec3& p, std::function<void()> onArrived = nullptr);

    // The targets in the zone (stale ones are dropped at the next step).
    const std::vector<Ref<GameObject>>& targetsInZone() const { return inZone_; }
    bool HasTargetInZone() const { return !inZone_.empty(); }
    // Checks the zone now (the driver does it every step by itself).
    void UpdateZone();

    // ---- notifications ----------------------------------------------------------
    Signal<> escaped;  // a target got away beyond 1.1 x the radius
    Signal<> arrived;  // the car reached its target location

    VehicleController* car() const { return car_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Scan();
    Transform* ChaseTarget() const;
    void Drive(const Vec3& to, const Transform* goal, float wantKmh, bool stopThere, float dt);

    VehicleController* car_ = nullptr;
    Ref<Transform> chase_;
    Vec3 location_{0.f};
    std::function<void()> onArrived_;
    bool arrivedHere_ = false;
    std::vector<Ref<GameObject>> inZone_;
    float scanTimer_ = 0.f;
    float stuckTimer_ = 0.f;
    float reverseTimer_ = 0.f;
};

}  // namespace platform
