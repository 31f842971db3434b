#pragma once
// The app going to the background and coming back. On a phone the OS tells
// it; on the desktop the window's focus stands in (the window code calls
// SetPaused). The services and the game listen here.
#include "platform/core/Signal.h"

namespace platform {

class AppLifecycle {
public:
    // Raises paused(true/false) when the state changes.
    static void SetPaused(bool paused);
    static bool Paused();
    static Signal<bool>& paused();
};

}  // namespace platform
