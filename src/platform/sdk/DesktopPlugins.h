#pragma once
// The Android classes the desktop build provides: the engine's player class
// with its running activity, and the makers' preferences plug-in, which
// reads the native preferences file.
#include <memory>

#include "platform/sdk/AndroidPlugins.h"

namespace platform {

class NativePreferences;

// The engine's Android player class; its static field "currentActivity" is
// the running activity.
inline constexpr const char* kEnginePlayerClass = "org.tarmaq.engine.Player";
// The makers' plug-in: static "instance"; methods "GetString"(activity, key,
// default) and "GetInt"(activity, key, boxed default).
inline constexpr const char* kPreferencesPluginClass = "com.kestrova.utility.PlayerPrefsNativeAndroid";

// Registers the player class and, when `withPreferencesPlugin`, the plug-in.
void InstallDesktopPlugins(AndroidPlugins& plugins, std::shared_ptr<NativePreferences> prefs,
                           bool withPreferencesPlugin);

}  // namespace platform
