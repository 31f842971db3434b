#pragma once
// The desktop's mediation network: house ads. Loads take `load_delay` real
// seconds and fill with `fill_rate`; a shown ad is a full-screen overlay that
// the game draws from FullScreen() and that the player closes with Close().
// A rewarded ad counts down `rewarded_seconds` before it pays and may be
// closed early. In headless runs ads close themselves.
#include <array>
#include <optional>

#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalMediationSdk : public MediationSdk {
public:
    explicit LocalMediationSdk(ServiceContext context);
    ~LocalMediationSdk() override;

    void SetClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
    void ValidateIntegration() override;
    std::string PluginVersion() const override;
    void Init(const std::string& appKey) override;
    void ShouldTrackNetworkState(bool on) override { trackNetworkState_ = on; }
    void SetConsent(bool consent) override { consent_ = consent; }
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    bool IsInterstitialReady() const override { return slot(AdFormat::Interstitial).state == State::Ready; }
    void LoadInterstitial() override { Load(AdFormat::Interstitial); }
    void ShowInterstitial() override { Show(AdFormat::Interstitial); }

    bool IsRewardedVideoAvailable() const override { return slot(AdFormat::Rewarded).state == State::Ready; }
    void LoadRewardedVideo() override { Load(AdFormat::Rewarded); }
    void ShowRewardedVideo() override { Show(AdFormat::Rewarded); }

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // The full-screen ad now up, for drawing it.
    struct Showing {
        AdFormat format;
        double secondsShown;
        double countdownLeft;  // rewarded: seconds until it pays (0 once paid)
        bool rewardEarned;
    };
    std::optional<Showing> FullScreen() const;
    bool FullScreenShowing() const override { return FullScreen().has_value(); }
    // The player's close button and a tap on the ad.
    void Close();
    void Click();
    // A banner is on screen: loaded and not hidden.
    bool BannerVisible() const;
    BannerPosition bannerPosition() const { return bannerPosition_; }
    BannerSize bannerSize() const { return bannerSize_; }
    void ClickBanner();

    // What the game has asked of the network, for checks and diagnostics.
    bool initialized() const { return initialized_; }
    const std::string& appKey() const { return appKey_; }
    bool consent() const { return consent_; }
    bool paused() const { return paused_; }
    bool clientSideCallbacks() const { return clientSideCallbacks_; }
    bool trackNetworkState() const { return trackNetworkState_; }
    int LoadRequests(AdFormat format) const { return slot(format).loadRequests; }
    bool Loading(AdFormat format) const { return slot(format).state == State::Loading; }

private:
    enum class State { Empty, Loading, Ready };
    struct Slot {
        State state = State::Empty;
        ServiceTimerId timer = 0;
        int loadRequests = 0;
    };
    Slot& slot(AdFormat f) { return slots_[static_cast<size_t>(f)]; }
    const Slot& slot(AdFormat f) const { return slots_[static_cast<size_t>(f)]; }

    void Load(AdFormat format);
    void FinishLoad(AdFormat format);
    void Show(AdFormat format);
    void EarnReward();
    void PostImpression(AdFormat format);
    void Post(Signal<>& s);
    void Post(Signal<const MediationError&>& s, MediationError e);
    void Post(Signal<const RewardPlacement&>& s);
    void StartAutoClose();
    void CancelShowTimers();

    ServiceContext ctx_;
    std::array<Slot, 3> slots_;
    bool initialized_ = false;
    bool clientSideCallbacks_ = false;
    bool trackNetworkState_ = false;
    bool consent_ = false;
    bool paused_ = false;
    std::string appKey_;

    std::optional<AdFormat> showing_;
    double shownAt_ = 0.0;
    double rewardAt_ = 0.0;
    bool rewardEarned_ = false;
    bool lateRewardPending_ = false;
    ServiceTimerId countdownTimer_ = 0;
    ServiceTimerId autoCloseTimer_ = 0;

    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    BannerSize bannerSize_ = BannerSize::Banner;
    bool bannerDisplayed_ = true;
    bool bannerImpressionMade_ = false;
    int auctions_ = 0;
    RewardPlacement placement_{"DefaultRewardedVideo", "Virtual Item", 1};
};

}  // namespace platform
