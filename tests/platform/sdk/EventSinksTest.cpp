/*
 * Drives the local attribution, analytics and social services and checks what they record and when
 * they call back. Revenue and analytics events are read back from JSON lines files, one record per
 * event. Handlers for attribution and social wait until Run is called, while the dependency check
 * answers on a thread of its own and has to be joined.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/Log.h"
#include "SdkFixture.h"

using namespace platform;

class EventSinksTest : public sdktest::SdkFixture {};

TEST_F(EventSinksTest, AdRevenueRecordsKeepOnlyWhatWasSet) {
    AdRevenue full("ironsource_sdk");
    full.SetRevenue(0.0125, "USD");
    full.adRevenueNetwork = "house";
    full.adRevenueUnit = "interstitial";
    full.adRevenuePlacement = "DefaultInterstitial";
    AdRevenue bare("admob_sdk");
    // The division is done in float, so the expected value further down is the float 1.234567f
    // widened to double. The double 1.234567 would not compare equal.
    bare.SetRevenue(static_cast<float>(1234567) / 1000000.f, "EUR");
    services().attribution().TrackAdRevenue(full);
    services().attribution().TrackAdRevenue(bare);

    auto records = JsonLinesFile::ReadAll(LocalAttributionSdk::DefaultFile());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "ad_revenue");
    EXPECT_EQ(records[0]["source"], "ironsource_sdk");
    EXPECT_EQ(records[0]["revenue"], 0.0125);
    EXPECT_EQ(records[0]["ad_revenue_network"], "house");
    EXPECT_EQ(records[0]["ad_revenue_placement"], "DefaultInterstitial");
    EXPECT_EQ(records[1]["revenue"].get<double>(), static_cast<double>(1.234567f));
    EXPECT_EQ(records[1]["currency"], "EUR");
    // A field that was never set is left out of the record, not written as empty.
    EXPECT_FALSE(records[1].contains("ad_revenue_network"));
}

TEST_F(EventSinksTest, AttributionStartReportsSessionAndOrganicAttribution) {
    AttributionConfig config;
    config.appToken = settings().attributionToken;
    config.environment = AttributionEnvironment::Production;
    config.logLevel = AttributionLogLevel::Verbose;
    std::vector<std::string> lines, calls;
    config.logDelegate = [&](const std::string& l) { lines.push_back(l); };
    config.sessionSuccess = [&](const AttributionSessionResult& r) { calls.push_back("session " + *r.message); };
    config.attributionChanged = [&](const AttributionInfo& a) { calls.push_back("tracker " + *a.trackerName); };
    services().attribution().Start(config);
    EXPECT_TRUE(calls.empty());  // handlers run on the main thread
    Run(0);
    // The order counts too: the session is reported before the attribution.
    EXPECT_EQ(calls, (std::vector<std::string>{"session Session tracked", "tracker Organic"}));
    EXPECT_FALSE(lines.empty());

    // Sets the fixture up again for the failing half. The config is reused, so the handlers set
    // above stay in place beside the new one.
    SetUp();
    config.appToken = "NOT-A-TOKEN";
    bool failed = false;
    config.sessionFailure = [&](const AttributionSessionResult&) { failed = true; };
    services().attribution().Start(config);
    Run(0);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(services().localAttribution().started());
}

TEST_F(EventSinksTest, AnalyticsEventsKeepParameterOrderAndTypes) {
    const std::array<AnalyticsParameter, 4> params{{
        {"ad_platform", "AdMob"}, {"value", 1.234567}, {"count", int64_t{3}}, {"currency", "USD"}}};
    services().analytics().LogEvent("ad_impression", params);
    services().analytics().LogEvent("SHOW_INTER");
    LogCapture log;
    // Not a valid event name: it is logged as an error and not recorded.
    services().analytics().LogEvent("9 bad name");
    // From here on events are dropped without an error, which is why the count below stays at 1.
    services().analytics().SetAnalyticsCollectionEnabled(false);
    services().analytics().LogEvent("SHOW_REWARDED");

    auto records = JsonLinesFile::ReadAll(LocalAnalyticsSdk::DefaultFile());
    ASSERT_EQ(records.size(), 2u);
    // Compares the text of the record, because comparing parsed objects could hide a change in
    // parameter order or number type.
    EXPECT_EQ(records[0].dump(),
              R"({"event":"ad_impression","params":{"ad_platform":"AdMob","value":1.234567,"count":3,"currency":"USD"}})");
    EXPECT_EQ(records[1].dump(), R"({"event":"SHOW_INTER","params":{}})");
    EXPECT_EQ(log.CountErrors(), 1);
}

TEST_F(EventSinksTest, DependencyCheckAnswersFromAnotherThread) {
    settings().analyticsDependencies = "missing";
    std::thread::id answeredOn;
    // Starts as the opposite of the expected answer, so a callback that never ran would be
    // noticed.
    DependencyStatus status = DependencyStatus::Available;
    services().analytics().CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        answeredOn = std::this_thread::get_id();
        status = s;
    });
    // The callback writes to locals of this test from another thread, so they may be read only
    // after the join.
    services().localAnalytics().Join();
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_STREQ(DependencyStatusName(status), "UnavailableMissing");
}

TEST_F(EventSinksTest, SocialInitialisesOnTheMainThread) {
    LocalSocialSdk& social = services().localSocial();
    // Counts across both halves. It reaches 2 because the callback runs even when initialisation
    // fails, so callers must ask IsInitialized for the outcome.
    int inits = 0;
    std::vector<bool> shown;
    social.Init([&] { ++inits; }, [&](bool s) { shown.push_back(s); });
    // Init only queues the work; the state changes once Run lets it happen.
    EXPECT_FALSE(social.IsInitialized());
    Run(0);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    EXPECT_EQ(social.Activations(), 1);
    social.SetGameShown(false);
    Run(0);
    EXPECT_EQ(shown, std::vector<bool>{false});

    SetUp();
    settings().socialInitFails = true;
    services().social().Init([&] { ++inits; }, nullptr);
    Run(0);
    EXPECT_EQ(inits, 2);
    EXPECT_FALSE(services().social().IsInitialized());
}
