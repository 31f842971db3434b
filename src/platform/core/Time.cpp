/*
 * Returns the shared clock state to its starting values, so each new world begins at zero.
 */
#include "platform/core/Time.h"

namespace platform {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    timeScale_ = 1.f;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 1.f / 3.f;
    time_ = unscaledTime_ = fixedTime_ = 0.0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace platform
