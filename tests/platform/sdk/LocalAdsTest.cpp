#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/AppLifecycle.h"
#include "SdkFixture.h"

using namespace platform;

namespace {

// Every mediation event, in the order the main thread heard them.
struct Events {
    // Holds short names with the prefix i. for interstitial, r. for rewarded and b. for banner.
    // Tests compare the whole list, so a surplus or misplaced event fails as surely as a missing
    // one.
    std::vector<std::string> seen;
    std::vector<ImpressionData> impressions;
    // Declared after the two vectors and therefore destroyed before them, as the connected
    // handlers write into those vectors.
    Connections hooks;
    // The handlers capture this, so an Events has to stay where it was built. It is built before
    // Init so that nothing raised by the start or the first load is missed.
    explicit Events(MediationSdk& m) {
        // The inner lambda outlives this helper and keeps only the pointer to name, which holds
        // because the calls below pass string literals.
        auto on = [this](Signal<>& s, const char* name) {
            hooks.Add(s.Connect([this, name] { seen.push_back(name); }));
        };
        // The error itself is dropped: these tests check that a failure was raised and when, not
        // what it says.
        auto onError = [this](Signal<const MediationError&>& s, const char* name) {
            hooks.Add(s.Connect([this, name](const MediationError&) { seen.push_back(name); }));
        };
        on(m.interstitialReady, "i.ready");
        onError(m.interstitialLoadFailed, "i.loadFailed");
        on(m.interstitialOpened, "i.opened");
        on(m.interstitialShown, "i.shown");
        onError(m.interstitialShowFailed, "i.showFailed");
        on(m.interstitialClosed, "i.closed");
        on(m.rewardedReady, "r.ready");
        onError(m.rewardedLoadFailed, "r.loadFailed");
        on(m.rewardedOpened, "r.opened");
        onError(m.rewardedShowFailed, "r.showFailed");
        hooks.Add(m.rewardedRewarded.Connect([this](const RewardPlacement&) { seen.push_back("r.rewarded"); }));
        on(m.rewardedClosed, "r.closed");
        on(m.bannerLoaded, "b.loaded");
        onError(m.bannerLoadFailed, "b.loadFailed");
        hooks.Add(m.impressionDataReady.Connect([this](const ImpressionData* d) {
            // Noted even when the data pointer is null, so seen can hold more impressions than the
            // impressions vector does.
            seen.push_back("impression");
            // Copied, so a test can look at the data long after the signal has returned.
            if (d) impressions.push_back(*d);
        }));
    }
    // Forgets what was heard but leaves the handlers connected. Tests call it after loading, so
    // that the ready events do not clutter the sequence of the show.
    void Clear() {
        seen.clear();
        impressions.clear();
    }
};

using Seen = std::vector<std::string>;

}  // namespace

class LocalAdsTest : public sdktest::SdkFixture {
protected:
    // Asked for anew on each call, so it is still right after a test has called SetUp a second
    // time.
    LocalMediationSdk& ads() { return services().localMediation(); }
    // With client-side callbacks on, a reward is raised as r.rewarded. With them off, a fully
    // watched ad raises r.closed alone, as the outcomes table below shows.
    void Start() {
        ads().Init("3f1b97ae");
        ads().SetClientSideCallbacks(true);
    }
};

TEST_F(LocalAdsTest, LoadsTakeTheirDelayAndFillByTheFillRate) {
    Events ev(ads());
    Start();
    ads().LoadInterstitial();
    ads().LoadInterstitial();  // already loading: nothing more
    // At 0.05 s the load is still under way and at 0.15 s in all it is done, so the delay must lie
    // between the two.
    Run(0.05);
    EXPECT_FALSE(ads().IsInterstitialReady());
    Run(0.1);
    EXPECT_TRUE(ads().IsInterstitialReady());
    EXPECT_EQ(ev.seen, Seen{"i.ready"});

    // Applies to the next load only: the interstitial that is already loaded is not touched, while
    // the rewarded load has no chance of filling and ends in r.loadFailed.
    settings().fillRate = 0;
    ads().LoadRewardedVideo();
    Run(0.2);
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());
    EXPECT_EQ(ev.seen, (Seen{"i.ready", "r.loadFailed"}));
}

TEST_F(LocalAdsTest, EventsWaitForTheMainThread) {
    Events ev(ads());
    Start();
    ads().LoadInterstitial();
    // Moves the timers without draining the main thread queue, the two halves that Run does
    // together. The load finishes here, but its event stays queued until Drain.
    services().timers().Advance(1.0);  // loaded, but not yet delivered
    EXPECT_TRUE(ev.seen.empty());
    services().mainThread().Drain();
    EXPECT_EQ(ev.seen, Seen{"i.ready"});
}

TEST_F(LocalAdsTest, RewardedCountsDownBeforeItPays) {
    Events ev(ads());
    Start();
    ads().LoadRewardedVideo();
    Run(0.2);
    ev.Clear();
    ads().ShowRewardedVideo();
    Run(1.0);
    ASSERT_TRUE(ads().FullScreen());
    EXPECT_EQ(ads().FullScreen()->format, AdFormat::Rewarded);
    // With 4.0 s left after 1.0 s of watching, the countdown is 5 s long. The tolerance allows for
    // the steps in which time advances.
    EXPECT_NEAR(ads().FullScreen()->countdownLeft, 4.0, 0.05);
    EXPECT_EQ(ev.seen, (Seen{"r.opened", "impression"}));
    // Brings the total to 5.1 s, just past the 5 s countdown. The reward is earned at that point,
    // but the ad stays up until Close.
    Run(4.1);
    EXPECT_TRUE(ads().FullScreen()->rewardEarned);
    ads().Close();
    Run(0);
    EXPECT_EQ(ev.seen, (Seen{"r.opened", "impression", "r.rewarded", "r.closed"}));
    EXPECT_FALSE(ads().FullScreen());
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());  // used up
}

TEST_F(LocalAdsTest, RewardedOutcomesByHowItEnds) {
    struct Case {
        const char* name;
        double watch;
        bool lateReward;
        bool clientSide;
        // What follows the r.opened and impression that all the cases share.
        Seen tail;
    };
    // The countdown takes 5 s, so watching for 2.0 s earns nothing and 6.0 s earns the reward. The
    // other two flags then decide whether the reward comes before the close, after it, or not at
    // all.
    const Case cases[] = {
        {"closed early", 2.0, false, true, {"r.closed"}},
        {"watched", 6.0, false, true, {"r.rewarded", "r.closed"}},
        {"reward after close", 6.0, true, true, {"r.closed", "r.rewarded"}},
        {"server-side reward", 6.0, false, false, {"r.closed"}},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh start. It has to come before the settings of the case, and ev is
        // local to the loop body, so the old recorder is gone by then.
        SetUp();
        settings().lateReward = c.lateReward;
        Events ev(ads());
        Start();
        // Must follow Start, which turns the callbacks on.
        ads().SetClientSideCallbacks(c.clientSide);
        ads().LoadRewardedVideo();
        Run(0.2);
        ev.Clear();
        ads().ShowRewardedVideo();
        Run(c.watch);
        ads().Close();
        Run(0);
        Seen expected{"r.opened", "impression"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(ev.seen, expected) << c.name;
    }
}

TEST_F(LocalAdsTest, HeadlessAdsCloseThemselvesOnceSettled) {
    settings().headless = true;
    settings().autoCloseSeconds = 0.5;
    Events ev(ads());
    Start();
    ads().LoadRewardedVideo();
    ads().LoadInterstitial();
    Run(0.2);
    ads().ShowRewardedVideo();
    // The countdown ends at 5.0 s and the close is due at 5.5 s. At 5.2 s the ad is therefore
    // still up, and the further 0.4 s reaches 5.6 s, when it has gone.
    Run(5.2);
    EXPECT_TRUE(ads().FullScreen());  // paid, closes 0.5 s later
    Run(0.4);
    EXPECT_FALSE(ads().FullScreen());
    ads().ShowInterstitial();
    // An interstitial has no countdown to wait for, so 0.6 s is enough for the 0.5 s automatic
    // close.
    Run(0.6);
    EXPECT_FALSE(ads().FullScreen());
    EXPECT_EQ(std::count(ev.seen.begin(), ev.seen.end(), "r.rewarded"), 1);
    EXPECT_EQ(std::count(ev.seen.begin(), ev.seen.end(), "i.closed"), 1);
}

TEST_F(LocalAdsTest, ShowFailuresAndOneAdAtATime) {
    Events ev(ads());
    Start();
    ads().ShowInterstitial();  // nothing loaded
    ads().LoadInterstitial();
    ads().LoadRewardedVideo();
    Run(0.2);
    ads().ShowInterstitial();
    ads().ShowRewardedVideo();  // the interstitial is up
    Run(0);
    // The first failure comes from showing with nothing loaded. The last comes from asking for the
    // rewarded ad while the interstitial is still on screen, which does not disturb the
    // interstitial.
    EXPECT_EQ(ev.seen, (Seen{"i.showFailed", "i.ready", "r.ready", "i.opened", "i.shown", "impression",
                             "r.showFailed"}));
    ads().Close();
    Run(0);
    // A rate of 1 makes the show fail even though no other ad is up any more.
    settings().showFailRate = 1;
    ev.Clear();
    ads().ShowRewardedVideo();
    Run(0);
    EXPECT_EQ(ev.seen, (Seen{"r.showFailed"}));
    EXPECT_FALSE(ads().IsRewardedVideoAvailable());  // a failed show uses the ad up
}

TEST_F(LocalAdsTest, ImpressionsCarryTheConfiguredRevenue) {
    settings().impressionRevenue = 0.02;
    settings().adNetwork = "house";
    Events ev(ads());
    Start();
    ads().LoadInterstitial();
    Run(0.2);
    ads().ShowInterstitial();
    Run(0);
    // An assertion rather than an expectation, since the next line indexes the vector.
    ASSERT_EQ(ev.impressions.size(), 1u);
    const ImpressionData& d = ev.impressions[0];
    EXPECT_EQ(d.revenue, 0.02);
    EXPECT_EQ(d.adNetwork, "house");
    EXPECT_EQ(d.adUnit, "interstitial");
    EXPECT_EQ(d.placement, "DefaultInterstitial");
    EXPECT_FALSE(d.instanceName.empty());
    EXPECT_NE(d.allData.find("\"revenue\":0.02"), std::string::npos);

    ads().Close();
    settings().impressionRevenue = -1;  // the network reports no revenue
    ads().LoadInterstitial();
    Run(0.2);
    ads().ShowInterstitial();
    Run(0);
    ASSERT_EQ(ev.impressions.size(), 2u);
    // Checks that the revenue is absent. A -1 passed through as it stands would count as true here
    // and fail.
    EXPECT_FALSE(ev.impressions[1].revenue);
}

TEST_F(LocalAdsTest, BannerLoadedHiddenStaysHiddenAcrossReloads) {
    Events ev(ads());
    Start();
    ads().LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    // Called while the load is still running: the wish to stay hidden is remembered and outlasts
    // both this load and the next one.
    ads().HideBanner();
    Run(0.2);
    EXPECT_EQ(ev.seen, Seen{"b.loaded"});  // no impression while hidden
    EXPECT_FALSE(ads().BannerVisible());
    ads().LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Run(0.2);
    EXPECT_FALSE(ads().BannerVisible());
    ads().DisplayBanner();
    Run(0);
    EXPECT_TRUE(ads().BannerVisible());
    // Both loads are reported although the banner is hidden, but the impression waits until it is
    // first displayed.
    EXPECT_EQ(ev.seen, (Seen{"b.loaded", "b.loaded", "impression"}));
    ads().HideBanner();
    ads().DisplayBanner();  // the same creative again: no second impression
    Run(0);
    EXPECT_EQ(ev.impressions.size(), 1u);
}

TEST_F(LocalAdsTest, LoadsBeforeInitFail) {
    // Start is left out on purpose. Loading too early is answered with failure events rather than
    // silence.
    Events ev(ads());
    ads().LoadInterstitial();
    ads().LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Run(0.2);
    EXPECT_EQ(ev.seen, (Seen{"i.loadFailed", "b.loadFailed"}));
}

// ---- app-open ads ----

class LocalAppOpenTest : public sdktest::SdkFixture {
protected:
    LocalAppOpenAdSdk& sdk() { return services().localAppOpen(); }
    // Loads one ad and returns it, or null if the load failed. The callback writes to locals by
    // reference, so the load has to complete within the Run below.
    std::shared_ptr<AppOpenAd> LoadOne(std::optional<LoadAdError>* errorOut = nullptr) {
        std::shared_ptr<AppOpenAd> got;
        sdk().Load(settings().appOpenAdUnitId, AdRequest{},
                   [&](std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error) {
                       got = std::move(ad);
                       // Written on success too, which clears an error left in the caller's
                       // variable by an earlier load.
                       if (errorOut) *errorOut = error;
                   });
        Run(0.2);
        return got;
    }
};

TEST_F(LocalAppOpenTest, ShowRaisesOpenedImpressionPaidThenClosedOnClose) {
    // Millionths of the currency unit: 1234567 stands for 1.234567 euros and must arrive as the
    // same whole number.
    settings().appOpenValueMicros = 1234567;
    settings().appOpenCurrency = "EUR";
    sdk().SetRaiseAdEventsOnMainThread(true);
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    std::vector<std::string> seen;
    AdValue paid;
    // The handlers refer to seen and paid, which are declared before the connections and so
    // outlive them.
    const Connection openedHook = ad->fullScreenContentOpened.Connect([&] { seen.push_back("opened"); });
    const Connection impressionRecordedHook = ad->impressionRecorded.Connect([&] { seen.push_back("impression"); });
    const Connection paidHook = ad->paid.Connect([&](const AdValue& v) {
        seen.push_back("paid");
        paid = v;
    });
    const Connection closedHook = ad->fullScreenContentClosed.Connect([&] { seen.push_back("closed"); });
    ad->Show();
    EXPECT_TRUE(seen.empty());  // delivered on the main thread
    Run(0);
    EXPECT_TRUE(sdk().FullScreen());
    // Showing uses the ad up, even while it is still on screen.
    EXPECT_FALSE(ad->CanShowAd());
    sdk().Close();
    Run(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
    EXPECT_EQ(paid.value, 1234567);
    EXPECT_EQ(paid.currencyCode, "EUR");
}

TEST_F(LocalAppOpenTest, NoFillEmptyUnitAndExpiry) {
    std::optional<LoadAdError> error;
    settings().appOpenFillRate = 0;
    EXPECT_FALSE(LoadOne(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "No fill.");

    settings().appOpenFillRate = 1;
    settings().appOpenAdUnitId = "";
    EXPECT_FALSE(LoadOne(&error));
    ASSERT_TRUE(error);

    settings().appOpenAdUnitId = "unit";
    settings().appOpenExpirySeconds = 10;
    auto ad = LoadOne(&error);
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    // The ad was loaded at some point within the 0.2 s of LoadOne, so by now it is at least 10 s
    // old and has expired.
    Run(10);
    EXPECT_FALSE(ad->CanShowAd());
    bool failed = false;
    const Connection failedHook = ad->fullScreenContentFailed.Connect([&](const AdError&) { failed = true; });
    // Showing an expired ad is allowed, but it ends in the failed event and puts nothing on
    // screen.
    ad->Show();
    Run(0);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(sdk().FullScreen());
}

TEST_F(LocalAppOpenTest, DestroyedAdRaisesNothingMore) {
    sdk().SetRaiseAdEventsOnMainThread(true);
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    int events = 0;
    const Connection openedHook = ad->fullScreenContentOpened.Connect([&] { ++events; });
    const Connection paidHook = ad->paid.Connect([&](const AdValue&) { ++events; });
    ad->Show();
    ad->Destroy();  // before the queued events are delivered
    Run(0);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(sdk().FullScreen());
}

TEST_F(LocalAppOpenTest, AppLifecycleBecomesAppStateEvents) {
    sdk().SetRaiseAdEventsOnMainThread(true);
    std::vector<AppState> states;
    const Connection appStateChangedHook = sdk().appStateChanged.Connect([&](AppState s) { states.push_back(s); });
    // Works on state shared by the whole process. The test counts on starting unpaused, or this
    // first call would be no change, and it ends unpaused for the tests that follow.
    AppLifecycle::SetPaused(true);
    AppLifecycle::SetPaused(true);  // no change
    AppLifecycle::SetPaused(false);
    Run(0);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
