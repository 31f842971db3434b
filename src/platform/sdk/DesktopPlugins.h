#pragma once
// The Android classes the desktop build provides: the engine's player class
// with its running activity, and the makers' preferences plug-in, which
// reads the native preferences file. The desktop's start-up makes them the
// plug-in registry's resolver (DesktopServices.h).
#include <memory>

#include "platform/sdk/AndroidPlugins.h"

namespace platform {

class NativePreferences;

// Resolves the player class and, when `withPreferencesPlugin`, the plug-in;
// every other name is not there.
AndroidPlugins::Resolver DesktopPluginResolver(std::shared_ptr<NativePreferences> prefs, bool withPreferencesPlugin);

// Sets that resolver on the registry.
void InstallDesktopPlugins(AndroidPlugins& plugins, std::shared_ptr<NativePreferences> prefs,
                           bool withPreferencesPlugin);

}  // namespace platform
