/*
 * Runs the game's ads from one lasting manager: consent first, then loading, showing and reloading
 * of banner, interstitial, rewarded and app-open ads, and reports of ad revenue. OnStart sets off
 * the consent check, which connects the SDK events and makes the first loads. After that the
 * events drive the work: a closed ad hands its result to the stored callback and asks for the next
 * ad. The formats share the rule of one full-screen ad at a time, the banner that gives way to
 * them, and the time the last one closed.
 */
#include "game/services/ManagerAds.h"

#include <array>

#include "game/progress/UserProgress.h"
#include "game/services/PlayerPrefsNative.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/save/SettingsStore.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/sdk/Services.h"

namespace game {

using platform::Log;
using platform::Services;

namespace {

constexpr const char* kConsentKey = "IABTCF_AddtlConsent";
constexpr int kMaxAutoReloads = 10;
// On a phone a full-screen ad is an activity of its own: closing it brings
// the game back to the foreground, which is no return of the player.
constexpr double kBackFromAdSeconds = 2.0;

const char* BoolText(bool b) { return b ? "True" : "False"; }

// At most 11 automatic reloads per format over the manager's life.
bool TakeRetry(int& counter) {
    // The test comes before the increment: a counter that starts at 0 passes with the values 0 to
    // 10, and the twelfth call finds 11 and is refused. Nothing in these methods sets a counter
    // back, so a successful load does not renew the allowance.
    if (counter > kMaxAutoReloads) return false;
    ++counter;
    return true;
}

platform::MediationSdk& Mediation() { return Services::Get().mediation(); }

}  // namespace

// The key and ad unit fields are filled from the service settings; Reflect names only the two
// banner fields.
ManagerAds::ManagerAds() {
    const platform::ServiceSettings& s = platform::ServiceSettings::Current();
    appKeyAndroid = s.appKeyAndroid;
    appKeyIOS = s.appKeyIOS;
    _adUnitId = s.appOpenAdUnitId;
}

void ManagerAds::Reflect(platform::FieldVisitor& v) {
    v.Field("autoStartBanner", autoStartBanner);
    v.Field("bannerPosition", bannerPosition);
}

// ---- start-up ------------------------------------------------------------

void ManagerAds::OnCreate() {
    // The first manager stays and a second one, for instance from a scene loaded again, removes
    // its whole object. The duplicate_ flag makes the second one's OnEnable, OnStart and OnDestroy
    // do nothing, so it neither starts the SDKs twice nor clears ins.
    if (ins && ins.Get() != this) {
        duplicate_ = true;
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    ins = this;
    gameObject().DontDestroyOnLoad();
    // Stand-ins draw their ads and the consent form in the game; a real SDK
    // shows its own.
    Services::Get().EnsureScreens(platform::ServiceScreens::Ads);
    // Connected after the duplicate check, so only the manager that stays passes pauses on to the
    // mediation SDK.
    hooks_.Add(platform::AppLifecycle::paused().Connect([this](bool paused) { OnApplicationPause(paused); }));
}

void ManagerAds::OnEnable() {
    if (duplicate_) return;
    InitAds();
}

void ManagerAds::OnStart() {
    if (duplicate_) return;
    appKey = appKeyAndroid;
    // This call leads to InitializeIronSource, which passes appKey to the SDK, so appKey has to be
    // set before it.
    StarCMP_Admob();
    InitFbase();
    InitFaceBook();
}

void ManagerAds::OnDestroy() {
    if (duplicate_) return;
    // The ad's handlers capture this manager, so the ad is destroyed along with it; a destroyed ad
    // raises no more events.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    if (ins.Get() == this) ins.Reset();
}

void ManagerAds::InitAds() {
    platform::AppOpenAdSdk& appOpen = Services::Get().appOpen();
    appOpen.SetPauseAppInBackground(true);
    appOpen.SetRaiseAdEventsOnMainThread(true);
}

// Starts both ad SDKs and makes the first load of each format. For banner, interstitial and
// rewarded ads the handlers are connected before the load, so that even an early failure is heard.
// The flags keep a second call from connecting a handler twice, which would run each reload and
// callback double.
void ManagerAds::InitLoadAds(bool isConsent) {
    platform::Ref<ManagerAds> self(this);
    // The app-open ad waits for its SDK to be initialized, and the manager may be gone by then.
    // The mediation SDK below does not wait for this callback.
    Services::Get().appOpen().Initialize([self] {
        if (!self) return;
        if (!self->listeningAppState_) {
            self->listeningAppState_ = true;
            ManagerAds* ads = self.Get();
            ads->hooks_.Add(Services::Get().appOpen().appStateChanged.Connect(
                [ads](platform::AppState state) { ads->OnAppStateChanged(state); }));
        }
        self->LoadAppOpenAd();
    });

    InitializeIronSource();
    platform::MediationSdk& m = Mediation();
    m.SetConsent(isConsent);

    if (!bannerHandlers_) {
        bannerHandlers_ = true;
        hooks_.Add(m.bannerLoadFailed.Connect([this](const platform::MediationError&) { BannerLoadFailed(); }));
    }
    LoadBanner();
    // Loaded but kept out of sight; ShowBanner brings it up later.
    HideBanner();

    if (!interstitialHandlers_) {
        interstitialHandlers_ = true;
        hooks_.Add(m.interstitialClosed.Connect([this] { InterstitialClosed(); }));
        hooks_.Add(
            m.interstitialLoadFailed.Connect([this](const platform::MediationError&) { InterstitialLoadFailed(); }));
    }
    m.LoadInterstitial();

    if (!rewardedHandlers_) {
        rewardedHandlers_ = true;
        hooks_.Add(m.rewardedRewarded.Connect([this](const platform::RewardPlacement&) { RewardedRewarded(); }));
        hooks_.Add(m.rewardedClosed.Connect([this] { RewardedClosed(); }));
        hooks_.Add(m.rewardedShowFailed.Connect([this](const platform::MediationError&) { RewardedShowFailed(); }));
        hooks_.Add(m.rewardedLoadFailed.Connect([this](const platform::MediationError&) { RewardedLoadFailed(); }));
    }
    m.LoadRewardedVideo();
}

void ManagerAds::InitializeIronSource() {
    platform::MediationSdk& m = Mediation();
    Log::Info("ManagerAds Ironsource Start");
    m.SetClientSideCallbacks(true);
    Log::Info("ManagerAds Ironsource ValidateIntegration");
    m.ValidateIntegration();
    Log::Info("ManagerAds Ironsource plugin version: {}", m.PluginVersion());
    Log::Info("ManagerAds Ironsource Init: {}", appKey);
    m.Init(appKey);
    m.ShouldTrackNetworkState(true);
    // Guarded like the handlers in InitLoadAds: Init above runs on each call, the connections are
    // made once.
    if (!sdkHandlers_) {
        sdkHandlers_ = true;
        hooks_.Add(
            m.initializationCompleted.Connect([] { Log::Info("ManagerAds Ironsource initialization completed"); }));
        hooks_.Add(
            m.impressionDataReady.Connect([this](const platform::ImpressionData* d) { ImpressionDataReadyEvent(d); }));
    }
}

// Asks for the three mediation formats again once the consent step has ended, so that the requests
// go out under the setting just made.
void ManagerAds::LoadAds() {
    LoadBanner();
    Mediation().LoadInterstitial();
    Mediation().LoadRewardedVideo();
}

void ManagerAds::InitFbase() {
    Services& s = Services::Get();
    platform::AnalyticsSdk& analytics = s.analytics();
    platform::MainThreadQueue& mainThread = s.mainThread();
    // The continuation may run on the check's own thread: it only switches
    // collection on and hands its log line to the main thread.
    analytics.CheckAndFixDependenciesAsync([&analytics, &mainThread](platform::DependencyStatus status) {
        analytics.SetAnalyticsCollectionEnabled(true);
        if (status != platform::DependencyStatus::Available)
            mainThread.Post([status] {
                Log::Error("Could not resolve all Firebase dependencies: {}", platform::DependencyStatusName(status));
            });
    });
}

void ManagerAds::InitFaceBook() {
    platform::SocialSdk& social = Services::Get().social();
    // If the SDK is already up, only the activation is reported; Init is for the first time in a
    // run.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init(
        [] {
            platform::SocialSdk& sdk = Services::Get().social();
            if (sdk.IsInitialized())
                sdk.ActivateApp();
            else
                Log::Info("Failed to Initialize the Facebook SDK");
        },
        [](bool isGameShown) { platform::Time::SetTimeScale(isGameShown ? 1.f : 0.f); });
}

void ManagerAds::OnApplicationPause(bool isPaused) {
    Log::Info("ManagerAds OnApplicationPause: {}", BoolText(isPaused));
    Mediation().OnApplicationPause(isPaused);
}

// ---- interstitial, rewarded, banner -----------------------------------------

bool ManagerAds::OtherFullScreenUp(platform::AdFormat format) const {
    Services& s = Services::Get();
    const bool appOpenUp = s.appOpen().FullScreenShowing();
    const bool mediationUp = s.mediation().FullScreenShowing();
    const bool formUp = s.consent().FormShowing();
    // Each format is tested against the other SDK's ads, and the consent form blocks them all. For
    // an app-open request, mediationUp blocks and appOpenUp does not, because ShowAppOpenAd has
    // already tested its own flag; for an interstitial or rewarded request it is the reverse.
    const bool other = formUp || (format == platform::AdFormat::AppOpen ? mediationUp : appOpenUp);
    if (other)
        Log::Info("ManagerAds: {} ad not shown: {} is on screen", platform::AdFormatName(format),
                  formUp ? "the consent form" : "another full-screen ad");
    return other;
}

// The callback is kept only when an ad is shown. With ads removed, another full-screen ad up or
// nothing loaded, it is dropped without being called, so a caller must not make the game's
// progress depend on it. When nothing is loaded, a load is started for a later call.
void ManagerAds::ShowInterstitial(std::function<void()> callback) {
    // A player who paid to remove ads sees no interstitial (nor a banner).
    if (UserProgress::IsRemovedAds()) {
        Log::Info("ManagerAds: ads removed, no interstitial");
        return;
    }
    // One full-screen ad at a time: one over another would wait behind it.
    if (OtherFullScreenUp(platform::AdFormat::Interstitial)) return;
    platform::MediationSdk& m = Mediation();
    if (!m.IsInterstitialReady()) {
        m.LoadInterstitial();
        return;
    }
    m.ShowInterstitial();
    // The banner gives way to the full-screen ad; InterstitialClosed brings it back.
    HideBanner();
    OnInterstitialClosed = std::move(callback);
    Services::Get().analytics().LogEvent("SHOW_INTER");
}

// As with the interstitial, a request that shows no ad drops its callback, which then gets neither
// true nor false. Removed ads are not tested here, so players who paid to remove ads can still
// watch for a reward.
void ManagerAds::ShowRewarded(std::function<void(bool)> callback) {
    if (OtherFullScreenUp(platform::AdFormat::Rewarded)) return;
    platform::MediationSdk& m = Mediation();
    if (!m.IsRewardedVideoAvailable()) {
        m.LoadRewardedVideo();
        return;
    }
    m.ShowRewardedVideo();
    OnCompleteRewardMethod = std::move(callback);
    // Cleared for each ad: a value left from the last one would make RewardedClosed take an ad
    // closed early for a rewarded one and skip the false answer.
    receivedRewardComplete = false;
    HideBanner();
    Services::Get().analytics().LogEvent("SHOW_REWARDED");
}

void ManagerAds::ShowBanner() {
    // The purchase is tested on each call, so a banner already on screen goes away at the next
    // ShowBanner after it.
    if (UserProgress::IsRemovedAds()) return HideBanner();
    Mediation().DisplayBanner();
}
void ManagerAds::HideBanner() { Mediation().HideBanner(); }
void ManagerAds::LoadBanner() { Mediation().LoadBanner(platform::BannerSize::Banner, bannerPosition); }
void ManagerAds::DestroyBanner() { Mediation().DestroyBanner(); }

void ManagerAds::CompleteReward(bool earned) {
    // Emptying the stored callback means that it runs at most once per ad, whichever events
    // follow.
    if (!OnCompleteRewardMethod) return;
    // Cleared first: the callback may well ask for the next ad.
    auto callback = std::move(OnCompleteRewardMethod);
    OnCompleteRewardMethod = nullptr;
    callback(earned);
}

// The reward is paid out at this event, without waiting for the ad to close. The flag tells
// RewardedClosed that the callback has had its answer.
void ManagerAds::RewardedRewarded() {
    receivedRewardComplete = true;
    CompleteReward(true);
}

void ManagerAds::RewardedClosed() {
    // OnAppStateChanged compares this time with the moment the app comes to the foreground, to
    // tell a closed ad from a returning player.
    fullScreenClosedAt_ = platform::Time::unscaledTime();
    if (!receivedRewardComplete) CompleteReward(false);
    Mediation().LoadRewardedVideo();
}

// ShowRewarded had hidden the banner, so it is put back when the ad could not be shown.
void ManagerAds::RewardedShowFailed() { ShowBanner(); }

void ManagerAds::RewardedLoadFailed() {
    if (TakeRetry(countLoadRewardVideo)) Mediation().LoadRewardedVideo();
}

void ManagerAds::InterstitialClosed() {
    fullScreenClosedAt_ = platform::Time::unscaledTime();
    // Game time is running again before the callback, so whatever the callback starts is not held
    // at a time scale of 0.
    platform::Time::SetTimeScale(1.f);
    if (OnInterstitialClosed) {
        // Moved out and cleared before the call, so a callback that asks for another interstitial
        // can store its own without it being wiped afterwards.
        auto callback = std::move(OnInterstitialClosed);
        OnInterstitialClosed = nullptr;
        callback();
    }
    Mediation().LoadInterstitial();
    ShowBanner();
}

// Each format has its own counter, so a run of failed interstitials does not use up the banner's
// or the rewarded ad's reloads.
void ManagerAds::InterstitialLoadFailed() {
    if (TakeRetry(countLoadInterside)) Mediation().LoadInterstitial();
}

void ManagerAds::BannerLoadFailed() {
    if (TakeRetry(countLoadBanner)) LoadBanner();
}

// ---- app-open ads ------------------------------------------------------------

void ManagerAds::LoadAppOpenAd() {
    // The manager keeps one app-open ad; the old one is given up before the new request, so until
    // the load ends IsAdAvailable is false.
    if (appOpenAd) {
        appOpenAd->Destroy();  // a destroyed ad raises nothing more
        appOpenAd.reset();
    }
    appOpenShowing_ = false;
    Log::Info("Loading the app open ad.");
    platform::Ref<ManagerAds> self(this);
    Services::Get().appOpen().Load(
        _adUnitId, platform::AdRequest{},
        [self](std::shared_ptr<platform::AppOpenAd> ad, const std::optional<platform::LoadAdError>& error) {
            // The manager went away during the load, so nobody would own the ad; it is destroyed
            // here.
            if (!self) {
                if (ad) ad->Destroy();
                return;
            }
            // A failed load is only logged and not repeated from here; the next ShowAppOpenAd
            // finds no ad and asks again.
            if (error || !ad) {
                Log::Error("app open ad failed to load an ad with error : {}", error ? error->ToString() : "null");
                return;
            }
            Log::Info("App open ad loaded with response : {}", ad->GetResponseInfo().ToString());
            // Two loads in flight: keep the newer ad and let the older one go.
            if (self->appOpenAd && self->appOpenAd != ad && !self->appOpenShowing_) self->appOpenAd->Destroy();
            self->appOpenAd = ad;
            self->RegisterAppOpenHandlers(*ad);
        });
}

void ManagerAds::RegisterAppOpenHandlers(platform::AppOpenAd& ad) {
    // Kept with the manager's other hooks: an older ad still on screen when a
    // newer one loads must still report its closing.
    hooks_.Add(ad.paid.Connect([this](const platform::AdValue& v) {
        Log::Info("App open ad paid {} {}.", v.value, v.currencyCode);
        sendRevenueAdmodToAdjust(v);
        sendRevenueAdmodToFirebase(v);
    }));
    hooks_.Add(ad.impressionRecorded.Connect([] { Log::Info("App open ad recorded an impression."); }));
    hooks_.Add(ad.clicked.Connect([] { Log::Info("App open ad was clicked."); }));
    hooks_.Add(ad.fullScreenContentOpened.Connect([] { Log::Info("App open ad full screen content opened."); }));
    hooks_.Add(ad.fullScreenContentClosed.Connect([this] {
        Log::Info("App open ad full screen content closed.");
        // The flag goes down first, or ShowAppOpenAd would go on refusing. closeOpenAds runs last,
        // when the banner is back and the next load has been asked for.
        appOpenShowing_ = false;
        fullScreenClosedAt_ = platform::Time::unscaledTime();
        ShowBanner();
        LoadAppOpenAd();
        if (closeOpenAds) closeOpenAds();
    }));
    hooks_.Add(ad.fullScreenContentFailed.Connect([this](const platform::AdError& e) {
        Log::Error("App open ad failed to open full screen content with error : {}", e.ToString());
        appOpenShowing_ = false;
        // Only failures to show count against this limit; reloads after a normal close do not.
        if (TakeRetry(countLoadOpenAds)) LoadAppOpenAd();
    }));
}

bool ManagerAds::IsAdAvailable() const { return appOpenAd && appOpenAd->CanShowAd(); }

// Shows an ad that is already loaded or starts a load for a later call. An ad that arrives from
// that load is kept and not shown by itself.
void ManagerAds::ShowAppOpenAd() {
    if (appOpenShowing_) {
        // Coming back to the app while its app-open ad is up must not tear
        // that ad down: its close is what brings the banner back.
        Log::Info("App open ad is already showing.");
        return;
    }
    if (OtherFullScreenUp(platform::AdFormat::AppOpen)) return;
    if (IsAdAvailable()) {
        Log::Info("Showing app open ad.");
        // Set before Show, so that a close or failure raised during the call can clear it; set
        // afterwards, it would stay true and block later ads.
        appOpenShowing_ = true;
        appOpenAd->Show();
        HideBanner();
        return;
    }
    Log::Error("App open ad is not ready yet.");
    LoadAppOpenAd();
}

void ManagerAds::OnAppStateChanged(platform::AppState state) {
    if (state != platform::AppState::Foreground) return;
    // With an ad closed at 100.0 s, a return at 101.5 s is 1.5 s later and shows nothing, while
    // one at 102.0 s is no longer below the limit and goes on to ShowAppOpenAd. Unscaled time is
    // used because the game clock may be stopped.
    if (platform::Time::unscaledTime() - fullScreenClosedAt_ < kBackFromAdSeconds) {
        // One ad straight after another, and no player came back.
        Log::Info("App open ad not shown: the game is back from a full-screen ad.");
        return;
    }
    ShowAppOpenAd();
}

// ---- consent -----------------------------------------------------------------

bool ManagerAds::isCMPConsent() {
    std::string consent;
    // The consent string is looked up in the settings store on iOS and in the native preferences
    // on Android. Desktop answers true without reading any, so StarCMP_Admob does not open the
    // form there.
    switch (platform::ServiceSettings::Current().platform) {
        case platform::RuntimePlatform::IOS:
            consent = platform::SettingsStore::Default().GetString(kConsentKey, "");
            break;
        case platform::RuntimePlatform::Android:
            consent = KS::Utils::PlayerPrefsNative::GetString(kConsentKey, "");
            break;
        case platform::RuntimePlatform::Desktop: return true;
    }
    Log::Error("CMPString: {}", consent);
    return consent.find("2878") != std::string::npos || consent.size() > 3;
}

void ManagerAds::StarCMP_Admob() {
    Log::Error("CMP: START :isCMPConsent: {}", BoolText(isCMPConsent()));
    // The SDKs start with consent refused, and it is raised to true only afterwards, either from
    // the stored answer or at the end of the consent request.
    InitLoadAds(false);
    if (isCMPConsent())
        Mediation().SetConsent(true);
    else
        ResetCMP_Admob();
}

void ManagerAds::ResetCMP_Admob() {
    platform::ConsentSdk& consent = Services::Get().consent();
    // Reset comes before Update, so the request starts from a forgotten answer. The debug key uses
    // this same path to ask again in a running game.
    consent.Reset();
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    platform::Ref<ManagerAds> self(this);
    consent.Update(request, [self](const std::optional<platform::FormError>& error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

void ManagerAds::OnConsentInfoUpdated(const std::optional<platform::FormError>& consentError) {
    // When the consent update fails there is no form to wait for, so the ads are loaded at once
    // and the method ends.
    if (consentError) {
        Mediation().SetConsent(true);
        LoadAds();
        Log::Error("{}", consentError->message);
        return;
    }
    platform::Ref<ManagerAds> self(this);
    // While the manager lives, each way out of this callback loads the ads and sets game time back
    // to 1. Without both, a form error would leave the game without fresh ads or standing still.
    // If no form is up after the call, the check at the end leaves game time alone.
    Services::Get().consent().LoadAndShowConsentFormIfRequired([self](const std::optional<platform::FormError>& formError) {
        if (!self) {
            platform::Time::SetTimeScale(1.f);  // never leave the game paused
            return;
        }
        platform::MediationSdk& m = Mediation();
        if (formError) {
            platform::Time::SetTimeScale(1.f);
            m.SetConsent(true);
            self->LoadAds();
            Log::Error("{}", formError->message);
            return;
        }
        if (Services::Get().consent().CanRequestAds()) {
            Log::Error("CMP: START 03 : {}", BoolText(self->isCMPConsent()));
            // Read again here, because the form may have changed the stored string since
            // StarCMP_Admob looked at it.
            m.SetConsent(self->isCMPConsent());
        } else {
            m.SetConsent(false);
        }
        self->LoadAds();
        platform::Time::SetTimeScale(1.f);
    });
    // Paused while the form is on screen, not while it is fetched: a game
    // stopped with nothing to show why looks hung.
    if (Services::Get().consent().FormShowing()) platform::Time::SetTimeScale(0.f);
}

// ---- revenue -----------------------------------------------------------------

void ManagerAds::ImpressionDataReadyEvent(const platform::ImpressionData* impressionData) {
    sendRevenueToIronSourceAdjust(impressionData);
    sendRevenueIronSourceToFirebase(impressionData);
    Log::Info("ImpressionDataReadyEvent impressionData: {}", impressionData ? impressionData->ToString() : "null");
    Log::Info("ImpressionDataReadyEvent allData: {}", impressionData ? impressionData->allData : "null");
}

void ManagerAds::sendRevenueToIronSourceAdjust(const platform::ImpressionData* impressionData) {
    // An impression without a revenue value goes to neither service.
    if (!impressionData || !impressionData->revenue) return;
    platform::AdRevenue revenue("ironsource_sdk");
    // Reading through the optional is allowed because the check above has returned for a missing
    // value. A revenue of 0 is present and is sent.
    revenue.SetRevenue(*impressionData->revenue, "USD");
    revenue.adRevenueNetwork = impressionData->adNetwork;
    revenue.adRevenueUnit = impressionData->adUnit;
    revenue.adRevenuePlacement = impressionData->placement;
    Services::Get().attribution().TrackAdRevenue(revenue);
}

void ManagerAds::sendRevenueIronSourceToFirebase(const platform::ImpressionData* impressionData) {
    Log::Info("ImpressionData : {}", impressionData ? impressionData->ToString() : "null");
    if (!impressionData || !impressionData->revenue) return;
    // The revenue goes through float before it becomes a double, so 0.1 is sent as about
    // 0.100000001. The adNetwork and adUnit fields are the same ones the attribution report uses.
    const std::array<platform::AnalyticsParameter, 6> parameters{{
        {"ad_platform", "ironSource"},
        {"ad_source", impressionData->adNetwork},
        {"ad_unit_name", impressionData->adUnit},
        {"ad_format", impressionData->instanceName},
        {"currency", "USD"},
        {"value", static_cast<double>(static_cast<float>(*impressionData->revenue))},
    }};
    Services::Get().analytics().LogEvent("ad_impression", parameters);
}

void ManagerAds::sendRevenueAdmodToAdjust(const platform::AdValue& adValue) {
    platform::AdRevenue revenue("admob_sdk");
    // The ad value counts millionths of a currency unit: 1250000 becomes 1.25.
    const float value = static_cast<float>(adValue.value) / 1000000.f;
    revenue.SetRevenue(value, adValue.currencyCode);
    Log::Error("=> Adjust Value : {}", adValue.value);
    Log::Error("=> Adjust 1000000 : {}", value);
    Services::Get().attribution().TrackAdRevenue(revenue);
}

void ManagerAds::sendRevenueAdmodToFirebase(const platform::AdValue& adValue) {
    // The same division by a million, but done in double, so a large value keeps digits that the
    // float in sendRevenueAdmodToAdjust would round off.
    const std::array<platform::AnalyticsParameter, 4> parameters{{
        {"ad_platform", "AdMob"},
        {"ad_source", "AdMob"},
        {"value", static_cast<double>(adValue.value) / 1000000.0},
        {"currency", "USD"},
    }};
    Services::Get().analytics().LogEvent("ad_impression", parameters);
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::ManagerAds);
