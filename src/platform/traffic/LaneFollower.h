#pragma once
// A traffic car: drives the lanes of the network kinematically at the lane's
// speed, keeps its distance to the car ahead, brakes for any body standing in
// its path (the player's car, a wreck, a police car), waits its turn at
// intersections and takes a random linked lane at each lane end.
// With a kinematic Rigidbody on the object it is solid to the player; when
// hit it stops for a moment, and game code can hand it to physics.
//
// A car that stands blocked by a body for `blockedPatience` seconds gives
// way: it lets go of the intersection it holds (others then steer clear of
// it as of any body), backs off a little when the player is near, and leaves
// the lanes when the player is farther than `hideDistance`, so that its
// spawner puts it back somewhere out of sight. A car that has stood for
// `stuckPatience` seconds for any reason leaves the same way when unseen.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/traffic/LaneContainer.h"

namespace platform {

class Rigidbody;
struct Collision;

class LaneFollower : public Behaviour {
    TARMAQ_COMPONENT(LaneFollower)
public:
    // Bumper to bumper, metres.
    float length = 4.5f;
    // Gap kept to the car ahead when stopped, and the time gap when moving.
    float minGap = 2.5f;
    float headway = 1.2f;
    float acceleration = 3.f;  // m/s^2
    float braking = 7.f;       // m/s^2, the hardest it brakes to keep its gap
    // Multiplies the lane speed (a slow van, a fast taxi).
    float speedScale = 1.f;
    // Through a right-angle turn the car slows to this share of the lane speed.
    float turnSpeedFactor = 0.45f;
    // How far ahead it looks for cars and for the player.
    float lookAhead = 40.f;
    float laneHalfWidth = 1.7f;
    // After a hit the car stands still this long, then drives on (0: it does not stop).
    float hitPause = 2.f;
    float width = 1.9f;
    // Seconds blocked by a body before the car gives way, and seconds
    // standing for any reason before it is taken off the lanes when unseen.
    float blockedPatience = 6.f;
    float stuckPatience = 30.f;
    // Farther than this from the player a car may vanish (0: never).
    float hideDistance = 60.f;
    // How far a blocked car reverses to leave room (metres, 0: it does not).
    float backOffDistance = 3.f;
    // Where a car placed in a scene starts: the nearest point of this container.
    Ref<LaneContainer> startContainer;
    int startLane = -1;  // -1: the container's nearest lane

    // Raised on every collision the car takes while it drives the lanes.
    Signal<LaneFollower&, const Collision&> onHit;

    // The enable switch: following off leaves the lanes (the car stays where
    // it is); on joins them again where it was.
    void SetFollowing(bool on) { SetEnabled(on); }
    bool following() const { return enabled(); }
    // Cancels the follower's pending halt and delayed calls.
    void CancelPendingCalls();
    // Go patrolling on `container`: join `lane` (or the container's lane
    // nearest to the car) at the point nearest to the car, and follow it.
    bool Patrol(LaneContainer& container, int lane);
    bool Patrol(LaneContainer& container);
    // Puts the car on a lane at `along` metres and drives at `startSpeed`.
    bool PlaceOn(LaneContainer& container, int lane, float along, float startSpeed);
    // Stops following for good and leaves the car to physics as a dynamic
    // body, moving as it was (a wreck). PlaceOn or Patrol takes it back.
    void ReleaseToPhysics();
    bool released() const { return released_; }
    // Stands still for `seconds`, then drives on.
    void Halt(float seconds);
    bool halted() const;

    LaneRef lane() const { return {container_, lane_}; }
    LaneRef nextLane() const { return next_; }
    float along() const { return s_; }
    float speed() const { return speed_; }
    const Vec3& position() const { return position_; }
    const Vec3& forward() const { return forward_; }
    bool onLane() const { return container_ != nullptr; }
    bool insideJunction() const { return heldJunction_ >= 0; }
    bool waitingAtJunction() const { return waiting_; }
    // Seconds it has been standing, and whether a body (not a lane car or
    // an intersection) holds it up.
    float stillFor() const { return stillFor_; }
    bool blockedByBody() const { return blockedByBody_; }
    // It has let go of its intersection for being blocked: other cars treat
    // it as a body until it drives on.
    bool gaveWay() const { return gaveWay_; }
    // Times it left the lanes for being stuck, over its life.
    int timesGivenUp() const { return givenUp_; }

    // One drive step (FixedUpdate calls it with the fixed step).
    void Step(float dt);

    // Called by the network when the lane it drives goes away.
    void LaneLost();

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    friend class TrafficNetwork;
    void Relink();
    void Join(LaneContainer* c, int lane);
    void Leave();
    void ChooseNext();
    void ReleaseJunctions();
    float ExtendedLength() const { return exit_ + (next_ ? conn_.length : 0.f); }
    Vec3 PathPoint(float u, int& hint) const;
    float GapAhead(float& limit);
    float BodyGap(float& passage);
    float RoomBehind() const;
    void WhenStuck(float dt);
    void ApplyPose(bool teleport);

    TrafficNetwork* network_ = nullptr;
    Rigidbody* body_ = nullptr;
    LaneContainer* container_ = nullptr;
    int lane_ = -1;
    float s_ = 0.f;
    int hint_ = 0;
    int lookHint_ = 0;
    LaneRef next_;
    LaneConnector conn_;  // how it gets onto next_
    float exit_ = 0.f;    // where it leaves this lane (its end when there is no next)
    float turnFactor_ = 1.f;
    float speed_ = 0.f;
    int endJunction_ = -1;
    bool granted_ = false;
    bool waiting_ = false;
    int heldJunction_ = -1;
    int heldMovement_ = -1;
    float heldUntil_ = 0.f;  // distance on the current lane at which it is left
    Vec3 position_{0.f};
    Vec3 forward_{0.f, 0.f, -1.f};
    bool halted_ = false;
    double haltUntil_ = 0.0;  // game time the car drives on after a halt
    bool released_ = false;
    float stillFor_ = 0.f;
    bool blockedByBody_ = false;
    bool gaveWay_ = false;
    float backedOff_ = 0.f;
    float nextReroute_ = 0.f;
    bool passageBlocked_ = false;  // a body stands on its way through the intersection ahead  // stillFor_ at which a queued car picks another way
    int givenUp_ = 0;
    bool kinematicWhenOff_ = true;
    bool kinematicKnown_ = false;
    Ref<LaneContainer> parked_;  // the lane it left when switched off
    int parkedLane_ = -1;
};

}  // namespace platform
