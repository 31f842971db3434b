/*
 * Follows one ad impression from the ad network through ManagerAds to the two places that record
 * revenue, attribution and analytics. The tests set the revenue of an impression, show an
 * interstitial and read back what each side received. An impression without revenue must reach
 * neither, though its data is still logged.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/core/Log.h"

using namespace platform;
using game::ManagerAds;

class RevenueTest : public adstest::AdsFixture {};

TEST_F(RevenueTest, MediationImpressionGoesToAttributionAndAnalytics) {
    settings().impressionRevenue = 0.0123;
    ManagerAds& ads = Start();
    Run(0.2);
    ads.ShowInterstitial();
    Run(0);

    auto revenue = Revenue("ironsource_sdk");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["revenue"].get<double>(), 0.0123);
    EXPECT_EQ(revenue[0]["currency"], "USD");
    EXPECT_EQ(revenue[0]["ad_revenue_network"], "house");
    EXPECT_EQ(revenue[0]["ad_revenue_unit"], "interstitial");
    EXPECT_EQ(revenue[0]["ad_revenue_placement"], "DefaultInterstitial");

    auto events = AnalyticsEvents("ad_impression");
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0]["params"];
    std::vector<std::string> names;
    // Collects the keys in the order they are stored. The expected list is not alphabetical, so
    // this relies on AnalyticsEvents returning JSON that keeps insertion order, which plain
    // nlohmann::json does not.
    for (auto it = p.begin(); it != p.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency",
                                               "value"}));
    EXPECT_EQ(p["ad_platform"], "ironSource");
    EXPECT_EQ(p["ad_source"], "house");
    EXPECT_EQ(p["ad_unit_name"], "interstitial");
    EXPECT_EQ(p["ad_format"], "Bidding");
    EXPECT_EQ(p["currency"], "USD");
    // Analytics receives the value after it has passed through a float, so it equals 0.0123f
    // widened to double and not 0.0123. Attribution above gets the exact double.
    EXPECT_EQ(p["value"].get<double>(), static_cast<double>(0.0123f));
}

TEST_F(RevenueTest, ImpressionWithoutRevenueIsReportedNowhere) {
    // A negative setting stands for an impression that carries no revenue.
    settings().impressionRevenue = -1;
    ManagerAds& ads = Start();
    Run(0.2);
    LogCapture log;
    ads.ShowInterstitial();
    Run(0);
    EXPECT_TRUE(Revenue("ironsource_sdk").empty());
    EXPECT_TRUE(AnalyticsEvents("ad_impression").empty());
    EXPECT_TRUE(log.Contains("ImpressionData : "));

    log.Clear();
    // Calls the handler directly with a null pointer, which it must survive and log without
    // reporting revenue.
    ads.ImpressionDataReadyEvent(nullptr);  // no data at all
    EXPECT_TRUE(log.Has("ImpressionData : null"));
    EXPECT_TRUE(Revenue("ironsource_sdk").empty());
}
