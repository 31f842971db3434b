#pragma once
// What the game does while the app is away (AppLifecycle): game time stands
// still from the moment it goes, and at the end of that frame, after all
// that the frame wrote, the save and the settings are written out, since
// the OS may end an app in the background without a word. Back in the
// foreground the clock runs at the scale it had, unless something set
// another meanwhile. A service of the world; the app's start-up makes it.
#include <optional>

#include "platform/core/Signal.h"
#include "platform/core/System.h"

namespace platform {

class AppPause : public System {
public:
    static AppPause& Get();

    AppPause();
    AppPause(const AppPause&) = delete;
    AppPause& operator=(const AppPause&) = delete;

    void OnEndOfFrame() override;

private:
    void OnPaused(bool paused);

    Connection lifecycle_;
    std::optional<float> heldScale_;
    bool flushDue_ = false;
};

}  // namespace platform
