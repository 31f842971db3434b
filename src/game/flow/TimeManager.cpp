/*
 * Runs slow motion by moving the time scale a little each frame while the slow-motion flag is set.
 * DoSlowMotion only raises the flag and sets the fixed step; Ramp changes the scale and calls
 * DoNormalMotion when it is back at 1.
 */
#include "game/flow/TimeManager.h"

#include <algorithm>

#include "platform/content/FieldVisitor.h"
#include "platform/core/Time.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TimeManager);

using platform::Time;

void TimeManager::DoSlowMotion() {
    isSlowMotionTime_ = true;
    Time::SetFixedDeltaTime(Time::timeScale() * kBaseFixedStep);
}

void TimeManager::DoNormalMotion() {
    isSlowMotionTime_ = false;
    Time::SetTimeScale(1.f);
    Time::SetFixedDeltaTime(Time::timeScale() * kBaseFixedStep);
}

// Above slowdownFactor_ the scale falls by 2 / slowdownLength per real second; at or below it, the
// scale rises forty times as fast.
void TimeManager::Ramp(float frameTime) {
    const float s = Time::timeScale();
    if (s > slowdownFactor_) {
        Time::SetTimeScale(std::clamp(s - (2.f / slowdownLength) * frameTime, 0.f, 1.f));
        return;
    }
    const float next = std::clamp(s + (80.f / slowdownLength) * frameTime, 0.f, 1.f);
    Time::SetTimeScale(next);
    // The exact comparison works because clamp returns precisely 1 once the sum reaches or passes
    // it.
    if (next == 1.f) DoNormalMotion();
}

void TimeManager::Update() {
    // Real frame time, so the ramp does not depend on the scale it changes.
    if (isSlowMotionTime_) Ramp(Time::unscaledDeltaTime());
}

void TimeManager::Reflect(platform::FieldVisitor& v) { v.Field("slowdownLength", slowdownLength); }

}  // namespace game
