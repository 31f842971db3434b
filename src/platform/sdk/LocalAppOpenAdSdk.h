#pragma once
// The desktop's app-open ads: house ads drawn full-screen, loaded after
// `app_open_load_delay` with `app_open_fill_rate`, each impression paying
// `app_open_value_micros` in `app_open_currency`. The app's foreground and
// background changes come from AppLifecycle.
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdk/AppOpenAdSdk.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalAppOpenAd;

class LocalAppOpenAdSdk : public AppOpenAdSdk {
public:
    explicit LocalAppOpenAdSdk(ServiceContext context);
    ~LocalAppOpenAdSdk() override;

    void SetPauseAppInBackground(bool on) override { pauseInBackground_ = on; }
    void SetRaiseAdEventsOnMainThread(bool on) override { mainThreadEvents_ = on; }
    void Initialize(std::function<void()> onComplete) override;
    void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) override;

    // The ad now on screen, for drawing it; the player closes it with Close().
    struct Showing {
        double secondsShown;
    };
    std::optional<Showing> FullScreen() const;
    bool FullScreenShowing() const override { return FullScreen().has_value(); }
    void Close();
    void Click();

    bool initialized() const { return initialized_; }
    bool pauseInBackground() const { return pauseInBackground_; }
    bool mainThreadEvents() const { return mainThreadEvents_; }
    int LoadRequests() const { return loadRequests_; }
    const std::string& lastAdUnitId() const { return lastAdUnitId_; }

private:
    friend class LocalAppOpenAd;
    // Delivers an ad event on the main thread when asked to, else at once.
    void Raise(std::function<void()> fn);
    void Opened(LocalAppOpenAd* ad);
    void Forget(LocalAppOpenAd* ad);

    ServiceContext ctx_;
    bool pauseInBackground_ = false;
    bool mainThreadEvents_ = false;
    bool initialized_ = false;
    int loadRequests_ = 0;
    std::string lastAdUnitId_;
    int responses_ = 0;
    LocalAppOpenAd* showing_ = nullptr;
    std::shared_ptr<AppOpenAd> showingHold_;
    double shownAt_ = 0.0;
    ServiceTimerId autoCloseTimer_ = 0;
    std::vector<ServiceTimerId> pendingLoads_;
    // Ads outlive the SDK in their holders' hands; this tells them it is gone.
    std::shared_ptr<int> alive_;
    Connection paused_;
};

}  // namespace platform
