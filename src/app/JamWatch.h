#pragma once
// Keeps an eye on the traffic for jams: cars that have stood still for a
// long while near the end of their lane mark the crossing ahead of them as
// jammed, so the bot can plan its way round it.
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class LaneFollower;
class TrafficNetwork;
}  // namespace platform

namespace app {

class JamWatch {
public:
    // Seconds a car stands before its crossing counts as jammed.
    static constexpr float kStill = 15.f;
    static constexpr int kMaxJams = 16;

    struct Jam {
        int junction = -1;
        platform::Vec3 centre{0.f};
    };

    JamWatch() {
        still_.reserve(64);
        next_.reserve(64);
    }
    void Reset();
    // One frame of `dt` seconds.
    void Update(platform::TrafficNetwork& network, float dt);

    int count() const { return count_; }
    const Jam& jam(int i) const { return jams_[i]; }
    bool Jammed(int junction) const;
    // Seconds `car` has stood still (0 for one not seen).
    float StillFor(const platform::LaneFollower* car) const;

private:
    struct Still {
        const platform::LaneFollower* car = nullptr;
        float time = 0.f;
    };
    std::vector<Still> still_, next_;
    Jam jams_[kMaxJams];
    int count_ = 0;
    float sinceScan_ = 0.f;
};

}  // namespace app
