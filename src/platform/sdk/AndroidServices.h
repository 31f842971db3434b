#pragma once
// What fills the services' slots on a phone. This is the one place where
// the real SDKs plug in: each slot takes an adapter of the SDK's Android
// library to the slot's interface (docs/android.md lists them), and game
// code is not changed. Until an adapter is built in, its slot keeps the
// local stand-in, which needs no network and draws its screens in the game.
//
// The plug-in registry resolves classes through `classes`: on Android the
// app's own Java classes over JNI (JniResolver in JniPlugins.h).
#include "platform/sdk/AndroidPlugins.h"
#include "platform/sdk/Services.h"

namespace platform {

void InstallAndroidServices(Services& services, AndroidPlugins::Resolver classes);

#ifdef __ANDROID__
// The phone's installer (Services::SetInstaller): the JNI resolver of the
// running activity's class loader.
Services::Installer AndroidInstaller();
#endif

}  // namespace platform
