#pragma once
// The two-step banner that opens a mission: the first banner (with the
// mission's name) drops in from above, holds, and leaves downwards as the
// second one drops in; the jingle plays when the second has arrived, and the
// mission starts once it has left. All on game time, so slow motion stretches
// it and a paused game holds it.
#include <functional>

namespace platform {
class RectTransform;
}

namespace game {

class StartMissionBanner {
public:
    // Vertical anchored positions: above and below the screen, and on it.
    static constexpr float kAboveY = 3000.f;
    static constexpr float kBelowY = -3000.f;
    static constexpr float kShownY = 0.f;

    static constexpr float kFirstIn = 0.3f;
    static constexpr float kHold = 1.f;
    static constexpr float kFirstOut = 0.1f;
    static constexpr float kSecondIn = 0.2f;
    static constexpr float kSecondHold = 2.f;
    static constexpr float kSecondOut = 0.1f;
    // When the jingle plays and when `done` runs, from the call.
    static constexpr float kJingleAt = kFirstIn + kHold + kSecondIn;
    static constexpr float kDoneAt = kJingleAt + kSecondHold + kSecondOut;

    // Both banners go above the screen (their horizontal places kept), then
    // the sequence runs; either callback may be empty.
    static void Play(platform::RectTransform& first, platform::RectTransform& second, std::function<void()> jingle,
                     std::function<void()> done);
};

}  // namespace game
