#include "platform/sdk/AndroidServices.h"

#include "platform/sdk/DesktopServices.h"
#ifdef __ANDROID__
#include "platform/sdk/JniPlugins.h"
#endif

namespace platform {

void InstallAndroidServices(Services& services, AndroidPlugins::Resolver classes) {
    // The preferences plug-in and the engine's player class are the app's
    // Java classes, as is whatever an SDK adapter reaches over JNI.
    services.plugins().SetResolver(std::move(classes));
    // An adapter of a real SDK goes in here, before the stand-ins fill what
    // is left: services.Install(std::make_unique<...>()) for its interface.
    InstallLocalStandIns(services, StandIns::WhereEmpty);
    // The stand-ins' screens, for the slots they still hold; a real SDK
    // shows its own activity.
    services.SetScreenMaker(&EnsureStandInScreens);
}

#ifdef __ANDROID__
Services::Installer AndroidInstaller() {
    return [](Services& services) { InstallAndroidServices(services, JniResolver()); };
}
#endif

}  // namespace platform
