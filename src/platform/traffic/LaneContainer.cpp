/*
 * Turns authored local-space waypoints into world-space polylines with running distances, and
 * answers distance and nearest-point queries on them. The queries read runtime_, which
 * BuildGeometry fills from lanes, so edits made directly to lanes show up only after Rebuild.
 * While enabled, the container is registered with the current network and reports changes to it.
 * Lane indices tie lanes and runtime_ together.
 */
#include "platform/traffic/LaneContainer.h"

#include <limits>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/traffic/TrafficNetwork.h"

namespace platform {

void LaneLink::Reflect(FieldVisitor& v) {
    v.Field("container", container);
    v.Field("lane", lane);
}

void Lane::Reflect(FieldVisitor& v) {
    v.Field("points", points);
    v.Field("speed", speed);
    v.Field("next", next);
}

void LaneContainer::Reflect(FieldVisitor& v) {
    v.Field("lanes", lanes);
    v.Field("autoLinkRadius", autoLinkRadius);
    v.Field("turnRadius", turnRadius);
    v.Field("junctionRadius", junctionRadius);
}

// Cubic Bezier from c0 to c3. The parameter is simply distance over length, so equal distances are
// not exactly equal steps along the curve. A zero-length connector yields its end, c3.
Vec3 LaneConnector::PointAt(float distance) const {
    const float t = length > 0.f ? glm::clamp(distance / length, 0.f, 1.f) : 1.f;
    const float u = 1.f - t;
    return c0 * (u * u * u) + c1 * (3.f * u * u * t) + c2 * (3.f * u * t * t) + c3 * (t * t * t);
}

int LaneContainer::AddLane(std::vector<Vec3> points, float speed) {
    lanes.push_back(Lane{std::move(points), speed, {}});
    Rebuild();
    return laneCount() - 1;
}

// A link to this container is stored with a null reference, the same form as authored links
// without a container. Points are unchanged, so only the network is told and no geometry is
// rebuilt.
void LaneContainer::AddLink(int fromLane, LaneContainer* to, int toLane) {
    if (fromLane < 0 || fromLane >= laneCount()) return;
    lanes[static_cast<size_t>(fromLane)].next.push_back(LaneLink{Ref<LaneContainer>(to == this ? nullptr : to), toLane});
    if (network_) network_->Changed(this);
}

// With centre (0,0,0) to (0,0,-80) and halfSpacing 2, side is (1,0,0): the first lane runs at x =
// 2 towards z = -80, the second at x = -2 from z = -80 back to 0.
int LaneContainer::AddTwoWayRoad(const std::vector<Vec3>& centre, float halfSpacing, float speed) {
    const size_t n = centre.size();
    std::vector<Vec3> right(n), left(n);
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point spans both neighbours, which averages the bend; the first and
        // last points use their single neighbour.
        const Vec3 a = centre[i > 0 ? i - 1 : i];
        const Vec3 b = centre[i + 1 < n ? i + 1 : i];
        Vec3 d = b - a;
        // Flattened so the lanes are offset sideways only and keep the centre line's height.
        d.y = 0.f;
        const float len = glm::length(d);
        const Vec3 side = len > 1e-6f ? Vec3(-d.z, 0.f, d.x) / len : Vec3(1, 0, 0);  // right of travel
        right[i] = centre[i] + side * halfSpacing;
        left[n - 1 - i] = centre[i] - side * halfSpacing;
    }
    lanes.push_back(Lane{std::move(right), speed, {}});
    lanes.push_back(Lane{std::move(left), speed, {}});
    Rebuild();
    return laneCount() - 2;
}

int LaneContainer::pointCount(int lane) const { return static_cast<int>(runtime(lane).world.size()); }
const Vec3& LaneContainer::WorldPoint(int lane, int index) const {
    return runtime(lane).world[static_cast<size_t>(index)];
}
float LaneContainer::Length(int lane) const { return runtime(lane).length; }
bool LaneContainer::Valid(int lane) const {
    return lane >= 0 && lane < static_cast<int>(runtime_.size()) && runtime(lane).valid;
}

// Needs at least two points, so callers check validity first. With at = {0, 10, 25}, distance 12
// gives segment 1, exactly 10 stays in segment 0, and 40 gives the last segment.
int LaneContainer::SegmentAt(int lane, float distance, int hint) const {
    const Runtime& r = runtime(lane);
    const int last = static_cast<int>(r.world.size()) - 2;
    int i = hint < 0 ? 0 : (hint > last ? last : hint);
    // The search only moves forward, so a distance before the hinted segment restarts it from the
    // beginning.
    if (distance < r.at[static_cast<size_t>(i)]) i = 0;
    while (i < last && distance > r.at[static_cast<size_t>(i) + 1]) ++i;
    return i;
}

Vec3 LaneContainer::PointAt(int lane, float distance) const {
    const Runtime& r = runtime(lane);
    if (!r.valid) return r.world.empty() ? transform().position() : r.world.front();
    const int i = SegmentAt(lane, distance, 0);
    const float a = r.at[static_cast<size_t>(i)], b = r.at[static_cast<size_t>(i) + 1];
    // Repeated waypoints make a zero-length segment, which would otherwise divide by zero.
    const float t = b > a ? glm::clamp((distance - a) / (b - a), 0.f, 1.f) : 0.f;
    return glm::mix(r.world[static_cast<size_t>(i)], r.world[static_cast<size_t>(i) + 1], t);
}

Vec3 LaneContainer::DirectionAt(int lane, float distance) const {
    const Runtime& r = runtime(lane);
    if (!r.valid) return kForward;
    const size_t i = static_cast<size_t>(SegmentAt(lane, distance, 0));
    const Vec3 d = r.world[i + 1] - r.world[i];
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : kForward;
}

// Tests every segment and keeps the earliest on a tie. A lane with fewer than two points returns
// 0, with the largest float as its off distance.
float LaneContainer::Project(int lane, const Vec3& p, float* offDistance) const {
    const Runtime& r = runtime(lane);
    float best = std::numeric_limits<float>::max(), along = 0.f;
    for (size_t i = 0; i + 1 < r.world.size(); ++i) {
        const Vec3 a = r.world[i], ab = r.world[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        const Vec3 q = a + ab * t;
        const float d2 = glm::dot(p - q, p - q);
        if (d2 < best) {
            best = d2;
            along = r.at[i] + t * (r.at[i + 1] - r.at[i]);
        }
    }
    if (offDistance) *offDistance = best == std::numeric_limits<float>::max() ? best : std::sqrt(best);
    return along;
}

int LaneContainer::NearestLane(const Vec3& p) const {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (int i = 0; i < laneCount(); ++i) {
        // Also skips lanes added to the list but not yet built, since Valid checks against
        // runtime_.
        if (!Valid(i)) continue;
        float d;
        Project(i, p, &d);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void LaneContainer::BuildGeometry() {
    runtime_.resize(lanes.size());  // keeps the cars registered on surviving lanes
    const Mat4& m = transform().localToWorld();
    for (size_t l = 0; l < lanes.size(); ++l) {
        Runtime& r = runtime_[l];
        const auto& pts = lanes[l].points;
        r.world.resize(pts.size());
        r.at.resize(pts.size());
        float total = 0.f;
        for (size_t i = 0; i < pts.size(); ++i) {
            r.world[i] = Vec3(m * Vec4(pts[i], 1.f));
            if (i > 0) total += glm::distance(r.world[i], r.world[i - 1]);
            r.at[i] = total;
        }
        r.length = total;
        // Bounds start from a real point; starting from the origin would stretch them to include
        // it.
        r.lo = r.hi = r.world.empty() ? Vec3(0.f) : r.world.front();
        for (const Vec3& w : r.world) {
            r.lo = glm::min(r.lo, w);
            r.hi = glm::max(r.hi, w);
        }
        // Room for as many cars as fit bumper to bumper, so joining a lane
        // never allocates while the city runs.
        r.cars.reserve(static_cast<size_t>(total / 4.f) + 4);
        // Two points in the same place fail too, because the lane has no length to drive.
        r.valid = pts.size() >= 2 && total > 1e-3f;
        if (!r.valid && !r.reported) {
            Log::Error("LaneContainer '{}': lanes[{}] needs at least two distinct points (has {})",
                       gameObject().name(), l, pts.size());
            r.reported = true;
        }
    }
}

void LaneContainer::Rebuild() {
    // Lanes added before creation just wait in the list; OnCreate builds them together.
    if (!created()) return;
    BuildGeometry();
    if (network_) network_->Changed(this);
}

void LaneContainer::OnCreate() { BuildGeometry(); }

void LaneContainer::OnEnable() {
    // Built again because the container may have moved while disabled, and before Add so it
    // registers with current points.
    BuildGeometry();
    network_ = TrafficNetwork::Current();
    network_->Add(this);
}

void LaneContainer::OnDisable() {
    if (network_) network_->Remove(this);
    // Cleared so that edits made while disabled notify no network.
    network_ = nullptr;
}

TARMAQ_REGISTER_COMPONENT(platform::LaneContainer);

}  // namespace platform
