#pragma once
// A group of traffic lanes: waypoint polylines that cars drive from the first
// point to the last. A two-way road is two lanes running opposite ways. At the
// end of a lane the car takes one of its links; lanes whose ends are linked
// together make one intersection, which the network works out by itself.
//
//   { "type": "LaneContainer", "lanes": [
//       { "points": [[0,0,0], [0,0,-80]], "speed": 12,
//         "next": [ { "lane": 1 }, { "container": "../Avenue", "lane": 0 } ] } ] }
//
// Points are in the container's local space. A link without a container
// points into this container.
#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class LaneContainer;
class LaneFollower;
class TrafficNetwork;

struct LaneLink {
    Ref<LaneContainer> container;
    int lane = 0;
    void Reflect(FieldVisitor& v);
};

struct Lane {
    std::vector<Vec3> points;
    // Metres per second.
    float speed = 12.f;
    std::vector<LaneLink> next;
    void Reflect(FieldVisitor& v);
};

// A lane in the network, as the network and the followers see it.
struct LaneRef {
    LaneContainer* container = nullptr;
    int lane = -1;
    explicit operator bool() const { return container != nullptr; }
    bool operator==(const LaneRef&) const = default;
};

// The way from one lane onto a linked one: the car leaves its lane at `exit`
// metres, drives the curve and joins the next lane at `entry` metres, so
// turns are rounded even where lanes run on into the middle of a crossing.
struct LaneConnector {
    float exit = 0.f;
    float entry = 0.f;
    Vec3 c0{0.f}, c1{0.f}, c2{0.f}, c3{0.f};  // cubic curve
    float length = 0.f;
    float bend = 0.f;  // 0 straight on, 1 a right angle, 2 turning back
    int movement = -1;  // its way through the intersection, numbered within it
    Vec3 PointAt(float distance) const;
};

class LaneContainer : public Behaviour {
    TARMAQ_COMPONENT(LaneContainer)
public:
    std::vector<Lane> lanes;
    // Lanes without authored links take every lane that starts within this
    // distance of their end (0: off). Generated cities use it.
    float autoLinkRadius = 0.f;
    // Radius of the turns that leave this container's lanes.
    float turnRadius = 6.f;
    // Lane ends closer than this to another lane's end meet at the same
    // intersection, linked or not, so crossing traffic takes turns there.
    float junctionRadius = 8.f;

    // Authoring from code (city generator): a lane in local space; returns its index.
    int AddLane(std::vector<Vec3> points, float speed);
    void AddLink(int fromLane, LaneContainer* to, int toLane);
    // A two-way road along a centre line: the lane on the right of the
    // direction of travel, then the one coming back. Returns the first index.
    int AddTwoWayRoad(const std::vector<Vec3>& centre, float halfSpacing, float speed);

    int laneCount() const { return static_cast<int>(lanes.size()); }
    // World-space view of a lane (valid lanes have at least two points).
    int pointCount(int lane) const;
    const Vec3& WorldPoint(int lane, int index) const;
    float Length(int lane) const;
    float Speed(int lane) const { return lanes[static_cast<size_t>(lane)].speed; }
    bool Valid(int lane) const;
    // A point at `distance` metres along the lane (clamped to its ends).
    Vec3 PointAt(int lane, float distance) const;
    Vec3 DirectionAt(int lane, float distance) const;
    // Distance along the lane of the point on it nearest to `p`, and how far off that is.
    float Project(int lane, const Vec3& p, float* offDistance = nullptr) const;
    // The lane (of this container) that passes nearest to `p`; -1 when it has none.
    int NearestLane(const Vec3& p) const;
    // The followers currently registered on a lane.
    const std::vector<LaneFollower*>& Cars(int lane) const { return runtime_[static_cast<size_t>(lane)].cars; }

    // After moving the container or changing `lanes` from code.
    void Rebuild();

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TrafficNetwork;
    friend class LaneFollower;

    struct Runtime {
        std::vector<Vec3> world;
        std::vector<float> at;  // distance along the lane at each point
        float length = 0.f;
        Vec3 lo{0.f}, hi{0.f};  // bounds of the points
        std::vector<LaneRef> links;
        std::vector<LaneConnector> connectors;  // one per link
        float stopAt = 0.f;  // where cars wait for the intersection
        int endJunction = -1;
        int global = -1;  // index in the network's lane table
        std::vector<LaneFollower*> cars;
        bool valid = false;
        bool reported = false;
    };
    Runtime& runtime(int lane) { return runtime_[static_cast<size_t>(lane)]; }
    const Runtime& runtime(int lane) const { return runtime_[static_cast<size_t>(lane)]; }
    // Segment index holding `distance`, searched from `hint` onwards.
    int SegmentAt(int lane, float distance, int hint) const;
    void BuildGeometry();

    std::vector<Runtime> runtime_;
    TrafficNetwork* network_ = nullptr;
};

}  // namespace platform
