#pragma once
// The line the driver bot means to drive: points on the ground, each with the
// fastest it may be passed, and a speed profile worked out from the bends so
// the car brakes before them rather than in them. Storage is kept between
// tracks, so building one after warm-up allocates nothing.
#include <vector>

#include "platform/core/Math.h"

namespace app {

class Track {
public:
    static constexpr float kNoLimit = 1000.f;  // m/s

    Track() { points_.reserve(2048); }

    void Clear();
    // Appends a point (points closer than 0.3 m to the last one are dropped)
    // with the highest speed it may be driven at, in m/s.
    void Add(const platform::Vec3& p, float speedCap = kNoLimit);
    // Points every `step` metres from the last point to `to`.
    void LineTo(const platform::Vec3& to, float speedCap = kNoLimit, float step = 8.f);
    // A smooth curve from the last point, leaving along `startDir` and
    // arriving at `to` along `endDir`.
    void CurveTo(const platform::Vec3& startDir, const platform::Vec3& to, const platform::Vec3& endDir,
                 float speedCap = kNoLimit);
    // After the last Add: distances, and speeds that keep sideways
    // acceleration under `lateral` and brake at `braking` (both m/s^2).
    void Finish(float lateral, float braking);

    bool empty() const { return points_.size() < 2; }
    int size() const { return static_cast<int>(points_.size()); }
    float length() const { return points_.empty() ? 0.f : points_.back().distance; }
    const platform::Vec3& point(int i) const { return points_[static_cast<size_t>(i)].position; }
    float distanceAt(int i) const { return points_[static_cast<size_t>(i)].distance; }
    const platform::Vec3& back() const { return points_.back().position; }

    // Distance along the track of the point nearest to `p` (horizontally),
    // searching the segments from `hint` up to `window` metres further on;
    // `hint` moves to the segment found. `off` gets the horizontal distance
    // from the track, signed + on the right of the direction of travel.
    float Project(const platform::Vec3& p, int& hint, float window, float* off = nullptr) const;
    platform::Vec3 PointAt(float distance) const;
    platform::Vec3 DirectionAt(float distance) const;
    float SpeedAt(float distance) const;

private:
    struct Point {
        platform::Vec3 position;
        float distance = 0.f;
        float cap = kNoLimit;    // as authored
        float speed = kNoLimit;  // after the profile
    };
    int SegmentAt(float distance) const;

    std::vector<Point> points_;
};

}  // namespace app
