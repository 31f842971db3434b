#pragma once
// Slow motion while a mission is being offered: the time scale falls to
// slowdownFactor and then bounces back up, on real frame time, until the
// effect ends (the scale reaches exactly 1, or DoNormalMotion is called).
#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"

namespace game {

class TimeManager : public PersistentSingleton<TimeManager> {
    TARMAQ_COMPONENT(TimeManager)
public:
    // Scales both ramp rates: the fall is 2 / slowdownLength per second.
    float slowdownLength = 2.f;

    void DoSlowMotion();
    void DoNormalMotion();

    bool isSlowMotionTime() const { return isSlowMotionTime_; }
    // Callers may start the ramp directly, without touching the fixed step.
    void SetIsSlowMotionTime(bool on) { isSlowMotionTime_ = on; }
    float slowdownFactor() const { return slowdownFactor_; }

    // One step of the ramp for a frame of `frameTime` real seconds.
    void Ramp(float frameTime);

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

    static constexpr float kBaseFixedStep = 0.02f;

private:
    float slowdownFactor_ = 0.2f;
    bool isSlowMotionTime_ = false;
};

}  // namespace game
