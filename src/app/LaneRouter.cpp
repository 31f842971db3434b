/*
 * Numbers the traffic network's lanes, finds the cheapest ways between them with Dijkstra's
 * algorithm and writes a way into a Track as points to drive. Sync comes first, because the links,
 * neighbours, costs and predecessors are arrays over its lane numbers. Search then fills the costs
 * and predecessors for one start spot, and CostTo and PathTo read them until the next Search.
 * AppendDrive turns the lane list into road: along a lane, through a connector's curve, or over to
 * the lane beside.
 */
#include "LaneRouter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Track.h"
#include "platform/traffic/TrafficNetwork.h"

using namespace platform;

namespace app {
namespace {

// Drops the height and scales to length 1. A vector with no horizontal part gives zero instead of
// a division by zero, and a dot product with it is then 0.
Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

// Lanes further apart than this are not one road's two lanes.
constexpr float kBesideMax = 4.5f;
// What changing lanes costs, in metres of driving, and the way it takes.
constexpr float kChangeCost = 25.f;
constexpr float kChangeLength = 30.f;
// The shortest stretch a change of lane is squeezed into.
constexpr float kChangeShortest = 15.f;

// Right of a horizontal direction, seen from above.
Vec3 RightOf(const Vec3& f) { return {-f.z, 0.f, f.x}; }

}  // namespace

// Lane numbers hold until the table is rebuilt here, so paths and indices from before a rebuild
// must not be used after it. The early return makes it cheap to call before every plan.
void LaneRouter::Sync(TrafficNetwork& network) {
    const std::vector<LaneRef>& lanes = network.lanes();
    if (network_ == &network && lanes.size() == lanes_.size() &&
        (lanes.empty() || (lanes.front() == lanes_.front() && lanes.back() == lanes_.back())))
        return;
    network_ = &network;
    lanes_ = lanes;
    const size_t n = lanes_.size();
    std::unordered_map<const LaneContainer*, std::vector<int>> index;
    for (size_t i = 0; i < n; ++i) {
        auto& slots = index[lanes_[i].container];
        const auto lane = static_cast<size_t>(lanes_[i].lane);
        // A container's lanes need not all be in the network's table; the gaps stay -1, which
        // IndexOf passes on as not found.
        if (slots.size() <= lane) slots.resize(lane + 1, -1);
        slots[lane] = static_cast<int>(i);
    }
    index_.clear();
    for (auto& [container, slots] : index) index_.push_back({container, std::move(slots)});
    straightNext_.assign(n, -1);
    straightPrev_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const auto& connectors = network.Connectors(lanes_[i]);
        const auto& links = network.Links(lanes_[i]);
        // A connector counts as straight only under a bend of 0.15, the same limit below which
        // TurnCost charges nothing. The straightest one wins, and a lane with turns alone keeps
        // -1.
        float best = 0.15f;
        for (size_t k = 0; k < links.size() && k < connectors.size(); ++k)
            if (connectors[k].bend < best) {
                best = connectors[k].bend;
                straightNext_[i] = IndexOf(links[k]);
            }
    }
    // The reverse of the table above. When two lanes run straight into the same one, the higher
    // index is kept.
    for (size_t i = 0; i < n; ++i)
        if (straightNext_[i] >= 0) straightPrev_[static_cast<size_t>(straightNext_[i])] = static_cast<int>(i);
    beside_.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const LaneRef& a = lanes_[i];
        // Lanes are compared at this one's middle. The one beside must lie 2 to 4.5 m away, point
        // within about 8 degrees of the same way and be as long to within 1 m. The lengths matter
        // because a change of lane carries the distance along over from one lane to the other
        // unchanged.
        const float length = a.container->Length(a.lane);
        const Vec3 mid = a.container->PointAt(a.lane, length * 0.5f);
        const Vec3 dir = LaneDirection({a, length * 0.5f});
        for (size_t j = 0; j < n; ++j) {
            const LaneRef& b = lanes_[j];
            if (j == i || b.container != a.container) continue;
            float off = 0.f;
            const float along = b.container->Project(b.lane, mid, &off);
            if (off < 2.f || off > kBesideMax || glm::dot(LaneDirection({b, along}), dir) < 0.99f) continue;
            if (std::abs(b.container->Length(b.lane) - length) > 1.f) continue;
            beside_[i] = static_cast<int>(j);
        }
    }
    // Lane starts less than 6 m from a point already kept count as the same crossing, so the first
    // start found there stands for its middle.
    junctions_.clear();
    for (const LaneRef& ref : lanes_) {
        const Vec3 start = ref.container->PointAt(ref.lane, 0.f);
        bool known = false;
        for (const Vec3& j : junctions_) known = known || glm::distance(j, start) < 6.f;
        if (!known) junctions_.push_back(start);
    }
    dist_.assign(n, 0.f);
    prev_.assign(n, -1);
    heap_.reserve(n * 8);
}

// A negative or too high lane number and an unknown container both give -1, so callers must check
// before using the result as an index.
int LaneRouter::IndexOf(const LaneRef& lane) const {
    for (const auto& entry : index_)
        if (entry.container == lane.container)
            return lane.lane >= 0 && lane.lane < static_cast<int>(entry.slots.size())
                       ? entry.slots[static_cast<size_t>(lane.lane)]
                       : -1;
    return -1;
}

Vec3 LaneRouter::LaneDirection(const LaneSpot& spot) {
    return Flat(spot.lane.container->DirectionAt(spot.lane.lane, spot.along));
}

Vec3 LaneRouter::LanePoint(const LaneSpot& spot) { return spot.lane.container->PointAt(spot.lane.lane, spot.along); }

// The distance limit applies to the offset alone, not to the score. With a zero `facing` each lane
// gets the same 7.5 added, which leaves the nearest to win.
std::optional<LaneSpot> LaneRouter::Nearest(const Vec3& p, const Vec3& facing, float maxDistance) const {
    const Vec3 f = Flat(facing);
    std::optional<LaneSpot> best;
    float bestScore = 1e30f;
    for (const LaneRef& ref : lanes_) {
        float off = 0.f;
        const float along = ref.container->Project(ref.lane, p, &off);
        if (off > maxDistance) continue;
        const LaneSpot spot{ref, along};
        // A lane pointing the other way is as bad as one 15 m further off.
        const float score = off + 7.5f * (1.f - glm::dot(f, LaneDirection(spot)));
        if (score < bestScore) {
            bestScore = score;
            best = spot;
        }
    }
    return best;
}

// Adds to `out` without clearing it, so spots around several points can be gathered in one list.
void LaneRouter::SpotsNear(const Vec3& p, float maxDistance, std::vector<LaneSpot>& out) const {
    for (const LaneRef& ref : lanes_) {
        float off = 0.f;
        const float along = ref.container->Project(ref.lane, p, &off);
        if (off <= maxDistance) out.push_back({ref, along});
    }
}

bool LaneRouter::EndsBlocked(int i) const {
    if (blocked_.empty() || !network_) return false;
    const int j = network_->JunctionAtEnd(lanes_[static_cast<size_t>(i)]);
    return std::find(blocked_.begin(), blocked_.end(), j) != blocked_.end();
}

// Heights are left out, so a point on a bridge above a crossing counts as in it.
bool LaneRouter::InJunction(const Vec3& p, float radius) const {
    for (const Vec3& j : junctions_) {
        const float dx = p.x - j.x, dz = p.z - j.z;
        if (dx * dx + dz * dz < radius * radius) return true;
    }
    return false;
}

LaneSpot LaneRouter::AwayFromEnds(LaneSpot spot, float margin) const {
    const float length = spot.lane.container->Length(spot.lane.lane);
    // With a margin of 10 m on a 100 m lane, a spot at 95 m moves on by 100 - 95 + 10 = 15 m,
    // which is 10 m into the next lane when the road goes straight on.
    if (spot.along > length - margin) spot = Ahead(spot, length - spot.along + margin);
    // On a lane shorter than twice the margin the lower bound is its middle: 6 m on a 12 m lane
    // with a margin of 10.
    spot.along = std::clamp(spot.along, std::min(margin, 0.5f * spot.lane.container->Length(spot.lane.lane)),
                            spot.lane.container->Length(spot.lane.lane));
    return spot;
}

// From 80 m on a 100 m lane, 50 m ahead uses up 20 m here and ends 30 m into the straight next
// lane. Stepping from one lane's end to the next one's start counts no metres. The guard ends the
// walk after 64 lanes, and `done` then holds less than was asked for.
LaneSpot LaneRouter::Ahead(LaneSpot spot, float metres, float* done) const {
    float got = 0.f;
    for (int guard = 0; guard < 64; ++guard) {
        const float length = spot.lane.container->Length(spot.lane.lane);
        if (spot.along + (metres - got) <= length) {
            spot.along += metres - got;
            got = metres;
            break;
        }
        const int i = IndexOf(spot.lane);
        const int next = i >= 0 ? straightNext_[static_cast<size_t>(i)] : -1;
        got += length - spot.along;
        if (next < 0) {
            spot.along = length;
            break;
        }
        spot = {lanes_[static_cast<size_t>(next)], 0.f};
    }
    if (done) *done = got;
    return spot;
}

// The mirror of Ahead: each step back enters the lane before at its far end, and the walk stops at
// 0 where no lane leads straight in.
LaneSpot LaneRouter::Behind(LaneSpot spot, float metres, float* done) const {
    float got = 0.f;
    for (int guard = 0; guard < 64; ++guard) {
        if (spot.along >= metres - got) {
            spot.along -= metres - got;
            got = metres;
            break;
        }
        const int i = IndexOf(spot.lane);
        const int before = i >= 0 ? straightPrev_[static_cast<size_t>(i)] : -1;
        got += spot.along;
        if (before < 0) {
            spot.along = 0.f;
            break;
        }
        const LaneRef& b = lanes_[static_cast<size_t>(before)];
        spot = {b, b.container->Length(b.lane)};
    }
    if (done) *done = got;
    return spot;
}

// The cost in metres grows with the bend: 1.5 costs 18 to the right and 52.5 to the left. Above
// 1.6 it is a flat 120 whichever side, and below 0.15 nothing.
float LaneRouter::TurnCost(int from, int link) const {
    const LaneRef& a = lanes_[static_cast<size_t>(from)];
    const LaneConnector& c = network_->Connectors(a)[static_cast<size_t>(link)];
    if (c.bend < 0.15f) return 0.f;
    const LaneRef& b = network_->Links(a)[static_cast<size_t>(link)];
    const Vec3 out = LaneDirection({a, a.container->Length(a.lane)});
    const Vec3 in = LaneDirection({b, 0.f});
    // The side is told by the direction of the lane entered, set against the right of the one
    // left.
    const bool right = glm::dot(in, RightOf(out)) > 0.f;
    // Turning back happens only at dead ends; a left turn crosses the oncoming lane.
    if (c.bend > 1.6f) return 120.f;
    return c.bend * (right ? 12.f : 35.f);
}

// A lane's cost is counted to its start, so the search begins at minus the distance already
// driven. From 40 m along, leaving by a straight connector at 90 m that is 12 m long and enters at
// 5 m, the next lane costs -40 + 90 + 12 - 5 = 57. A spot 30 m along it then comes to 87, which is
// the 50 + 12 + 25 m really driven.
void LaneRouter::Search(const LaneSpot& from) {
    from_ = from;
    start_ = IndexOf(from.lane);
    std::fill(dist_.begin(), dist_.end(), 1e30f);
    std::fill(prev_.begin(), prev_.end(), -1);
    heap_.clear();
    // All costs are already reset here, so an unknown start leaves nothing of the search before to
    // be read.
    if (!network_ || start_ < 0) return;
    auto relax = [this](int u, float base) {
        // A lane that ends in a blocked crossing still gets a cost and can be the goal; it just
        // leads nowhere through its end.
        if (u != start_ && EndsBlocked(u)) return;
        const auto& links = network_->Links(lanes_[static_cast<size_t>(u)]);
        const auto& connectors = network_->Connectors(lanes_[static_cast<size_t>(u)]);
        for (size_t k = 0; k < links.size() && k < connectors.size(); ++k) {
            const int v = IndexOf(links[k]);
            if (v < 0) continue;
            // Costs run to the start of each lane.
            const float c = base + connectors[k].exit + connectors[k].length + TurnCost(u, static_cast<int>(k)) -
                            connectors[k].entry;
            if (c < dist_[static_cast<size_t>(v)]) {
                dist_[static_cast<size_t>(v)] = c;
                prev_[static_cast<size_t>(v)] = u;
                heap_.push_back({c, v});
                std::push_heap(heap_.begin(), heap_.end());
            }
        }
    };
    // From the start lane's links, so that a spot behind us on the same
    // lane is reached the long way round.
    relax(start_, -from.along);
    // Remembered for CostTo, which has to tell a direct change off the start lane from other ways
    // to the same lane.
    changeFromStart_ = beside_[static_cast<size_t>(start_)];
    if (changeFromStart_ >= 0) {
        const float c = -from.along + kChangeCost;
        dist_[static_cast<size_t>(changeFromStart_)] = c;
        prev_[static_cast<size_t>(changeFromStart_)] = start_;
        heap_.push_back({c, changeFromStart_});
        std::push_heap(heap_.begin(), heap_.end());
    }
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end());
        const Node n = heap_.back();
        heap_.pop_back();
        // A lane is pushed again whenever a cheaper way to it turns up, and its older, dearer
        // entries are dropped here.
        if (n.cost > dist_[static_cast<size_t>(n.lane)]) continue;
        relax(n.lane, n.cost);
        // Over to the lane beside, but not straight back: two changes would
        // come out level with where they began, for nothing.
        const int b = beside_[static_cast<size_t>(n.lane)];
        if (b >= 0 && prev_[static_cast<size_t>(n.lane)] != b && n.cost + kChangeCost < dist_[static_cast<size_t>(b)]) {
            dist_[static_cast<size_t>(b)] = n.cost + kChangeCost;
            prev_[static_cast<size_t>(b)] = n.lane;
            heap_.push_back({n.cost + kChangeCost, b});
            std::push_heap(heap_.begin(), heap_.end());
        }
    }
}

// On the start lane, a spot ahead is plain distance: from 40 to 70 m is 30. One behind falls
// through to the cost of coming round a loop. After a change from 40 m, a spot at 60 m beside
// costs -40 + 25 + 60 = 45, while one at 50 m is refused because it lies less than 15 m on.
float LaneRouter::CostTo(const LaneSpot& to) const {
    const int goal = IndexOf(to.lane);
    if (start_ < 0 || goal < 0) return 1e30f;
    if (goal == start_ && to.along >= from_.along) return to.along - from_.along;
    // Over to the lane beside takes some road: not to a spot level with us.
    if (goal == changeFromStart_ && prev_[static_cast<size_t>(goal)] == start_ &&
        to.along < from_.along + kChangeShortest)
        return 1e30f;
    const float d = dist_[static_cast<size_t>(goal)];
    return d >= 1e29f ? 1e30f : d + to.along;
}

bool LaneRouter::PathTo(const LaneSpot& to, std::vector<int>& lanes) const {
    lanes.clear();
    const int goal = IndexOf(to.lane);
    if (start_ < 0 || goal < 0) return false;
    if (goal == start_ && to.along >= from_.along) {
        lanes.push_back(start_);
        return true;
    }
    if (CostTo(to) >= 1e29f) return false;
    // A spot on the start lane behind us comes round a loop: its chain ends at the start too.
    lanes.push_back(goal);
    // Takes one step back before comparing with the start, so a goal on the start lane itself is
    // followed round its loop. The length check ends a chain that would run in circles.
    for (int v = prev_[static_cast<size_t>(goal)]; v != start_; v = prev_[static_cast<size_t>(v)]) {
        if (v < 0 || lanes.size() > lanes_.size()) return false;
        lanes.push_back(v);
    }
    lanes.push_back(start_);
    std::reverse(lanes.begin(), lanes.end());
    return true;
}

bool LaneRouter::Route(const LaneSpot& from, const LaneSpot& to, std::vector<int>& lanes) {
    Search(from);
    return PathTo(to, lanes);
}

// Lays a point every 8 m and one at the very end: from 5 to 25 m gives 5, 13, 21 and 25. With `b`
// before `a` it adds nothing, so the track never doubles back along a lane.
void LaneRouter::AppendLane(Track& track, const LaneRef& lane, float a, float b, float speedCap) const {
    if (b < a) return;
    const LaneContainer& c = *lane.container;
    track.Add(c.PointAt(lane.lane, a), speedCap);
    for (float s = a + 8.f; s < b; s += 8.f) track.Add(c.PointAt(lane.lane, s), speedCap);
    track.Add(c.PointAt(lane.lane, b), speedCap);
}

void LaneRouter::AppendDrive(Track& track, const LaneSpot& from, const std::vector<int>& lanes, const LaneSpot& to,
                             float speedCap) const {
    if (lanes.empty()) return;
    // How far along the current lane the drive has got; each link or change sets it for the lane
    // that follows.
    float along = from.along;
    for (size_t i = 0; i + 1 < lanes.size(); ++i) {
        const LaneRef& a = lanes_[static_cast<size_t>(lanes[i])];
        const LaneRef& b = lanes_[static_cast<size_t>(lanes[i + 1])];
        if (beside_[static_cast<size_t>(lanes[i])] == lanes[i + 1]) {
            // Over to the lane beside in one smooth move.
            const float room = (i + 2 == lanes.size() ? to.along : b.container->Length(b.lane)) - along;
            // The change follows a 3 m run-up and takes 11 to 30 m. With 60 m of room it takes 30;
            // with 20 m it takes 16 and ends 1 m short. At the 15 m that CostTo asks for, 3 + 11 =
            // 14 still fits.
            const float change = std::clamp(room - 4.f, kChangeShortest - 4.f, kChangeLength);
            AppendLane(track, a, along, along + 3.f, speedCap);
            const Vec3 over = b.container->PointAt(b.lane, along + 3.f + change);
            track.CurveTo(LaneDirection({a, along + 3.f}), over, LaneDirection({b, along + 3.f + change}), speedCap);
            along += 3.f + change;
            continue;
        }
        const auto& links = network_->Links(a);
        const auto& connectors = network_->Connectors(a);
        size_t k = 0;
        while (k < links.size() && !(links[k] == b)) ++k;
        // The two lanes are not linked, so the track ends with what has been laid so far.
        if (k >= links.size() || k >= connectors.size()) return;
        const LaneConnector& c = connectors[k];
        // When the drive is already past the connector's exit, it joins the curve from where it is
        // instead of going back.
        AppendLane(track, a, along, std::max(along, c.exit), speedCap);
        // Points on the curve are 2 m apart, against 8 m on a lane, to keep its shape.
        for (float s = 2.f; s < c.length; s += 2.f) track.Add(c.PointAt(s), speedCap);
        along = c.entry;
    }
    AppendLane(track, lanes_[static_cast<size_t>(lanes.back())], along, to.along, speedCap);
}

}  // namespace app
