#pragma once
// A mediation ad network: interstitial, rewarded video and banner ads, with
// the revenue of each impression. Every event is raised on the main thread.
#include <optional>
#include <string>

#include "platform/core/Signal.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };
const char* AdFormatName(AdFormat format);

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Banner, Large, Rectangle, Smart };

struct MediationError {
    int code = 0;
    std::string description;
    std::string ToString() const;
};

struct RewardPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

// One paid impression.
struct ImpressionData {
    std::string auctionId;
    std::string adUnit;        // "interstitial", "rewarded_video", "banner"
    std::string country;
    std::string ab;
    std::string segmentName;
    std::string placement;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::optional<double> revenue;  // USD; absent when the network did not report it
    std::string precision;
    std::optional<double> lifetimeRevenue;
    std::string encryptedCPM;
    std::string allData;  // the network's own JSON of the impression
    std::string ToString() const;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // Start-up and configuration.
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string PluginVersion() const = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ShouldTrackNetworkState(bool on) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;

    // A banner is displayed when it loads unless HideBanner was called.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // An interstitial or rewarded ad covers the game: from its show to its
    // close. An adapter of a network that does not say keeps it from its own
    // opened and closed events.
    virtual bool FullScreenShowing() const = 0;

    Signal<> initializationCompleted;
    // Null when the network reported an impression without data.
    Signal<const ImpressionData*> impressionDataReady;

    Signal<> interstitialReady;
    Signal<const MediationError&> interstitialLoadFailed;
    Signal<> interstitialOpened;
    Signal<> interstitialShown;
    Signal<const MediationError&> interstitialShowFailed;
    Signal<> interstitialClicked;
    Signal<> interstitialClosed;

    Signal<> rewardedReady;
    Signal<const MediationError&> rewardedLoadFailed;
    Signal<> rewardedOpened;
    Signal<const MediationError&> rewardedShowFailed;
    Signal<const RewardPlacement&> rewardedClicked;
    Signal<const RewardPlacement&> rewardedRewarded;
    Signal<> rewardedClosed;

    Signal<> bannerLoaded;
    Signal<const MediationError&> bannerLoadFailed;
    Signal<> bannerClicked;
    Signal<> bannerScreenPresented;
    Signal<> bannerScreenDismissed;
    Signal<> bannerLeftApplication;
};

}  // namespace platform
