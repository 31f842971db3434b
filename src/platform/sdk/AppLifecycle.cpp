/*
 * Keeps one process-wide paused flag and raises its signal on a real change, after the flag holds
 * the new state.
 */
#include "platform/sdk/AppLifecycle.h"

namespace platform {
namespace {
bool g_paused = false;
}

void AppLifecycle::SetPaused(bool paused) {
    if (paused == g_paused) return;
    g_paused = paused;
    AppLifecycle::paused().Emit(paused);
}

bool AppLifecycle::Paused() { return g_paused; }

Signal<bool>& AppLifecycle::paused() {
    static Signal<bool> signal;
    return signal;
}

}  // namespace platform
