#pragma once
// The outside services of the desktop build, in one place: the local
// stand-ins, the clock of their delays and the queue that brings their
// events to the main thread: a service of the world (World::Service), so a
// new world starts fresh stand-ins (their files stay). At the input step of
// each frame the clock moves on by the real frame time and the queued events
// are delivered, before any component's Update.
#include <memory>

#include "platform/core/System.h"
#include "platform/sdk/AndroidPlugins.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalAppOpenAdSdk.h"
#include "platform/sdk/LocalAttributionSdk.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/sdk/LocalMediationSdk.h"
#include "platform/sdk/LocalPurchasingSdk.h"
#include "platform/sdk/LocalRemoteConfigSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/NativePreferences.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/ServiceTimers.h"

namespace platform {

class Services : public System {
public:
    // The current world's, made on first use with ServiceSettings::Current().
    static Services& Get();

    ServiceSettings& settings() { return settings_; }
    MediationSdk& mediation() { return mediation_; }
    AppOpenAdSdk& appOpen() { return appOpen_; }
    ConsentSdk& consent() { return consent_; }
    AttributionSdk& attribution() { return attribution_; }
    AnalyticsSdk& analytics() { return analytics_; }
    SocialSdk& social() { return social_; }
    PurchasingSdk& purchasing() { return purchasing_; }
    RemoteConfigSdk& remoteConfig() { return remoteConfig_; }
    // Whether the device can reach the network (`network_reachable`).
    bool NetworkReachable() const { return settings_.networkReachable; }
    AndroidPlugins& plugins() { return plugins_; }
    NativePreferences& nativePreferences() { return *prefs_; }

    // The stand-ins themselves: what their overlays draw and the player's input.
    LocalMediationSdk& localMediation() { return mediation_; }
    LocalAppOpenAdSdk& localAppOpen() { return appOpen_; }
    LocalConsentSdk& localConsent() { return consent_; }
    LocalAttributionSdk& localAttribution() { return attribution_; }
    LocalAnalyticsSdk& localAnalytics() { return analytics_; }
    LocalSocialSdk& localSocial() { return social_; }
    LocalPurchasingSdk& localPurchasing() { return purchasing_; }
    LocalRemoteConfigSdk& localRemoteConfig() { return remoteConfig_; }

    MainThreadQueue& mainThread() { return queue_; }
    ServiceTimers& timers() { return timers_; }

    // One frame's worth: the clock moves on, then queued events run.
    void Pump(double realSeconds);
    // A full-screen ad, the consent form or the purchase sheet covers the game.
    bool OverlayActive() const;

    Services();
    explicit Services(ServiceSettings& settings);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    void OnInput() override;

private:

    ServiceSettings& settings_;
    ServiceTimers timers_;
    MainThreadQueue queue_;
    std::shared_ptr<NativePreferences> prefs_;
    AndroidPlugins plugins_;
    LocalMediationSdk mediation_;
    LocalAppOpenAdSdk appOpen_;
    LocalConsentSdk consent_;
    LocalAttributionSdk attribution_;
    LocalAnalyticsSdk analytics_;
    LocalSocialSdk social_;
    LocalPurchasingSdk purchasing_;
    LocalRemoteConfigSdk remoteConfig_;
};

}  // namespace platform
