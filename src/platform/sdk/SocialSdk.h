#pragma once
// A social network's SDK: initialised once, told of every app activation, and
// able to hide the game while it shows its own screens.
#include <functional>

namespace platform {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `onInit` runs when initialisation ends, whether it worked or not;
    // `onHideGame(isGameShown)` whenever the SDK hides or shows the game.
    virtual void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace platform
