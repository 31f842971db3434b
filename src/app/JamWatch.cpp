/*
 * Times how long each car on the network has stood still and, about once a second, turns long
 * standers near their lane's end into a list of up to 16 jammed crossings. Update belongs in every
 * frame, since it carries the times over by car pointer.
 */
#include "JamWatch.h"

#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"

using namespace platform;

namespace app {
namespace {

// Only cars this close to the crossing are queuing for it.
constexpr float kQueueReach = 30.f;

}  // namespace

void JamWatch::Reset() {
    still_.clear();
    count_ = 0;
    sinceScan_ = 0.f;
}

float JamWatch::StillFor(const LaneFollower* car) const {
    for (const Still& s : still_)
        if (s.car == car) return s.time;
    return 0.f;
}

bool JamWatch::Jammed(int junction) const {
    for (int i = 0; i < count_; ++i)
        if (jams_[i].junction == junction) return true;
    return false;
}

void JamWatch::Update(TrafficNetwork& network, float dt) {
    // The list follows the network's, so cars that went are forgotten.
    next_.clear();
    for (const LaneFollower* f : network.followers()) {
        const bool standing = f->onLane() && f->speed() < 0.3f;
        // StillFor reads last frame's list here, as the swap comes after the loop.
        next_.push_back({f, standing ? StillFor(f) + dt : 0.f});
    }
    still_.swap(next_);

    sinceScan_ += dt;
    if (sinceScan_ < 1.f) return;
    sinceScan_ = 0.f;
    count_ = 0;
    for (const Still& s : still_) {
        if (s.time < kStill || count_ >= kMaxJams) continue;
        const LaneRef lane = s.car->lane();
        const float length = lane.container->Length(lane.lane);
        if (length - s.car->along() > kQueueReach) continue;
        const int junction = network.JunctionAtEnd(lane);
        // Jammed sees the entries this scan has already written, so a queue of cars gives one
        // entry.
        if (junction < 0 || Jammed(junction)) continue;
        jams_[count_++] = {junction, lane.container->PointAt(lane.lane, length)};
    }
}

}  // namespace app
