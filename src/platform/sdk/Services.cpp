#include "platform/sdk/Services.h"

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/DesktopPlugins.h"
#ifdef __ANDROID__
#include "platform/sdk/JniPlugins.h"
#endif

namespace platform {
namespace {

ServiceContext Context(ServiceSettings& s, ServiceTimers& t, MainThreadQueue& q) { return {s, t, q}; }

}  // namespace

Services::Services(ServiceSettings& settings)
    : settings_(settings),
      prefs_(std::make_shared<NativePreferences>(NativePreferences::DefaultFile())),
      mediation_(Context(settings_, timers_, queue_)),
      appOpen_(Context(settings_, timers_, queue_)),
      consent_(Context(settings_, timers_, queue_), prefs_),
      attribution_(Context(settings_, timers_, queue_), LocalAttributionSdk::DefaultFile()),
      analytics_(Context(settings_, timers_, queue_), LocalAnalyticsSdk::DefaultFile()),
      social_(Context(settings_, timers_, queue_)),
      purchasing_(Context(settings_, timers_, queue_), LocalPurchasingSdk::DefaultFile()),
      remoteConfig_(Context(settings_, timers_, queue_), Paths::DataDir()) {
    InstallDesktopPlugins(plugins_, prefs_, settings_.androidPlugin);
#ifdef __ANDROID__
    // On a phone the player class and the preferences plug-in are the app's Java classes.
    InstallJniPlugins(plugins_, {kEnginePlayerClass, kPreferencesPluginClass});
#endif
}

Services::Services() : Services(ServiceSettings::Current()) {}

Services::~Services() { analytics_.Join(); }

Services& Services::Get() { return World::Current().Service<Services>(); }

void Services::OnInput() { Pump(Time::unscaledDeltaTime()); }

void Services::Pump(double realSeconds) {
    timers_.Advance(realSeconds);
    queue_.Drain();
}

bool Services::OverlayActive() const {
    return mediation_.FullScreen().has_value() || appOpen_.FullScreen().has_value() || consent_.FormShowing() ||
           purchasing_.SheetProduct() != nullptr;
}

}  // namespace platform
