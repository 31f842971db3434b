/*
 * Builds a driving line as a list of points and answers questions about it by distance along it.
 * Add, LineTo and CurveTo lay down positions with speed caps; Finish then fills in the distances
 * and the speeds a car can hold. Project, PointAt, DirectionAt and SpeedAt rely on those
 * distances, so Finish has to run after the last point is added and before they are used. Lengths,
 * turns and offsets are measured on the ground plane, leaving height out.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace app {
namespace {

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

void Track::Clear() { points_.clear(); }

// A point less than 0.3 from the last one on the ground is not stored, which keeps very short
// segments out of the turn sums in Finish. Its cap still counts: the kept point takes the lower of
// the two.
void Track::Add(const Vec3& p, float speedCap) {
    if (!points_.empty() && glm::distance(Flat(points_.back().position), Flat(p)) < 0.3f) {
        points_.back().cap = std::min(points_.back().cap, speedCap);
        return;
    }
    points_.push_back({p, 0.f, speedCap, speedCap});
}

void Track::LineTo(const Vec3& to, float speedCap, float step) {
    if (points_.empty()) {
        Add(to, speedCap);
        return;
    }
    const Vec3 from = points_.back().position;
    // Rounds up so that no piece is longer than the step: 10 units with a step of 4 give 3 pieces
    // of 3.33. At least one piece is made even when `to` is the current end.
    const int n = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / step)));
    for (int i = 1; i <= n; ++i) Add(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(n)), speedCap);
}

// A cubic Bezier curve from the last point. The directions should have unit length, as the control
// points sit 0.4 of the ground distance along them. There is about one point per 2 units of that
// distance, at least two: 9 units give 4.
void Track::CurveTo(const Vec3& startDir, const Vec3& to, const Vec3& endDir, float speedCap) {
    if (points_.empty()) {
        Add(to, speedCap);
        return;
    }
    const Vec3 from = points_.back().position;
    const float d = glm::distance(Flat(from), Flat(to));
    const Vec3 c1 = from + startDir * (d * 0.4f);
    const Vec3 c2 = to - endDir * (d * 0.4f);
    const int n = std::max(2, static_cast<int>(d / 2.f));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1.f - t;
        Add(u * u * u * from + 3.f * u * u * t * c1 + 3.f * u * t * t * c2 + t * t * t * to, speedCap);
    }
}

// Works in three passes: distances, then a speed for each point from its cap and the bend there,
// then a backward pass for braking. It starts from the caps and not from earlier speeds, so it can
// be run again with other limits.
void Track::Finish(float lateral, float braking) {
    const size_t n = points_.size();
    if (n == 0) return;
    points_[0].distance = 0.f;
    for (size_t i = 1; i < n; ++i)
        points_[i].distance =
            points_[i - 1].distance + glm::distance(Flat(points_[i - 1].position), Flat(points_[i].position));
    for (size_t i = 0; i < n; ++i) {
        float v = points_[i].cap;
        if (i > 0 && i + 1 < n) {
            const Vec2 a = Flat(points_[i].position) - Flat(points_[i - 1].position);
            const Vec2 b = Flat(points_[i + 1].position) - Flat(points_[i].position);
            const float la = glm::length(a), lb = glm::length(b);
            if (la > 1e-3f && lb > 1e-3f) {
                const float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f));
                // Curvature over the shorter neighbour, so one sharp corner
                // between long straights still reads as sharp.
                const float curvature = turn / std::min(la, lb);
                // From lateral = speed² × curvature. A turn of 0.1 rad with a shorter neighbour of
                // 2 units is a curvature of 0.05, and with lateral 5 that allows a speed of 10.
                // Nearly straight points skip this, which also avoids dividing by zero.
                if (curvature > 1e-4f) v = std::min(v, std::sqrt(lateral / curvature));
            }
        }
        points_[i].speed = v;
    }
    // Goes from the end to the start so that a slow point reaches back over as many points as
    // braking needs. With 10 at the next point, braking 5 and 4.4 units between, this point may
    // have at most sqrt(100 + 44) = 12.
    for (size_t i = n - 1; i-- > 0;) {
        const float ds = points_[i + 1].distance - points_[i].distance;
        points_[i].speed = std::min(points_[i].speed, std::sqrt(points_[i + 1].speed * points_[i + 1].speed +
                                                                2.f * braking * ds));
    }
}

// Finds the nearest place on the track, searching from three segments behind the hint to those
// starting within `window` ahead of it. This keeps a track that passes close to itself from
// pulling the result onto another stretch. The hint is updated for the next call. `off` gets the
// distance to the line, positive to the right.
float Track::Project(const Vec3& p, int& hint, float window, float* off) const {
    if (points_.size() < 2) {
        if (off) *off = 0.f;
        return 0.f;
    }
    const int last = static_cast<int>(points_.size()) - 2;
    int from = std::clamp(hint - 3, 0, last);
    const float limit = points_[static_cast<size_t>(std::clamp(hint, 0, last))].distance + window;
    float best = 1e30f, bestAlong = 0.f, bestSide = 0.f;
    int bestSeg = from;
    const Vec2 q = Flat(p);
    for (int i = from; i <= last && points_[static_cast<size_t>(i)].distance <= limit; ++i) {
        const Point& a = points_[static_cast<size_t>(i)];
        const Point& b = points_[static_cast<size_t>(i) + 1];
        const Vec2 ab = Flat(b.position) - Flat(a.position);
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? std::clamp(glm::dot(q - Flat(a.position), ab) / len2, 0.f, 1.f) : 0.f;
        const Vec2 d = q - (Flat(a.position) + ab * t);
        // Squared distance is enough to compare; the root is taken once at the end.
        const float dist = glm::dot(d, d);
        if (dist < best) {
            best = dist;
            bestSeg = i;
            bestAlong = a.distance + (b.distance - a.distance) * t;
            // Right of travel: forward (x, z) turned clockwise seen from above is (-z, x).
            bestSide = ab.x * d.y - ab.y * d.x;
        }
    }
    hint = bestSeg;
    if (off) *off = bestSide >= 0.f ? std::sqrt(best) : -std::sqrt(best);
    return bestAlong;
}

// With distances 0, 5 and 10, a distance of 7 or exactly 5 gives segment 1. Values before the
// start give the first segment and values from the end on give the last, so i + 1 is a valid point
// when there are two or more.
int Track::SegmentAt(float distance) const {
    const auto it = std::upper_bound(points_.begin(), points_.end(), distance,
                                     [](float d, const Point& p) { return d < p.distance; });
    const int i = static_cast<int>(it - points_.begin()) - 1;
    return std::clamp(i, 0, std::max(0, static_cast<int>(points_.size()) - 2));
}

Vec3 Track::PointAt(float distance) const {
    if (points_.empty()) return Vec3(0.f);
    if (points_.size() == 1) return points_[0].position;
    const int i = SegmentAt(distance);
    const Point& a = points_[static_cast<size_t>(i)];
    const Point& b = points_[static_cast<size_t>(i) + 1];
    const float span = b.distance - a.distance;
    const float t = span > 1e-6f ? std::clamp((distance - a.distance) / span, 0.f, 1.f) : 0.f;
    if (distance > b.distance && i + 2 == static_cast<int>(points_.size())) {
        // Past the end: carry on in a straight line.
        const Vec3 dir = span > 1e-6f ? (b.position - a.position) / span : Vec3(0.f);
        // The direction is divided by ground length, so the slope of the last segment carries on
        // as well.
        return b.position + dir * (distance - b.distance);
    }
    return glm::mix(a.position, b.position, t);
}

// Level and of unit length; falls back to kForward when there is no segment to take a direction
// from.
Vec3 Track::DirectionAt(float distance) const {
    if (points_.size() < 2) return kForward;
    const int i = SegmentAt(distance);
    Vec3 d = points_[static_cast<size_t>(i) + 1].position - points_[static_cast<size_t>(i)].position;
    d.y = 0.f;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : kForward;
}

float Track::SpeedAt(float distance) const {
    if (points_.empty()) return 0.f;
    if (points_.size() == 1) return points_[0].speed;
    const int i = SegmentAt(distance);
    const Point& a = points_[static_cast<size_t>(i)];
    const Point& b = points_[static_cast<size_t>(i) + 1];
    const float span = b.distance - a.distance;
    const float t = span > 1e-6f ? std::clamp((distance - a.distance) / span, 0.f, 1.f) : 0.f;
    // Slows down evenly towards a slower point but does not speed up before a faster one is
    // reached: halfway from 14 to 10 gives 12, halfway from 10 to 14 still gives 10.
    return std::min(a.speed, Lerp(a.speed, b.speed, t));
}

}  // namespace app
