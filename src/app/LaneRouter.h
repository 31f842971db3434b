#pragma once
// Ways through the traffic lanes for the driver bot: the lane nearest to a
// car that points its way, the shortest way from one lane spot to another
// (turns cost a little, left turns across traffic more), and the drive along
// such a way written into a Track, taking the same curves through the
// intersections as traffic does. Searches reuse their storage, so after the
// first one they allocate nothing.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/traffic/LaneContainer.h"

namespace platform {
class TrafficNetwork;
}

namespace app {

class Track;

struct LaneSpot {
    platform::LaneRef lane;
    float along = 0.f;
    explicit operator bool() const { return static_cast<bool>(lane); }
};

class LaneRouter {
public:
    // Picks up the network's lane table (again, when it has changed).
    void Sync(platform::TrafficNetwork& network);
    int laneCount() const { return static_cast<int>(lanes_.size()); }
    const platform::LaneRef& lane(int i) const { return lanes_[static_cast<size_t>(i)]; }
    int IndexOf(const platform::LaneRef& lane) const;

    // The lane within `maxDistance` of `p` that best suits a car heading
    // along `facing` (zero: any heading).
    std::optional<LaneSpot> Nearest(const platform::Vec3& p, const platform::Vec3& facing, float maxDistance) const;
    // Every spot within `maxDistance` of `p` (one per lane that passes that
    // close), nearest first is not promised.
    void SpotsNear(const platform::Vec3& p, float maxDistance, std::vector<LaneSpot>& out) const;

    // The lane a car goes straight on to from the end of lane `i` (-1: none),
    // and the one it comes from going straight on into it.
    int StraightNext(int i) const { return straightNext_[static_cast<size_t>(i)]; }
    int StraightPrev(int i) const { return straightPrev_[static_cast<size_t>(i)]; }
    // The lane beside lane `i` going the same way (a road with two lanes
    // each way), which a car may change to anywhere along it; -1: none.
    int Beside(int i) const { return beside_[static_cast<size_t>(i)]; }
    // `metres` along the lanes from `spot`, going straight on; stops where
    // the straight road ends. `done` gets how far it got.
    LaneSpot Ahead(LaneSpot spot, float metres, float* done = nullptr) const;
    LaneSpot Behind(LaneSpot spot, float metres, float* done = nullptr) const;

    // Keeps searches out of these intersections (jams); the one at the end
    // of the start lane stays open, there being no other way off it.
    void Block(const std::vector<int>& junctions) { blocked_ = junctions; }
    // Lane `i` ends in a blocked intersection.
    bool EndsBlocked(int i) const;

    // Works out the shortest ways from `from` to every lane; CostTo and
    // PathTo then read them.
    void Search(const LaneSpot& from);
    // Metres to `to` by the last search, turns included (a huge number when
    // it cannot be reached).
    float CostTo(const LaneSpot& to) const;
    // The lanes (by index, the start's first, `to`'s last) of the way the
    // last search found; false when there is none.
    bool PathTo(const LaneSpot& to, std::vector<int>& lanes) const;
    // Search, then PathTo.
    bool Route(const LaneSpot& from, const LaneSpot& to, std::vector<int>& lanes);
    // Appends to `track` the drive along `lanes` from `from` to `to`, no
    // faster than `speedCap` (m/s).
    void AppendDrive(Track& track, const LaneSpot& from, const std::vector<int>& lanes, const LaneSpot& to,
                     float speedCap) const;

    // `p` is within `radius` of the middle of an intersection.
    bool InJunction(const platform::Vec3& p, float radius) const;
    // A spot at least `margin` metres from either end of its lane (the ends
    // lie in intersections), moving on along the road when it is too near
    // the far end.
    LaneSpot AwayFromEnds(LaneSpot spot, float margin) const;

    static platform::Vec3 LaneDirection(const LaneSpot& spot);
    static platform::Vec3 LanePoint(const LaneSpot& spot);

private:
    struct Node {
        float cost;
        int lane;
        bool operator<(const Node& o) const { return cost > o.cost; }  // a min-heap through std::push_heap
    };
    float TurnCost(int from, int link) const;
    void AppendLane(Track& track, const platform::LaneRef& lane, float a, float b, float speedCap) const;

    struct ContainerLanes {
        const platform::LaneContainer* container;
        std::vector<int> slots;  // lane number -> index in lanes_ (-1: not a usable lane)
    };

    platform::TrafficNetwork* network_ = nullptr;
    LaneSpot from_;
    int start_ = -1;
    int changeFromStart_ = -1;
    std::vector<int> blocked_;
    std::vector<platform::LaneRef> lanes_;
    std::vector<ContainerLanes> index_;
    std::vector<int> straightNext_, straightPrev_, beside_;
    std::vector<platform::Vec3> junctions_;  // where lanes start, one point a crossing
    std::vector<float> dist_;
    std::vector<int> prev_;
    std::vector<Node> heap_;
};

}  // namespace app
