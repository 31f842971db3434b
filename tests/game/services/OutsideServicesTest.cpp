// The attribution start, the remote-configuration fetch and the analytics
// event logger on the local stand-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "game/services/AdjustManager.h"
#include "game/services/ConfigFireBaseRemote.h"
#include "game/services/FirebaseLog.h"
#include "platform/core/Log.h"

namespace {

using game::AdjustManager;
using game::ConfigFireBaseRemote;

// Gives each test an empty remote configuration, the default ad interval and a clean log. Tests
// that need stored values write the JSON files themselves after SetUp, which would otherwise
// delete them.
class OutsideServicesTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // With an error code, remove reports a failure there and doesn't throw, so a file that
        // can't be deleted doesn't abort the set-up.
        std::error_code ec;
        for (const char* f : {"remote_config.json", "remote_config_active.json"})
            std::filesystem::remove(platform::Paths::DataDir() / f, ec);
        // The value is static and outlives the component and the test, so one test's fetched 45
        // would otherwise leak into the next.
        ConfigFireBaseRemote::timeShowAds = ConfigFireBaseRemote::kDefaultTimeShowAds;
        log_.Clear();
    }
    // The lines logged from `first` on, up to the next line that starts another report.
    std::vector<std::string> Report(const std::string& first) const {
        // Collects the heading and the field lines directly after it. The result is empty if the
        // heading was never logged, which is why callers check the size before they index.
        std::vector<std::string> out;
        for (const auto& l : log_.Lines()) {
            if (out.empty() && l.text != first) continue;
            // A field line is recognised only by its ": ". "Tracker name: Organic" is kept, while
            // a heading such as "Attribution changed!" ends the report. An unrelated line
            // containing ": " straight after the fields would be taken in as well.
            if (!out.empty() && l.text.find(": ") == std::string::npos) break;
            out.push_back(l.text);
        }
        return out;
    }
    void StartRemoteConfig() { platform::GameObject::Create("Firebase")->AddComponent<ConfigFireBaseRemote>(); }
    platform::LogCapture log_;
};

TEST_F(OutsideServicesTest, AttributionStartsWithTheTokenSettingAndLogsEachAnswer) {
    // Has to be set before the component is added, because appToken is already filled in when
    // AddComponent returns.
    settings().attributionToken = "abcdefabcdef";
    auto* adjust = platform::GameObject::Create("Adjust")->AddComponent<AdjustManager>();
    EXPECT_EQ(adjust->appToken, "abcdefabcdef");
    Run(0.2);
    EXPECT_TRUE(log_.Has("[Attribution] starting with token abcdefabcdef in production"));
    const auto session = Report("Session tracked successfully!");
    // The heading and four fields.
    ASSERT_EQ(session.size(), 5u);
    EXPECT_EQ(session[1], "Message: Session tracked");
    EXPECT_TRUE(session[2].starts_with("Timestamp: "));
    EXPECT_TRUE(session[3].starts_with("Adid: "));
    EXPECT_TRUE(session[4].starts_with("JsonResponse: {\"adid\":"));
    // Only the fields the service filled in, in their order.
    const auto attribution = Report("Attribution changed!");
    ASSERT_EQ(attribution.size(), 5u);
    EXPECT_EQ(attribution[1], "Tracker name: Organic");
    EXPECT_EQ(attribution[2], "Tracker token: organic");
    EXPECT_EQ(attribution[3], "Network: Organic");
    EXPECT_TRUE(attribution[4].starts_with("ADID: "));
}

TEST_F(OutsideServicesTest, FailuresSayWhetherTheServiceRetriesAndAMissingDeepLinkIsSaid) {
    // The callbacks are static, so they can be called directly with hand-made results and no
    // service running.
    platform::AttributionEventResult failed;
    failed.message = "Event tracked before the service started";
    failed.eventToken = "abc123";
    failed.willRetry = true;
    AdjustManager::EventFailureCallback(failed);
    EXPECT_EQ(Report("Event tracking failed!"),
              (std::vector<std::string>{"Event tracking failed!", "Message: Event tracked before the service started",
                                        "EventToken: abc123", "WillRetry: True"}));
    // An empty result has no message or token, and those lines are left out. WillRetry is printed
    // even when it is false.
    AdjustManager::SessionFailureCallback({});
    EXPECT_EQ(Report("Session tracking failed!"),
              (std::vector<std::string>{"Session tracking failed!", "WillRetry: False"}));
    AdjustManager::DeferredDeeplinkCallback(std::nullopt);
    AdjustManager::DeferredDeeplinkCallback(std::string("tarmaq://garage"));
    EXPECT_TRUE(log_.Has("Deeplink URL is null!"));
    EXPECT_TRUE(log_.Has("Deeplink URL: tarmaq://garage"));
}

TEST_F(OutsideServicesTest, WithoutANetworkThereIsOneLineAndNoFetch) {
    settings().networkReachable = false;
    StartRemoteConfig();
    // Well past the 2 seconds after which a fetch would start, so the zero count below means that
    // none was made, not that it is still to come.
    Run(5.0);
    EXPECT_TRUE(log_.Has("Error. Check internet connection!"));
    EXPECT_FALSE(log_.Contains("Fetch"));
    EXPECT_EQ(services().localRemoteConfig().Fetches(), 0);
    EXPECT_EQ(ConfigFireBaseRemote::timeShowAds, 30);
}

// The value is read straight after activation is asked for: a first run
// still reads what was active before (nothing), the next run the fetched value.
TEST_F(OutsideServicesTest, AFetchedValueIsReadFromTheRunAfterItsActivation) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the component can fetch it.
    std::ofstream(platform::Paths::DataDir() / "remote_config.json")
        << R"({"Time_Show_Ads": 45, "isTimeRecallCMP": 1})";
    StartRemoteConfig();
    Run(1.9);
    EXPECT_EQ(services().localRemoteConfig().Fetches(), 0);  // 2 s after the first run
    Run(1.0);
    EXPECT_TRUE(log_.Has("Fetching data..."));
    EXPECT_TRUE(log_.Has("Fetch completed successfully!"));
    EXPECT_TRUE(log_.Contains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(ConfigFireBaseRemote::timeShowAds, 30);
    Run(5.0);
    EXPECT_EQ(services().localRemoteConfig().Fetches(), 1);  // once per run

    // A new run that keeps the files, so the values activated in the first run are the active ones
    // when this run reads them.
    Restart();
    StartRemoteConfig();
    Run(3.0);
    EXPECT_EQ(ConfigFireBaseRemote::timeShowAds, 45);
}

TEST_F(OutsideServicesTest, FailedFetchesAreOnlyLoggedAndKeepTheValue) {
    struct Case {
        const char* fetch;
        std::vector<const char*> lines;
    } cases[] = {
        {"throttled", {"Fetch throttled until ", "Fetch encountered an error."}},
        {"error", {"Fetch failed for unknown reason", "Fetch encountered an error."}},
        {"cancelled", {"Fetch canceled."}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Stores 99 as an already active value. If a failed fetch led to a read, the result would
        // be 99, so the 30 checked below shows that none took place.
        std::ofstream(platform::Paths::DataDir() / "remote_config_active.json") << R"({"Time_Show_Ads": 99})";
        Restart();
        settings().remoteFetch = c.fetch;
        StartRemoteConfig();
        Run(3.0);
        // Contains and not Has, because the throttled line goes on with a time that the test can't
        // know.
        for (const char* line : c.lines) EXPECT_TRUE(log_.Contains(line)) << c.fetch << ": " << line;
        EXPECT_FALSE(log_.Contains("Fetch completed successfully!")) << c.fetch;
        EXPECT_EQ(ConfigFireBaseRemote::timeShowAds, 30) << c.fetch;
    }
}

TEST_F(OutsideServicesTest, AValueThatIsNotAWholeNumberLeavesTheDefault) {
    // Only the active file is written. The fetch still completes, so the value is read, and text
    // in place of a number leaves 30 standing.
    std::ofstream(platform::Paths::DataDir() / "remote_config_active.json") << R"({"Time_Show_Ads": "soon"})";
    Restart();
    StartRemoteConfig();
    Run(3.0);
    EXPECT_TRUE(log_.Has("Fetch completed successfully!"));
    EXPECT_EQ(ConfigFireBaseRemote::timeShowAds, 30);
}

TEST_F(OutsideServicesTest, AnEventIsLoggedByNameToAnalyticsAndToTheLog) {
    platform::GameObject::Create("Firebase")->AddComponent<game::FirebaseLog>();
    // The instance is set as soon as the component is added, without a Run. The check is fatal
    // because the next line uses the pointer.
    ASSERT_NE(game::FirebaseLog::ins.Get(), nullptr);
    game::FirebaseLog::ins->LogEvent("shop_open");
    EXPECT_EQ(AnalyticsEvents("shop_open").size(), 1u);
    EXPECT_TRUE(log_.Has("shop_open"));
}

}  // namespace
