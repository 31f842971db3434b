#pragma once
// The one component through which the game shows advertising: interstitial,
// rewarded and banner ads from the mediation network, app-open ads, the
// consent step before ads load, and the revenue reports of every paid
// impression. It lives across scene loads; a second copy removes itself.
//
// Callbacks are one-shot. ShowRewarded's callback gets true when the reward
// was earned and false when the ad closed without it, at most once, and never
// when no ad could be shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/sdk/AppOpenAdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/MediationSdk.h"

namespace game {

class ManagerAds : public platform::Behaviour {
    TARMAQ_COMPONENT(ManagerAds)

public:
    static inline platform::Ref<ManagerAds> ins;

    ManagerAds();

    // Mediation app keys and the app-open ad unit are settings of the build
    // (ServiceSettings), copied in when the manager is made.
    std::string appKeyAndroid;
    std::string appKeyIOS;
    std::string appKeyUnexpected = "unexpected_platform";
    std::string appKey;
    bool autoStartBanner = true;
    platform::BannerPosition bannerPosition = platform::BannerPosition::Bottom;
    bool receivedRewardComplete = false;
    std::function<void()> OnInterstitialClosed;
    std::function<void(bool)> OnCompleteRewardMethod;
    int countLoadRewardVideo = 0;
    int countLoadInterside = 0;
    int countLoadBanner = 0;
    std::string _adUnitId;
    std::function<void()> closeOpenAds;
    std::shared_ptr<platform::AppOpenAd> appOpenAd;
    int countLoadOpenAds = 0;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    void ShowInterstitial(std::function<void()> callback = nullptr);
    void ShowRewarded(std::function<void(bool)> callback);
    void ShowBanner();
    void HideBanner();
    void LoadBanner();
    void DestroyBanner();

    void ShowAppOpenAd();
    void LoadAppOpenAd();
    bool IsAdAvailable() const;

    // Start-up steps.
    void InitAds();
    void InitLoadAds(bool isConsent);
    void InitializeIronSource();
    void LoadAds();
    void InitFbase();
    void InitFaceBook();
    void OnApplicationPause(bool isPaused);

    // Consent.
    bool isCMPConsent();
    void StarCMP_Admob();
    void ResetCMP_Admob();
    void OnConsentInfoUpdated(const std::optional<platform::FormError>& consentError);

    // Revenue reports.
    void ImpressionDataReadyEvent(const platform::ImpressionData* impressionData);
    void sendRevenueToIronSourceAdjust(const platform::ImpressionData* impressionData);
    void sendRevenueIronSourceToFirebase(const platform::ImpressionData* impressionData);
    void sendRevenueAdmodToAdjust(const platform::AdValue& adValue);
    void sendRevenueAdmodToFirebase(const platform::AdValue& adValue);

private:
    // Mediation events.
    void RewardedRewarded();
    void RewardedClosed();
    void RewardedShowFailed();
    void RewardedLoadFailed();
    void InterstitialClosed();
    void InterstitialLoadFailed();
    void BannerLoadFailed();
    void CompleteReward(bool earned);
    // True (and a log line) when something else full-screen is up: the
    // consent form, or an ad of the other network than `format`'s.
    bool OtherFullScreenUp(platform::AdFormat format) const;

    void OnAppStateChanged(platform::AppState state);
    void RegisterAppOpenHandlers(platform::AppOpenAd& ad);

    bool duplicate_ = false;
    bool listeningAppState_ = false;
    bool bannerHandlers_ = false, interstitialHandlers_ = false, rewardedHandlers_ = false, sdkHandlers_ = false;
    // Every handler on the services and on the loaded ads: they go with the manager.
    platform::Connections hooks_;
    // An app-open ad on screen is left alone until it closes.
    bool appOpenShowing_ = false;
    // When the last full-screen ad closed (unscaled seconds).
    double fullScreenClosedAt_ = -1e9;
};

}  // namespace game
