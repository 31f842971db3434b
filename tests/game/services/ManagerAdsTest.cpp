#include <gtest/gtest.h>

#include <vector>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppLifecycle.h"

using namespace platform;
using game::ManagerAds;

class ManagerAdsTest : public adstest::AdsFixture {
protected:
    // Waits for the first loads, so an interstitial and a rewarded video are ready.
    ManagerAds& StartReady() {
        ManagerAds& ads = Start();
        Run(0.2);
        // EXPECT and not ASSERT, because the fatal form can't be used in a function that returns a
        // value. A failure here is recorded and the test still goes on.
        EXPECT_TRUE(house().IsInterstitialReady());
        EXPECT_TRUE(house().IsRewardedVideoAvailable());
        return ads;
    }
};

TEST_F(ManagerAdsTest, StartUpInitialisesEverySdkAndLoadsTheBannerHidden) {
    // The capture has to exist before Start, since the first two lines it should hold are written
    // during start-up.
    LogCapture log;
    ManagerAds& ads = Start();
    Run(0.2);
    EXPECT_EQ(ManagerAds::ins.Get(), &ads);
    EXPECT_EQ(ads.appKey, "3f1b97ae");
    EXPECT_EQ(house().appKey(), "3f1b97ae");
    EXPECT_TRUE(house().initialized());
    EXPECT_TRUE(house().clientSideCallbacks());
    EXPECT_TRUE(house().trackNetworkState());
    EXPECT_TRUE(house().consent());  // desktop: consent at once
    EXPECT_TRUE(services().localAppOpen().pauseInBackground());
    EXPECT_TRUE(services().localAppOpen().mainThreadEvents());
    // Start-up makes one request for each format. The other tests count from here, so a total of 2
    // elsewhere means exactly one further request.
    EXPECT_EQ(house().LoadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(house().LoadRequests(AdFormat::Rewarded), 1);
    EXPECT_FALSE(house().BannerVisible());
    EXPECT_TRUE(ads.IsAdAvailable());
    EXPECT_TRUE(services().localSocial().IsInitialized());
    EXPECT_EQ(services().localSocial().Activations(), 1);
    // A fatal check, because the next lines index into the captured lines.
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "CMP: START :isCMPConsent: True");
    EXPECT_EQ(log.Lines()[1].text, "ManagerAds Ironsource Start");
    EXPECT_TRUE(log.Has("Loading the app open ad."));

    ads.ShowBanner();
    EXPECT_TRUE(house().BannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(house().BannerVisible());
}

TEST_F(ManagerAdsTest, ASecondManagerRemovesItself) {
    ManagerAds& first = Start();
    auto* go = GameObject::Create("ManagerAds (2)");
    go->AddComponent<ManagerAds>();
    Run(0.2);
    EXPECT_EQ(ManagerAds::ins.Get(), &first);
    EXPECT_EQ(GameObject::Find("ManagerAds (2)"), nullptr);
    // Still the one request of the first manager: the second one is gone before it asks for any
    // ads of its own.
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 1);
}

TEST_F(ManagerAdsTest, RewardedWithNothingReadyNeverCallsBack) {
    ManagerAds& ads = Start();  // the first video is still loading
    std::vector<bool> calls;
    // With no video ready, the call only asks for another load and doesn't keep the callback. Ten
    // seconds later that load has long had time to finish, and still nothing is called or counted
    // as shown.
    ads.ShowRewarded([&](bool earned) { calls.push_back(earned); });
    EXPECT_EQ(house().LoadRequests(AdFormat::Rewarded), 2);
    EXPECT_FALSE(house().FullScreen());
    Run(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(AnalyticsEvents("SHOW_REWARDED").empty());
}

TEST_F(ManagerAdsTest, RewardedCallbackArrivesAtMostOnce) {
    struct Case {
        const char* name;
        double watch;
        bool lateReward;
        std::vector<bool> calls;
    };
    // The reward comes between 2 and 6 seconds of watching. Closing at 2.0 therefore reports
    // false, and closing at 6.0 finds true already reported. With lateReward the close at 6.0
    // comes first and reports false, and the reward that follows must not add a second call.
    const Case cases[] = {
        {"closed early", 2.0, false, {false}},
        {"watched to the end, then closed", 6.0, false, {true}},
        {"reward reported after the close", 6.0, true, {false}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once for the test. Running it again gives each case
        // its own services and counters, without which the exact counts below would add up across
        // cases.
        SetUp();
        settings().lateReward = c.lateReward;
        ManagerAds& ads = StartReady();
        std::vector<bool> calls;
        ads.ShowRewarded([&](bool earned) { calls.push_back(earned); });
        Run(c.watch);
        house().Close();
        Run(1.0);
        EXPECT_EQ(calls, c.calls) << c.name;
        // The stored callback is emptied once it has been used, which is what keeps a later reward
        // from calling it again.
        EXPECT_FALSE(ads.OnCompleteRewardMethod) << c.name;
        EXPECT_EQ(AnalyticsEvents("SHOW_REWARDED").size(), 1u) << c.name;
        EXPECT_EQ(house().LoadRequests(AdFormat::Rewarded), 2) << c.name;  // the next one after the close
    }
}

TEST_F(ManagerAdsTest, RewardedPaysBeforeTheCloseWhenWatched) {
    ManagerAds& ads = StartReady();
    std::vector<bool> calls;
    ads.ShowRewarded([&](bool earned) { calls.push_back(earned); });
    EXPECT_FALSE(house().BannerVisible());
    // Long enough for the reward to arrive while the ad is still on screen. The callback gets true
    // at that point, and the close that follows must not add a false.
    Run(5.2);
    EXPECT_TRUE(house().FullScreen());
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_TRUE(ads.receivedRewardComplete);
    house().Close();
    Run(0.5);
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_FALSE(house().BannerVisible());  // not brought back after a rewarded ad
}

TEST_F(ManagerAdsTest, FailedRewardedShowBringsTheBannerBackAndKeepsTheCallbackPending) {
    ManagerAds& ads = StartReady();
    // Changed only after the first video has loaded, so the failure lies in the show and not in
    // the load.
    settings().showFailRate = 1;
    std::vector<bool> first, second;
    ads.ShowRewarded([&](bool earned) { first.push_back(earned); });
    Run(0.1);
    EXPECT_TRUE(house().BannerVisible());
    // A failed show brings neither a reward nor a close, so nothing has used up the callback and
    // it stays stored.
    EXPECT_TRUE(ads.OnCompleteRewardMethod);

    settings().showFailRate = 0;
    ads.ShowRewarded(nullptr);  // nothing ready: asks for one
    Run(0.2);
    ads.ShowRewarded([&](bool earned) { second.push_back(earned); });
    Run(6);
    house().Close();
    Run(0.1);
    // The first callback was still pending, but the later show put its own in its place. The
    // reward goes to the second one alone.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(ManagerAdsTest, InterstitialCloseRestoresTimeScaleAndBanner) {
    ManagerAds& ads = StartReady();
    // The game stands still when the ad opens. The close sets the scale to 1 and doesn't return to
    // the earlier 0.
    Time::SetTimeScale(0);
    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    EXPECT_FALSE(house().BannerVisible());
    ASSERT_TRUE(house().FullScreen());
    Run(1);
    EXPECT_EQ(closed, 0);
    house().Close();
    Run(0.1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(house().BannerVisible());
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_EQ(AnalyticsEvents("SHOW_INTER").size(), 1u);
    // More time after the close shows that the callback isn't repeated.
    Run(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(ManagerAdsTest, InterstitialCallbackIsDroppedWhenNothingIsReadyAndReplacedByANewerShow) {
    ManagerAds& ads = Start();
    int dropped = 0, first = 0, latest = 0;
    // The callback isn't kept for the ad that is still loading, so it stays at 0 even though that
    // ad is later shown and closed.
    ads.ShowInterstitial([&] { ++dropped; });  // still loading
    Run(0.2);
    ads.ShowInterstitial([&] { ++first; });
    ads.ShowInterstitial(nullptr);  // on screen already: asks for the next
    // Time for the requested load to finish, so an interstitial is ready when the last show hands
    // over its callback.
    Run(0.2);
    ads.ShowInterstitial([&] { ++latest; });  // the network is busy, but the callback is replaced
    house().Close();
    Run(0.1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(latest, 1);
}

// The two networks know nothing of each other's ads: without the manager
// minding it, an app-open ad asked for under a rewarded one (the player
// coming back to the app, the boot's request) waited behind it and showed as
// soon as it closed.
TEST_F(ManagerAdsTest, OneFullScreenAdAtATime) {
    LogCapture log;
    ManagerAds& ads = StartReady();
    ASSERT_TRUE(ads.IsAdAvailable());
    LocalAppOpenAdSdk& appOpen = services().localAppOpen();
    std::vector<bool> rewarded;
    ads.ShowRewarded([&](bool earned) { rewarded.push_back(earned); });
    ASSERT_TRUE(house().FullScreen());

    ads.ShowAppOpenAd();
    Run(0.1);
    EXPECT_FALSE(appOpen.FullScreen()) << "shown over the rewarded ad";
    EXPECT_TRUE(log.Has("ManagerAds: app-open ad not shown: another full-screen ad is on screen"));
    house().Close();
    Run(0.1);
    // Closed after a tenth of a second, well before the reward, hence false.
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_FALSE(appOpen.FullScreen()) << "it waited behind the rewarded ad";

    // The same call succeeds once the screen is free, so the earlier refusal was due to the
    // rewarded ad and not to a lack of app-open ads.
    ads.ShowAppOpenAd();
    ASSERT_TRUE(appOpen.FullScreen());
    int closed = 0;
    // Now the other way round: both shows are refused under the app-open ad and their callbacks
    // dropped. The list keeps its single entry from before.
    ads.ShowInterstitial([&] { ++closed; });
    ads.ShowRewarded([&](bool earned) { rewarded.push_back(earned); });
    EXPECT_FALSE(house().FullScreen()) << "shown over the app-open ad";
    appOpen.Close();
    Run(0.5);
    EXPECT_FALSE(house().FullScreen());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(rewarded.size(), 1u);
}

TEST_F(ManagerAdsTest, FailedLoadsAreRetriedElevenTimesOverTheManagersLife) {
    settings().fillRate = 0;
    ManagerAds& ads = Start();
    Run(0.35);  // three failures, each retried at once
    EXPECT_EQ(ads.countLoadInterside, 3);
    // The fourth load is still under way at this point, and its outcome is decided when it ends.
    // It fills, so the count stays at 3.
    settings().fillRate = 1;
    Run(0.1);
    ASSERT_TRUE(house().IsInterstitialReady());

    // Set before the close, so that the reload it triggers fails too.
    settings().fillRate = 0;
    ads.ShowInterstitial();
    house().Close();
    Run(3);  // the reload after the close and every retry fail
    // The successful load doesn't reset the counter: 3 earlier retries plus 8 after the close make
    // 11.
    EXPECT_EQ(ads.countLoadInterside, 11);
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 1 + 3 + 1 + 8);
    EXPECT_FALSE(house().Loading(AdFormat::Interstitial));  // the twelfth failure was not retried
    EXPECT_EQ(ads.countLoadRewardVideo, 3);  // each format counts for itself
    EXPECT_EQ(ads.countLoadBanner, 3);

    ads.ShowInterstitial();  // a show still asks for a load
    EXPECT_TRUE(house().Loading(AdFormat::Interstitial));
    Run(0.2);
    // The requested load fails as well, but with the retries used up it is neither counted nor
    // repeated.
    EXPECT_EQ(ads.countLoadInterside, 11);
}

TEST_F(ManagerAdsTest, AppPauseIsPassedToTheNetwork) {
    Start();
    LogCapture log;
    AppLifecycle::SetPaused(true);
    EXPECT_TRUE(house().paused());
    EXPECT_TRUE(log.Has("ManagerAds OnApplicationPause: True"));
    AppLifecycle::SetPaused(false);
    EXPECT_FALSE(house().paused());
    EXPECT_TRUE(log.Has("ManagerAds OnApplicationPause: False"));
}

TEST_F(ManagerAdsTest, SocialSdkStartAndGameVisibility) {
    Start();
    Run(0.1);
    services().localSocial().SetGameShown(false);
    Run(0);
    EXPECT_EQ(Time::timeScale(), 0.f);
    services().localSocial().SetGameShown(true);
    Run(0);
    EXPECT_EQ(Time::timeScale(), 1.f);

    // The second half needs a fresh set-up, with the failure chosen before Start, because the
    // social SDK is initialised during start-up.
    SetUp();
    settings().socialInitFails = true;
    LogCapture log;
    Start();
    Run(0.1);
    EXPECT_TRUE(log.Has("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(services().localSocial().Activations(), 0);
}

TEST_F(ManagerAdsTest, AnalyticsCollectionIsSwitchedOnWhateverTheDependencyCheckSays) {
    for (const char* status : {"available", "missing"}) {
        SetUp();
        settings().analyticsDependencies = status;
        // Switched off first, so the true found below can only come from the start-up.
        services().analytics().SetAnalyticsCollectionEnabled(false);
        LogCapture log;
        Start();
        services().localAnalytics().Join();
        Run(0.1);
        EXPECT_TRUE(services().analytics().AnalyticsCollectionEnabled()) << status;
        // The error line must appear for "missing" and be absent for "available". The std::string
        // makes this a comparison of text and not of pointers.
        EXPECT_EQ(log.HasError("Could not resolve all Firebase dependencies: UnavailableMissing"),
                  std::string(status) == "missing");
    }
}
