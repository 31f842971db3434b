/*
 * Simulates an ad network with timers and random draws. Each format has a slot that goes from
 * Empty through Loading to Ready; Show() empties the slot and moves the ad into showing_, which
 * holds at most one full-screen ad until Close(). Banners skip Show(): they are visible whenever
 * their slot is Ready and bannerDisplayed_ is set. Init() must come before any load. Events are
 * posted to the main-thread queue, so listeners hear them in posting order after the call that
 * raised them has returned.
 */
#include "platform/sdk/LocalMediationSdk.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace platform {
namespace {

// kNoFill serves two cases: a load that found no ad, and a show with no ad ready.
constexpr int kNoFill = 509;
constexpr int kNotInitialized = 508;
constexpr int kShowFailed = 520;

const char* AdUnitName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded_video";
        case AdFormat::Banner: return "banner";
        case AdFormat::AppOpen: return "app_open";
    }
    return "";
}

const char* PlacementName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "DefaultInterstitial";
        case AdFormat::Rewarded: return "DefaultRewardedVideo";
        case AdFormat::Banner: return "DefaultBanner";
        case AdFormat::AppOpen: return "DefaultAppOpen";
    }
    return "";
}

}  // namespace

// Spelled differently from AdUnitName(), which goes into impression records: rewarded here,
// rewarded_video there.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::AppOpen: return "app-open";
    }
    return "";
}

std::string MediationError::ToString() const { return fmt::format("code: {}, description: {}", code, description); }

// Absent revenue figures print as null. allData is left out.
std::string ImpressionData::ToString() const {
    return fmt::format(
        "ImpressionData{{auctionId='{}', adUnit='{}', country='{}', ab='{}', segmentName='{}', placement='{}', "
        "adNetwork='{}', instanceName='{}', instanceId='{}', revenue={}, precision='{}', lifetimeRevenue={}, "
        "encryptedCPM='{}'}}",
        auctionId, adUnit, country, ab, segmentName, placement, adNetwork, instanceName, instanceId,
        revenue ? fmt::format("{}", *revenue) : "null", precision,
        lifetimeRevenue ? fmt::format("{}", *lifetimeRevenue) : "null", encryptedCPM);
}

LocalMediationSdk::LocalMediationSdk(ServiceContext context) : ctx_(context) {}

// The timer callbacks capture this, so slot timers and show timers must all be stopped here.
LocalMediationSdk::~LocalMediationSdk() {
    for (Slot& s : slots_) ctx_.timers.Cancel(s.timer);
    CancelShowTimers();
}

void LocalMediationSdk::ValidateIntegration() {
    Log::Info("--------------- House ads --------------");
    Log::Info("Adapter - VERIFIED");
    Log::Info("SDK - VERIFIED");
}

std::string LocalMediationSdk::PluginVersion() const { return "1.0.0-house"; }

// A repeated call replaces the key but does not announce completion a second time.
void LocalMediationSdk::Init(const std::string& appKey) {
    appKey_ = appKey;
    if (initialized_) return;
    initialized_ = true;
    Post(initializationCompleted);
}

void LocalMediationSdk::Post(Signal<>& s) {
    ctx_.queue.Post([&s] { s.Emit(); });
}

// The queued call owns the error, because the caller's copy is gone by the time listeners run.
void LocalMediationSdk::Post(Signal<const MediationError&>& s, MediationError e) {
    ctx_.queue.Post([&s, e = std::move(e)] { s.Emit(e); });
}

void LocalMediationSdk::Post(Signal<const RewardPlacement&>& s) {
    ctx_.queue.Post([&s, p = placement_] { s.Emit(p); });
}

// For interstitial and rewarded ads. Each call is counted, but one made while the slot is Loading
// or Ready starts nothing and raises no event. A call before Init() fails and leaves the slot
// Empty, so it can be retried.
void LocalMediationSdk::Load(AdFormat format) {
    Slot& s = slot(format);
    ++s.loadRequests;
    if (s.state != State::Empty) return;  // already loading or loaded
    if (!initialized_) {
        MediationError e{kNotInitialized, "Load called before the SDK was initialised"};
        Post(format == AdFormat::Interstitial ? interstitialLoadFailed : rewardedLoadFailed, e);
        return;
    }
    s.state = State::Loading;
    s.timer = ctx_.timers.After(ctx_.settings.loadDelay, [this, format] { FinishLoad(format); });
}

void LocalMediationSdk::FinishLoad(AdFormat format) {
    Slot& s = slot(format);
    s.timer = 0;
    // With a fill rate of 0.8, a draw of 0.79 fills the slot and a draw of 0.8 does not. An
    // unfilled slot returns to Empty, ready for another load.
    const bool filled = Random::Value() < ctx_.settings.fillRate;
    s.state = filled ? State::Ready : State::Empty;
    switch (format) {
        case AdFormat::Interstitial:
            if (filled)
                Post(interstitialReady);
            else
                Post(interstitialLoadFailed, {kNoFill, "No ads to show"});
            break;
        case AdFormat::Rewarded:
            if (filled)
                Post(rewardedReady);
            else
                Post(rewardedLoadFailed, {kNoFill, "No ads to show"});
            break;
        case AdFormat::Banner:
            if (!filled) {
                Post(bannerLoadFailed, {kNoFill, "No ads to show"});
                break;
            }
            // Each loaded banner counts one impression. If it is hidden at this moment, the
            // impression waits for DisplayBanner().
            bannerImpressionMade_ = false;
            Post(bannerLoaded);
            if (bannerDisplayed_) {
                bannerImpressionMade_ = true;
                PostImpression(AdFormat::Banner);
            }
            break;
        case AdFormat::AppOpen: break;
    }
}

// The checks run in order: another ad on screen, nothing loaded, then a random display failure.
// The first two leave the slot untouched, so a loaded ad is kept for a later try.
void LocalMediationSdk::Show(AdFormat format) {
    auto& failed = format == AdFormat::Interstitial ? interstitialShowFailed : rewardedShowFailed;
    Slot& s = slot(format);
    if (showing_) {
        Post(failed, {kShowFailed, "Show Fail - another ad is showing"});
        return;
    }
    if (s.state != State::Ready) {
        Post(failed, {kNoFill, "Show Fail - No ads to show"});
        return;
    }
    if (Random::Value() < ctx_.settings.showFailRate) {
        // A display failure uses up the ad, so a new load is needed before the next show.
        s.state = State::Empty;
        Post(failed, {kShowFailed, "Show Fail - the ad could not be displayed"});
        return;
    }
    // The ad is used up; the next one may load while this one is on screen.
    s.state = State::Empty;
    showing_ = format;
    shownAt_ = ctx_.timers.Now();
    rewardEarned_ = false;
    lateRewardPending_ = false;
    if (format == AdFormat::Interstitial) {
        Post(interstitialOpened);
        Post(interstitialShown);
        StartAutoClose();
    } else {
        Post(rewardedOpened);
        // Kept beside the timer so that FullScreen() can work out the seconds left.
        rewardAt_ = shownAt_ + ctx_.settings.rewardedSeconds;
        countdownTimer_ = ctx_.timers.After(ctx_.settings.rewardedSeconds, [this] { EarnReward(); });
    }
    PostImpression(format);
}

// Runs when the countdown ends with the ad still open. rewardEarned_ is set even with client
// callbacks off, so the overlay can show the ad as paid. A late reward is only marked here, and
// Close() posts it after the closed event.
void LocalMediationSdk::EarnReward() {
    countdownTimer_ = 0;
    rewardEarned_ = true;
    // Server-side rewards would be paid outside the game; the client hears of
    // them only with client-side callbacks on.
    if (clientSideCallbacks_) {
        if (ctx_.settings.lateReward)
            lateRewardPending_ = true;
        else
            Post(rewardedRewarded);
    }
    StartAutoClose();
}

// Only headless runs close by themselves. A rewarded ad starts this delay after its countdown: 5
// seconds of countdown and 2 of delay close it about 7 seconds after opening.
void LocalMediationSdk::StartAutoClose() {
    if (!ctx_.settings.headless) return;
    autoCloseTimer_ = ctx_.timers.After(ctx_.settings.autoCloseSeconds, [this] {
        autoCloseTimer_ = 0;
        Close();
    });
}

void LocalMediationSdk::CancelShowTimers() {
    ctx_.timers.Cancel(countdownTimer_);
    ctx_.timers.Cancel(autoCloseTimer_);
    countdownTimer_ = autoCloseTimer_ = 0;
}

// Closing a rewarded ad early cancels its countdown, so EarnReward() never runs and nothing is
// paid. Clearing showing_ makes a second close do nothing and lets the next ad be shown.
void LocalMediationSdk::Close() {
    if (!showing_) return;
    const AdFormat format = *showing_;
    CancelShowTimers();
    showing_.reset();
    if (format == AdFormat::Interstitial) {
        Post(interstitialClosed);
        return;
    }
    Post(rewardedClosed);
    if (lateRewardPending_) {
        lateRewardPending_ = false;
        Post(rewardedRewarded);
    }
}

void LocalMediationSdk::Click() {
    if (!showing_) return;
    if (*showing_ == AdFormat::Interstitial)
        Post(interstitialClicked);
    else
        Post(rewardedClicked);
}

std::optional<LocalMediationSdk::Showing> LocalMediationSdk::FullScreen() const {
    if (!showing_) return std::nullopt;
    const double now = ctx_.timers.Now();
    // An ad shown at 100 with a 5 second countdown has 3 seconds left at 102. The floor at zero
    // covers the moment when the time is up but the timer has not yet run.
    const double left = *showing_ == AdFormat::Rewarded && !rewardEarned_ ? std::max(0.0, rewardAt_ - now) : 0.0;
    return Showing{*showing_, now - shownAt_, left, rewardEarned_};
}

// Unlike Load(), a call during Loading or Ready restarts the load. The banner is not visible until
// the new one fills, and if it does not fill the old one is not restored.
void LocalMediationSdk::LoadBanner(BannerSize size, BannerPosition position) {
    Slot& s = slot(AdFormat::Banner);
    ++s.loadRequests;
    bannerSize_ = size;
    bannerPosition_ = position;
    if (!initialized_) {
        Post(bannerLoadFailed, {kNotInitialized, "Load called before the SDK was initialised"});
        return;
    }
    // A new load replaces the creative on screen; shown or hidden stays as it is.
    ctx_.timers.Cancel(s.timer);
    s.state = State::Loading;
    s.timer = ctx_.timers.After(ctx_.settings.loadDelay, [this] { FinishLoad(AdFormat::Banner); });
}

// The flag check keeps repeated hide and display calls from counting the same banner twice.
void LocalMediationSdk::DisplayBanner() {
    bannerDisplayed_ = true;
    if (slot(AdFormat::Banner).state == State::Ready && !bannerImpressionMade_) {
        bannerImpressionMade_ = true;
        PostImpression(AdFormat::Banner);
    }
}

// The slot and its timer carry on, so a hidden banner can finish loading and appear at once when
// displayed.
void LocalMediationSdk::HideBanner() { bannerDisplayed_ = false; }

void LocalMediationSdk::DestroyBanner() {
    Slot& s = slot(AdFormat::Banner);
    ctx_.timers.Cancel(s.timer);
    s.timer = 0;
    s.state = State::Empty;
    // Undoes an earlier HideBanner(), so the next banner appears as soon as it loads.
    bannerDisplayed_ = true;
}

bool LocalMediationSdk::BannerVisible() const {
    return bannerDisplayed_ && slot(AdFormat::Banner).state == State::Ready;
}

void LocalMediationSdk::ClickBanner() {
    if (BannerVisible()) Post(bannerClicked);
}

// Numbers the auctions from house-000001 across all formats.
void LocalMediationSdk::PostImpression(AdFormat format) {
    ImpressionData d;
    d.auctionId = fmt::format("house-{:06d}", ++auctions_);
    d.adUnit = AdUnitName(format);
    d.country = "ZZ";
    d.ab = "A";
    d.segmentName = "";
    d.placement = PlacementName(format);
    d.adNetwork = ctx_.settings.adNetwork;
    d.instanceName = format == AdFormat::Banner ? "Banner" : "Bidding";
    d.instanceId = "0";
    // A negative setting means unreported revenue: the field stays absent, and the JSON gets no
    // revenue key.
    if (ctx_.settings.impressionRevenue >= 0) d.revenue = ctx_.settings.impressionRevenue;
    d.precision = "BID";
    d.encryptedCPM = "";
    nlohmann::json all = {{"auctionId", d.auctionId}, {"adUnit", d.adUnit},       {"country", d.country},
                          {"ab", d.ab},               {"placement", d.placement}, {"adNetwork", d.adNetwork},
                          {"instanceName", d.instanceName}, {"instanceId", d.instanceId},
                          {"precision", d.precision}};
    if (d.revenue) all["revenue"] = *d.revenue;
    d.allData = all.dump();
    // Listeners get a pointer into the queued call's own record, so they must copy what they want
    // to keep after the event.
    ctx_.queue.Post([this, d = std::move(d)] { impressionDataReady.Emit(&d); });
}

}  // namespace platform
