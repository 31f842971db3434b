/*
 * Follows the app-open ad from load to close through the ads manager and the local ad SDK,
 * including failed loads, failed opens and returns to the foreground. Each test starts the
 * manager, runs past the fixture's 0.1 second load delay, then asks for the ad directly or by
 * pausing and resuming the app. Outcomes are read from the log, the SDK's count of load requests
 * and the recorded revenue and analytics events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppLifecycle.h"

using namespace platform;
using game::ManagerAds;

class AppOpenAdsTest : public adstest::AdsFixture {
protected:
    void TearDown() override {
        // The pause state is static and outlives the fixture, so a case that stopped halfway must
        // not leave the next one paused.
        AppLifecycle::SetPaused(false);
        AdsFixture::TearDown();
    }
    // Pauses and resumes with no frame in between; callers step at least one frame afterwards
    // before checking what the return brought up.
    static void BackgroundAndBack() {
        AppLifecycle::SetPaused(true);
        AppLifecycle::SetPaused(false);
    }
    LocalAppOpenAdSdk& appOpen() { return services().localAppOpen(); }
};

TEST_F(AppOpenAdsTest, PaidEventReportsMicroUnitsToBothServices) {
    // In millionths of a currency unit, so 1.234567 EUR. That many digits make single and double
    // precision give different results, which the checks below rely on.
    settings().appOpenValueMicros = 1234567;
    settings().appOpenCurrency = "EUR";
    ManagerAds& ads = Start();
    Run(0.2);
    ASSERT_TRUE(ads.IsAdAvailable());
    LogCapture log;
    ads.ShowAppOpenAd();
    Run(0);
    EXPECT_TRUE(log.Has("Showing app open ad."));
    EXPECT_TRUE(log.Has("App open ad full screen content opened."));
    EXPECT_TRUE(log.Has("App open ad recorded an impression."));
    EXPECT_TRUE(log.Has("App open ad paid 1234567 EUR."));
    EXPECT_TRUE(log.HasError("=> Adjust Value : 1234567"));
    EXPECT_TRUE(log.HasError("=> Adjust 1000000 : 1.234567"));

    auto revenue = Revenue("admob_sdk");
    ASSERT_EQ(revenue.size(), 1u);
    // Both operands are floats, so the quotient is about 1.234567046 once widened to double. The
    // analytics event further down divides in double and gets 1.234567.
    EXPECT_EQ(revenue[0]["revenue"].get<double>(), static_cast<double>(1234567.f / 1000000.f));
    EXPECT_NE(revenue[0]["revenue"].get<double>(), 1.234567);  // single precision, not double
    EXPECT_EQ(revenue[0]["currency"], "EUR");
    EXPECT_FALSE(revenue[0].contains("ad_revenue_network"));
    EXPECT_FALSE(revenue[0].contains("ad_revenue_unit"));
    EXPECT_FALSE(revenue[0].contains("ad_revenue_placement"));

    auto events = AnalyticsEvents("ad_impression");
    ASSERT_EQ(events.size(), 1u);
    // Comparing the dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(events[0]["params"].dump(),
              R"({"ad_platform":"AdMob","ad_source":"AdMob","value":1.234567,"currency":"USD"})");
    EXPECT_EQ(events[0]["params"]["value"].get<double>(), 1234567 / 1000000.0);
}

TEST_F(AppOpenAdsTest, CloseBringsBackTheBannerLoadsTheNextAndRunsTheHook) {
    ManagerAds& ads = Start();
    Run(0.2);
    int hook = 0;
    ads.closeOpenAds = [&] { ++hook; };
    ads.ShowAppOpenAd();
    Run(0);
    EXPECT_FALSE(house().BannerVisible());
    // Counted after the ad is up, so the one extra request expected below can come only from
    // closing it.
    const int loads = appOpen().LoadRequests();
    LogCapture log;
    appOpen().Close();
    // Twelve frames, enough for the reload to get past its 0.1 second delay and have the next ad
    // ready.
    Run(0.2);
    EXPECT_TRUE(log.Has("App open ad full screen content closed."));
    EXPECT_TRUE(house().BannerVisible());
    EXPECT_EQ(appOpen().LoadRequests(), loads + 1);
    EXPECT_EQ(hook, 1);
    EXPECT_TRUE(ads.IsAdAvailable());  // the next one
}

TEST_F(AppOpenAdsTest, ForegroundWithNoAdLogsAndLoadsWithoutShowing) {
    settings().appOpenFillRate = 0;
    // Starts before the manager does, because the failure it looks for belongs to the very first
    // load.
    LogCapture log;
    ManagerAds& ads = Start();
    Run(0.2);
    EXPECT_TRUE(log.HasError("app open ad failed to load an ad with error : "
                             "{ \"Code\": 3, \"Message\": \"No fill.\", \"Domain\": \"org.tarmaq.houseads\" }"));
    const int loads = appOpen().LoadRequests();
    Run(2);
    EXPECT_EQ(appOpen().LoadRequests(), loads);  // a failed load is not retried

    // The new fill rate has no effect until something asks for a load, and here that is the return
    // to the foreground.
    settings().appOpenFillRate = 1;
    BackgroundAndBack();
    Run(0);
    EXPECT_TRUE(log.HasError("App open ad is not ready yet."));
    EXPECT_EQ(appOpen().LoadRequests(), loads + 1);
    Run(0.5);
    EXPECT_FALSE(appOpen().FullScreen());  // loaded, but shown only on the next ask
    EXPECT_TRUE(ads.IsAdAvailable());
    BackgroundAndBack();
    Run(0);
    EXPECT_TRUE(appOpen().FullScreen());
}

TEST_F(AppOpenAdsTest, ComingBackWhileTheAdIsUpLeavesItAlone) {
    ManagerAds& ads = Start();
    Run(0.2);
    int hook = 0;
    ads.closeOpenAds = [&] { ++hook; };
    ads.ShowAppOpenAd();
    Run(0);
    // The baseline for showing that a return with the ad already up asks for no further load.
    const int loads = appOpen().LoadRequests();
    BackgroundAndBack();
    Run(0.2);
    EXPECT_TRUE(appOpen().FullScreen());
    EXPECT_EQ(appOpen().LoadRequests(), loads);
    appOpen().Close();
    Run(0.1);
    // Exactly one call: coming back to the foreground did not count as a close.
    EXPECT_EQ(hook, 1);
    EXPECT_TRUE(house().BannerVisible());
}

// A full-screen ad on a phone takes the foreground and gives it back when it
// closes; that return is not the player's, and an app-open ad then would be
// a second ad straight behind the first.
TEST_F(AppOpenAdsTest, TheReturnFromAFullScreenAdShowsNoAppOpenAd) {
    LogCapture log;
    ManagerAds& ads = Start();
    Run(0.3);
    ASSERT_TRUE(ads.IsAdAvailable());
    ads.ShowInterstitial();
    ASSERT_TRUE(house().FullScreen());
    AppLifecycle::SetPaused(true);  // the ad's own screen takes over
    // Closed while the app is still paused, the order a phone gives: the ad goes first, then the
    // game gets the foreground back.
    house().Close();
    AppLifecycle::SetPaused(false);
    Run(0.1);
    EXPECT_FALSE(appOpen().FullScreen());
    EXPECT_TRUE(log.Has("App open ad not shown: the game is back from a full-screen ad."));

    Run(3);
    // The refused return did not use up the loaded ad, and the refusal does not last: an ordinary
    // return shows it.
    BackgroundAndBack();  // the player, a while later
    Run(0);
    EXPECT_TRUE(appOpen().FullScreen());
}

TEST_F(AppOpenAdsTest, FailedOpensReloadElevenTimesAtMost) {
    settings().appOpenShowFailRate = 1;
    ManagerAds& ads = Start();
    LogCapture log;
    // Each pass waits for a load, asks for the ad and steps one frame for the open to fail. The
    // first pass uses the ad loaded at start; failures 1 to 11 each load another, which feeds
    // passes 2 to 12.
    for (int i = 0; i < 12; ++i) {
        Run(0.2);
        ads.ShowAppOpenAd();
        Run(0);
    }
    EXPECT_EQ(ads.countLoadOpenAds, 11);
    const auto failures = std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogCapture::Line& l) {
        return l.error && l.text.starts_with("App open ad failed to open full screen content with error : ");
    });
    EXPECT_EQ(failures, 12);
    // The twelfth failure is past the limit and loads nothing, so no ad is left.
    EXPECT_FALSE(ads.IsAdAvailable());
}
