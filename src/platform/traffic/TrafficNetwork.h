#pragma once
// Every enabled lane container of the current World, the intersections
// between their lanes, the followers driving them and the player they make
// way for. Links and intersections are worked out again lazily whenever a
// container comes or goes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/traffic/LaneContainer.h"

namespace platform {

class LaneFollower;
class Rigidbody;

// A body that traffic must not drive into: anything with a Rigidbody that is
// not a car driving the lanes (those keep their distance through the lanes
// and the intersections): the player's car, a wreck, a police car on a
// chase, a car that has given up its place.
struct TrafficObstacle {
    const Rigidbody* body = nullptr;
    Vec3 centre{0.f};
    Vec3 extents{0.f};  // half the world-space box
};

struct LaneHit {
    LaneContainer* container = nullptr;
    int lane = -1;
    int waypoint = -1;  // the lane's waypoint nearest to the query position
    float distance = 0.f;  // from the query position to the lane
    Vec3 point{0.f};       // nearest point on the lane
    float along = 0.f;     // distance of that point along the lane
};

class TrafficNetwork {
public:
    // The network of World::Current(): one of its services, so it outlives
    // every container and follower that joined it.
    static TrafficNetwork* Current();

    // The lane passing nearest to `position` within `maxDistance`; nothing
    // when no lane comes that close.
    std::optional<LaneHit> Closest(const Vec3& position, float maxDistance);

    // A random point on some lane whose horizontal distance from `centre`
    // lies in [minRadius, maxRadius]; points ahead of `facing` (when it is
    // not zero) are tried first. Nothing after `tries` misses.
    std::optional<LaneHit> RandomPointInRing(const Vec3& centre, float minRadius, float maxRadius,
                                             const Vec3& facing, int tries = 24);
    // No car on the lane within `clearance` metres of `along`.
    bool IsFree(const LaneRef& lane, float along, float clearance) const;

    // The player's car: spawning happens around it and traffic keeps clear of it.
    void SetPlayer(Transform* player) { player_ = Ref<Transform>(player); }
    Transform* Player() const { return player_.Get(); }
    float playerRadius = 2.2f;

    // The obstacles of this physics step, gathered once per step.
    const std::vector<TrafficObstacle>& Obstacles();
    // Bodies smaller than this (half their box across, metres) are driven
    // through; larger ones than the max are part of the scenery.
    float minObstacleHalfSize = 0.45f;
    float maxObstacleHalfSize = 8.f;

    int containerCount() const { return static_cast<int>(containers_.size()); }
    int laneCount();
    int junctionCount();
    int followerCount() const { return static_cast<int>(followers_.size()); }
    const std::vector<LaneFollower*>& followers() const { return followers_; }
    const std::vector<LaneContainer*>& containers() const { return containers_; }
    // The lane table (index: a lane's global index) and total driving length.
    const std::vector<LaneRef>& lanes();
    // Which intersection a lane ends in (-1: it ends nowhere).
    int JunctionAtEnd(const LaneRef& lane);
    // Links of a lane after auto-linking, and the way onto each.
    const std::vector<LaneRef>& Links(const LaneRef& lane);
    const std::vector<LaneConnector>& Connectors(const LaneRef& lane);

    // Brings links and intersections up to date if something changed.
    void EnsureBuilt() {
        if (dirty_) Build();
    }

    // Intersection reservations (followers use these). Each way through an
    // intersection (a lane and the link it takes) is a movement; a car may
    // drive in when its movement crosses none of those inside and none of
    // the cars that queued before it. Cars from one lane never block each
    // other: they keep their distance as on the lane.
    bool RequestJunction(int junction, LaneFollower* car, int movement);
    void LeaveJunction(int junction, int movement);
    void CancelJunctionRequest(int junction, LaneFollower* car);
    int JunctionOccupants(int junction) const;
    // Where the lanes through an intersection meet.
    Vec3 JunctionCentre(int junction);
    bool MovementsConflict(int junction, int a, int b) const;

    // Membership (called by the components themselves).
    void Add(LaneContainer* c);
    void Remove(LaneContainer* c);
    void Changed(LaneContainer* c);
    void Add(LaneFollower* f);
    void Remove(LaneFollower* f);

private:
    static constexpr int kQueue = 16;
    struct Waiting {
        LaneFollower* car = nullptr;
        int movement = -1;
    };
    struct Junction {
        Vec3 centre{0.f};
        int occupants = 0;
        int movements = 0;
        std::vector<uint16_t> inside;    // cars inside, by movement
        std::vector<uint8_t> conflicts;  // movements x movements
        int queued = 0;
        std::array<Waiting, kQueue> queue{};
    };
    void Build();
    void BuildMovements();
    void DropFollowersOn(LaneContainer* c, int fromLane);

    std::vector<LaneContainer*> containers_;
    std::vector<LaneFollower*> followers_;
    std::vector<LaneRef> lanes_;
    std::vector<float> cumulative_;  // lane lengths summed, for uniform sampling
    std::vector<Junction> junctions_;
    std::vector<int> scratch_;
    std::vector<TrafficObstacle> obstacles_;
    long obstacleStep_ = -1;
    Ref<Transform> player_;
    bool dirty_ = true;
};

}  // namespace platform
