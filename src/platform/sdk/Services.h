#pragma once
// The outside services in one place: a slot for each SDK interface, the
// clock of the local stand-ins' delays and the queue that brings their
// events to the main thread. A service of the world (World::Service), so a
// new world starts fresh services (their files stay). At the input step of
// each frame the clock moves on by the real frame time and the queued events
// are delivered, before any component's Update.
//
// What fills the slots is the platform's: every new Services runs the
// installer the app's start-up chose (SetInstaller): the desktop's fills
// them with the local stand-ins (DesktopServices.h), the phone's is where
// the real SDKs go (AndroidServices.h). Game code sees only the interfaces.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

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
#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/ServiceTimers.h"

namespace platform {

// The services' own screens that the game asks for before it uses them; a
// real SDK draws its own and puts up nothing here.
enum class ServiceScreens {
    Ads,    // banner, full-screen ads and the consent form
    Store,  // the purchase dialog
};

class Services : public System {
public:
    using Installer = std::function<void(Services&)>;
    using ScreenMaker = std::function<void(Services&, ServiceScreens)>;

    // The current world's, made on first use with ServiceSettings::Current().
    static Services& Get();

    // What fills the slots of every Services made from now on: the app's
    // start-up sets its platform's. Unset (tools, tests that start no app),
    // the desktop stand-ins. An installer may leave slots empty: they get
    // the stand-in, with an error line naming them.
    static void SetInstaller(Installer installer);

    ServiceSettings& settings() { return settings_; }
    // Whether the device can reach the network (`network_reachable`).
    bool NetworkReachable() const { return settings_.networkReachable; }

    // The slots.
    MediationSdk& mediation() { return *mediation_.sdk; }
    AppOpenAdSdk& appOpen() { return *appOpen_.sdk; }
    ConsentSdk& consent() { return *consent_.sdk; }
    AttributionSdk& attribution() { return *attribution_.sdk; }
    AnalyticsSdk& analytics() { return *analytics_.sdk; }
    SocialSdk& social() { return *social_.sdk; }
    PurchasingSdk& purchasing() { return *purchasing_.sdk; }
    RemoteConfigSdk& remoteConfig() { return *remoteConfig_.sdk; }

    // Filling a slot: at start-up, by the installer, before the game uses it
    // (what the old one had queued would reach the game no more).
    void Install(std::unique_ptr<MediationSdk> sdk) { mediation_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<AppOpenAdSdk> sdk) { appOpen_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<ConsentSdk> sdk) { consent_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<AttributionSdk> sdk) { attribution_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<AnalyticsSdk> sdk) { analytics_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<SocialSdk> sdk) { social_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<PurchasingSdk> sdk) { purchasing_.Fill(std::move(sdk)); }
    void Install(std::unique_ptr<RemoteConfigSdk> sdk) { remoteConfig_.Fill(std::move(sdk)); }
    // Whether the slot of that interface holds an implementation.
    template <class Interface>
    bool Filled() const {
        return SlotFor<Interface>().sdk != nullptr;
    }

    // The Android plug-ins by class name; the installer sets its resolver.
    AndroidPlugins& plugins() { return plugins_; }
    // The desktop's file of the phone's own preferences (the local consent
    // form writes there, the desktop plug-in reads it).
    NativePreferences& nativePreferences() { return *prefs_; }
    const std::shared_ptr<NativePreferences>& sharedNativePreferences() const { return prefs_; }

    // Puts up the screens the services draw in the game, once per world;
    // the installer says what they are (SetScreenMaker).
    void EnsureScreens(ServiceScreens which);
    void SetScreenMaker(ScreenMaker maker) { screens_ = std::move(maker); }

    // The local stand-in in a slot, or null when another implementation
    // fills it.
    LocalMediationSdk* FindLocalMediation() const { return mediation_.local; }
    LocalAppOpenAdSdk* FindLocalAppOpen() const { return appOpen_.local; }
    LocalConsentSdk* FindLocalConsent() const { return consent_.local; }
    LocalPurchasingSdk* FindLocalPurchasing() const { return purchasing_.local; }

    // The stand-ins themselves, for what only works with them: their
    // overlays, the player's input to them, checks. Throws std::logic_error
    // when the slot holds another implementation.
    LocalMediationSdk& localMediation() { return Require(mediation_, "mediation"); }
    LocalAppOpenAdSdk& localAppOpen() { return Require(appOpen_, "app-open ad"); }
    LocalConsentSdk& localConsent() { return Require(consent_, "consent"); }
    LocalAttributionSdk& localAttribution() { return Require(attribution_, "attribution"); }
    LocalAnalyticsSdk& localAnalytics() { return Require(analytics_, "analytics"); }
    LocalSocialSdk& localSocial() { return Require(social_, "social"); }
    LocalPurchasingSdk& localPurchasing() { return Require(purchasing_, "purchasing"); }
    LocalRemoteConfigSdk& localRemoteConfig() { return Require(remoteConfig_, "remote configuration"); }

    MainThreadQueue& mainThread() { return queue_; }
    ServiceTimers& timers() { return timers_; }
    // What a local stand-in is made with.
    ServiceContext context() { return {settings_, timers_, queue_}; }

    // One frame's worth: the clock moves on, then queued events run.
    void Pump(double realSeconds);
    // A full-screen ad, the consent form or the purchase dialog covers the game.
    bool OverlayActive() const;

    Services();
    explicit Services(ServiceSettings& settings);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    void OnInput() override;

private:
    // One interface's implementation, and the same object as the local
    // stand-in when it is one.
    template <class Interface, class Local>
    struct Slot {
        std::unique_ptr<Interface> sdk;
        Local* local = nullptr;
        void Fill(std::unique_ptr<Interface> next) {
            local = dynamic_cast<Local*>(next.get());
            sdk = std::move(next);
        }
    };
    template <class Interface>
    const auto& SlotFor() const {
        if constexpr (std::is_same_v<Interface, MediationSdk>) return mediation_;
        else if constexpr (std::is_same_v<Interface, AppOpenAdSdk>) return appOpen_;
        else if constexpr (std::is_same_v<Interface, ConsentSdk>) return consent_;
        else if constexpr (std::is_same_v<Interface, AttributionSdk>) return attribution_;
        else if constexpr (std::is_same_v<Interface, AnalyticsSdk>) return analytics_;
        else if constexpr (std::is_same_v<Interface, SocialSdk>) return social_;
        else if constexpr (std::is_same_v<Interface, PurchasingSdk>) return purchasing_;
        else return remoteConfig_;
    }
    template <class Interface, class Local>
    static Local& Require(const Slot<Interface, Local>& slot, const char* name) {
        if (!slot.local) throw std::logic_error(std::string("the ") + name + " slot holds no local stand-in");
        return *slot.local;
    }
    // Slots the installer left empty get their stand-in.
    void FillEmptySlots();

    ServiceSettings& settings_;
    ServiceTimers timers_;
    MainThreadQueue queue_;
    std::shared_ptr<NativePreferences> prefs_;
    AndroidPlugins plugins_;
    ScreenMaker screens_;
    // After the clock and the queue, which the stand-ins use to the end.
    Slot<MediationSdk, LocalMediationSdk> mediation_;
    Slot<AppOpenAdSdk, LocalAppOpenAdSdk> appOpen_;
    Slot<ConsentSdk, LocalConsentSdk> consent_;
    Slot<AttributionSdk, LocalAttributionSdk> attribution_;
    Slot<AnalyticsSdk, LocalAnalyticsSdk> analytics_;
    Slot<SocialSdk, LocalSocialSdk> social_;
    Slot<PurchasingSdk, LocalPurchasingSdk> purchasing_;
    Slot<RemoteConfigSdk, LocalRemoteConfigSdk> remoteConfig_;
};

}  // namespace platform
