/*
 * Simulates an app-open ad network with timers and random draws. Load waits, then hands its
 * callback an ad or an error; Show checks the ad, registers it with the SDK as the one on screen
 * and raises its events, and closing it ends the run. Callbacks and events pass through the SDK's
 * Raise, which either queues them or runs them at once, so state is updated before they are
 * raised. Ads hold a plain reference to the SDK and test a weak token before using it.
 */
#include "platform/sdk/LocalAppOpenAdSdk.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sdk/AppLifecycle.h"

namespace platform {

// Doubled braces are fmt's escape for a single one. The texts are inserted as they are, without
// escaping quotes.
std::string AdError::ToString() const {
    return fmt::format("{{ \"Code\": {}, \"Message\": \"{}\", \"Domain\": \"{}\" }}", code, message, domain);
}

std::string ResponseInfo::ToString() const {
    return fmt::format("{{ \"Response ID\": \"{}\", \"Mediation Adapter Class Name\": \"{}\" }}", responseId,
                       mediationAdapterClassName);
}

namespace {
constexpr const char* kDomain = "org.tarmaq.houseads";
}

// Must be owned by a shared_ptr: Raise and Opened call shared_from_this.
class LocalAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
public:
    LocalAppOpenAd(LocalAppOpenAdSdk& sdk, std::weak_ptr<int> sdkAlive, ResponseInfo info)
        : sdk_(sdk), sdkAlive_(std::move(sdkAlive)), info_(std::move(info)), loadedAt_(sdk.ctx_.timers.Now()) {}

    bool CanShowAd() const override {
        if (destroyed_ || shown_ || sdkAlive_.expired()) return false;
        // The limit itself is already too late: with an expiry of 10 seconds, an ad loaded at 100
        // can be shown at 109 but not at 110.
        return sdk_.ctx_.timers.Now() - loadedAt_ < sdk_.ctx_.settings.appOpenExpirySeconds;
    }

    void Show() override {
        if (sdkAlive_.expired() || destroyed_) return;
        if (!CanShowAd()) {
            // The SDK is alive and the ad not destroyed at this point, so the refusal means it was
            // shown or has expired.
            Fail({3, kDomain, shown_ ? "The ad has already been shown." : "The ad has expired."});
            return;
        }
        if (sdk_.showing_) {
            // shown_ is still false here, so this ad can be tried again once the other one has
            // gone.
            Fail({1, kDomain, "Another full screen ad is showing."});
            return;
        }
        // Set before the random failure below, so an attempt that fails there uses the ad up as
        // well.
        shown_ = true;
        if (Random::Value() < sdk_.ctx_.settings.appOpenShowFailRate) {
            Fail({0, kDomain, "Internal error: the ad could not be displayed."});
            return;
        }
        // Registered before any event goes out: a handler that runs at once already finds the ad
        // on screen.
        sdk_.Opened(this);
        Raise([](LocalAppOpenAd& ad) { ad.fullScreenContentOpened.Emit(); });
        Raise([](LocalAppOpenAd& ad) { ad.impressionRecorded.Emit(); });
        AdValue value{AdValue::Precision::Precise, sdk_.ctx_.settings.appOpenValueMicros,
                      sdk_.ctx_.settings.appOpenCurrency};
        Raise([value](LocalAppOpenAd& ad) { ad.paid.Emit(value); });
    }

    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        // Comes last because it may drop the SDK's hold on this ad.
        if (!sdkAlive_.expired()) sdk_.Forget(this);
    }

    ResponseInfo GetResponseInfo() const override { return info_; }

    void Closed() {
        Raise([](LocalAppOpenAd& ad) { ad.fullScreenContentClosed.Emit(); });
    }
    void Clicked() {
        Raise([](LocalAppOpenAd& ad) { ad.clicked.Emit(); });
    }

private:
    void Fail(AdError e) {
        Raise([e = std::move(e)](LocalAppOpenAd& ad) { ad.fullScreenContentFailed.Emit(e); });
    }
    // A destroyed ad raises nothing more, even what was already on its way.
    template <class Fn>
    void Raise(Fn fn) {
        if (sdkAlive_.expired()) return;
        // The queued event owns the ad until it has run, even if the game lets go of it in
        // between.
        auto self = shared_from_this();
        sdk_.Raise([self, fn = std::move(fn)] {
            if (!self->destroyed_) fn(*self);
        });
    }

    LocalAppOpenAdSdk& sdk_;
    std::weak_ptr<int> sdkAlive_;
    ResponseInfo info_;
    double loadedAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

LocalAppOpenAdSdk::LocalAppOpenAdSdk(ServiceContext context) : ctx_(context), alive_(std::make_shared<int>(0)) {
    paused_ = AppLifecycle::paused().Connect([this](bool paused) {
        const AppState state = paused ? AppState::Background : AppState::Foreground;
        Raise([this, state] { appStateChanged.Emit(state); });
    });
}

LocalAppOpenAdSdk::~LocalAppOpenAdSdk() {
    // The timer callbacks capture this, so those still waiting must not outlive the SDK.
    for (ServiceTimerId id : pendingLoads_) ctx_.timers.Cancel(id);
    ctx_.timers.Cancel(autoCloseTimer_);
}

// With mainThreadEvents_ off, the handler runs inside the caller and may call back into the SDK
// before Raise returns.
void LocalAppOpenAdSdk::Raise(std::function<void()> fn) {
    if (mainThreadEvents_)
        ctx_.queue.Post(std::move(fn));
    else
        fn();
}

void LocalAppOpenAdSdk::Initialize(std::function<void()> onComplete) {
    initialized_ = true;
    if (onComplete) Raise(std::move(onComplete));
}

void LocalAppOpenAdSdk::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    ++loadRequests_;
    lastAdUnitId_ = adUnitId;
    // The callback must remove its own id from pendingLoads_, but After returns that id only once
    // the callback exists. The shared box is filled afterwards and read when the timer fires.
    auto id = std::make_shared<ServiceTimerId>(0);
    *id = ctx_.timers.After(ctx_.settings.appOpenLoadDelay, [this, adUnitId, callback = std::move(callback), id] {
        std::erase(pendingLoads_, *id);
        std::shared_ptr<AppOpenAd> ad;
        std::optional<LoadAdError> error;
        if (adUnitId.empty()) {
            error = LoadAdError{{1, kDomain, "Invalid request: the ad unit ID is empty."}, {}};
        } else if (Random::Value() >= ctx_.settings.appOpenFillRate) {
            // With a fill rate of 0.8, a draw of 0.8 gives no fill and 0.79 gives an ad.
            error = LoadAdError{{3, kDomain, "No fill."}, {}};
        } else {
            ResponseInfo info{fmt::format("house-app-open-{:06d}", ++responses_), "house"};
            ad = std::make_shared<LocalAppOpenAd>(*this, alive_, info);
        }
        // Exactly one of ad and error is set.
        if (callback) Raise([callback, ad, error] { callback(ad, error); });
    });
    pendingLoads_.push_back(*id);
}

void LocalAppOpenAdSdk::Opened(LocalAppOpenAd* ad) {
    showing_ = ad;
    // Keeps the ad alive while it is on screen, even if the game drops its own reference.
    showingHold_ = ad->shared_from_this();
    shownAt_ = ctx_.timers.Now();
    if (ctx_.settings.headless)
        autoCloseTimer_ = ctx_.timers.After(ctx_.settings.autoCloseSeconds, [this] {
            // This timer has just fired, so its id is forgotten before Close tries to cancel it.
            autoCloseTimer_ = 0;
            Close();
        });
}

void LocalAppOpenAdSdk::Forget(LocalAppOpenAd* ad) {
    // Destroying an ad that is not on screen leaves the one that is untouched.
    if (showing_ != ad) return;
    ctx_.timers.Cancel(autoCloseTimer_);
    autoCloseTimer_ = 0;
    showing_ = nullptr;
    showingHold_.reset();
}

std::optional<LocalAppOpenAdSdk::Showing> LocalAppOpenAdSdk::FullScreen() const {
    if (!showing_) return std::nullopt;
    return Showing{ctx_.timers.Now() - shownAt_};
}

void LocalAppOpenAdSdk::Close() {
    if (!showing_) return;
    LocalAppOpenAd* ad = showing_;
    // The hold moves to a local and the slot is emptied before the event: a handler can then show
    // the next ad, while this one lives until Closed returns.
    auto hold = std::move(showingHold_);
    showing_ = nullptr;
    ctx_.timers.Cancel(autoCloseTimer_);
    autoCloseTimer_ = 0;
    ad->Closed();
}

void LocalAppOpenAdSdk::Click() {
    // A click raises the event and leaves the ad on screen.
    if (showing_) showing_->Clicked();
}

}  // namespace platform
