#pragma once
// Drives a car by itself: chases a target, or drives to a position and calls
// back on arrival. It keeps the set of targets inside its detection zone: a
// car tagged `targetTag` that comes within `detectionRadius` joins it; one
// that gets farther than 1.1 times the radius leaves it and `escaped` is
// raised; one that is destroyed or deactivated just leaves it.
//
// Round buildings it follows the corners of a path over the navigation mesh
// (planned again every repathInterval, into a buffer kept from the start, so
// a chase allocates nothing); near the target, or with no mesh, it drives
// straight at it. Chasers spread out to either side of the target at middle
// range (flank) and go straight in to ram when close, and hold beside a target
// that has stopped instead of shoving it along. A car that pushes and
// goes nowhere backs out and tries the other way.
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
    float repathInterval = 0.5f;      // s between path plans over the navigation mesh
    float directRange = 22.f;         // m: closer than this it drives straight at the target
    float flank = 4.f;                // m to the target's side it aims at middle range (sign: which side)
    float cornerSpeed = 55.f;         // km/h through a right-angle corner of the path
    float cornerMargin = 4.f;         // m it keeps wide of a right-angle corner's kerb
    float rammingSpeed = 8.f;         // km/h faster than the target when it hits it
    float holdDistance = 5.f;         // m: this close to a stopped target it holds and blocks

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

    // ---- figures --------------------------------------------------------------------
    // Times this driver stood stuck (wanting to go, under 3 km/h) for more than
    // kLongStuck seconds, and the longest such stand, since it was made.
    static constexpr float kLongStuck = 5.f;
    int longStucks() const { return longStucks_; }
    float longestStuck() const { return longestStuck_; }
    // How long it has stood stuck just now (0: moving).
    float stuckFor() const { return slowFor_; }
    // Corners of the last path planned (empty: driving straight).
    const std::vector<Vec3>& pathCorners() const { return corners_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Scan();
    Transform* ChaseTarget() const;
    void Drive(const Vec3& to, const Transform* goal, float wantKmh, bool stopThere, float dt);
    // Where to steer for on the way to `goal`: a corner of the path, or the goal itself.
    Vec3 Waypoint(const Vec3& goal, float dt, float& wantKmh);
    void WatchStuck(bool wantsToGo, float dt);

    VehicleController* car_ = nullptr;
    Ref<Transform> chase_;
    Vec3 location_{0.f};
    std::function<void()> onArrived_;
    bool arrivedHere_ = false;
    std::vector<Ref<GameObject>> inZone_;
    float scanTimer_ = 0.f;
    float stuckTimer_ = 0.f;
    float reverseTimer_ = 0.f;
    float reverseSteer_ = 0.f;
    int reverses_ = 0;            // back-outs in a row without getting going
    float repathTimer_ = 0.f;
    std::vector<Vec3> corners_;
    bool pathValid_ = false;
    float slowFor_ = 0.f;
    bool countedStuck_ = false;
    int longStucks_ = 0;
    float longestStuck_ = 0.f;
};

}  // namespace platform
