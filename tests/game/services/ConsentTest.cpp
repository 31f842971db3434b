/*
 * Checks how ManagerAds decides whether the player has given ad consent and what start-up does
 * with the result. The decision comes from a stored string whose place depends on the platform, so
 * the fixture starts on Android and Store writes to the native preferences there. Most tests
 * prepare stored or failure settings, call Start, let simulated time pass with Run, and then look
 * at the consent form, the time scale and the load counts of the ad network. Restart followed by
 * Start plays the next launch.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/save/SettingsStore.h"

using namespace platform;
using game::ManagerAds;

class ConsentTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        settings().platform = RuntimePlatform::Android;
    }
    LocalConsentSdk& consent() { return services().localConsent(); }
    static void Store(const std::string& addtl) {
        services().nativePreferences().SetString("IABTCF_AddtlConsent", addtl);
    }
};

TEST_F(ConsentTest, DecisionFromTheStoredString) {
    struct Case {
        const char* stored;
        bool consent;
    };
    // The string is judged by length, not parsed: "abc" with three characters is refused, while
    // "abcd" with four passes although it lists no provider.
    const Case cases[] = {
        {"", false}, {"1~", false}, {"abc", false}, {"2878", true}, {"1~2878.89", true}, {"abcd", true},
    };
    ManagerAds& ads = Start();
    for (const Case& c : cases) {
        Store(c.stored);
        LogCapture log;
        EXPECT_EQ(ads.isCMPConsent(), c.consent) << '"' << c.stored << '"';
        EXPECT_TRUE(log.HasError(std::string("CMPString: ") + c.stored));
    }
    services().nativePreferences().Remove("IABTCF_AddtlConsent");
    EXPECT_FALSE(ads.isCMPConsent());  // never stored reads as empty
}

TEST_F(ConsentTest, DesktopConsentsAtOnceAndIosReadsTheEngineSettings) {
    ManagerAds& ads = Start();
    Store("");
    settings().platform = RuntimePlatform::Desktop;
    LogCapture log;
    EXPECT_TRUE(ads.isCMPConsent());
    // Desktop gives its answer without reading the stored string, so the log line that goes with a
    // read must be absent.
    EXPECT_FALSE(log.Contains("CMPString"));

    settings().platform = RuntimePlatform::IOS;
    // On iOS the string is read from SettingsStore, so the value Store wrote to the native
    // preferences has no say here.
    SettingsStore::Default().SetString("IABTCF_AddtlConsent", "1~2878");
    EXPECT_TRUE(ads.isCMPConsent());
    SettingsStore::Default().SetString("IABTCF_AddtlConsent", "1~");
    EXPECT_FALSE(ads.isCMPConsent());
    SettingsStore::Default().DeleteKey("IABTCF_AddtlConsent");
}

TEST_F(ConsentTest, StoredConsentSkipsTheForm) {
    Store(LocalConsentSdk::kAcceptedProviders);
    LogCapture log;
    Start();
    Run(1);
    EXPECT_TRUE(log.HasError("CMP: START :isCMPConsent: True"));
    EXPECT_TRUE(house().consent());
    EXPECT_EQ(consent().UpdateRequests(), 0);
    EXPECT_EQ(consent().FormsShown(), 0);
    // One load per format at start is enough, because consent was known before it; a consent that
    // arrives later costs a second load.
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 1);
}

TEST_F(ConsentTest, FirstStartAsksOnceAndTheAnswerHolds) {
    LogCapture log;
    Start();
    Run(1);
    EXPECT_TRUE(log.HasError("CMP: START :isCMPConsent: False"));
    ASSERT_TRUE(consent().FormShowing());
    EXPECT_FALSE(consent().underAgeTag());
    EXPECT_EQ(Time::timeScale(), 0.f);  // the game waits for the answer
    EXPECT_FALSE(house().consent());
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 1);  // the first loads went out anyway

    consent().Answer(ConsentChoice::Accept);
    Run(0.1);
    EXPECT_FALSE(consent().FormShowing());
    EXPECT_TRUE(log.HasError("CMP: START 03 : True"));
    EXPECT_TRUE(house().consent());
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Each format counts two: the load sent at start without consent, and another one sent once
    // the answer is in.
    EXPECT_EQ(house().LoadRequests(AdFormat::Banner), 2);
    EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_EQ(house().LoadRequests(AdFormat::Rewarded), 2);

    Restart();
    Start();
    Run(1);
    // The count begins anew with Restart, so zero means that no form was shown in this launch.
    EXPECT_EQ(consent().FormsShown(), 0);
    EXPECT_TRUE(house().consent());
}

TEST_F(ConsentTest, AnswersThatLeaveNoConsent) {
    struct Case {
        ConsentChoice choice;
        bool formAgainNextStart;
    };
    for (const Case& c : {Case{ConsentChoice::Reject, true}, Case{ConsentChoice::Dismiss, true}}) {
        // Each row needs its own set-up, or the saved state and counters of the row before would
        // carry over. It also selects Android again.
        SetUp();
        Start();
        Run(1);
        consent().Answer(c.choice);
        Run(0.1);
        EXPECT_FALSE(house().consent());
        EXPECT_EQ(Time::timeScale(), 1.f);
        Restart();
        Start();
        Run(1);
        EXPECT_EQ(consent().FormShowing(), c.formAgainNextStart);
    }
}

TEST_F(ConsentTest, ConsentServiceFailuresCountAsConsentAndNeverLeaveTheGamePaused) {
    struct Case {
        const char* name;
        bool updateFails, formFails;
    };
    for (const Case& c : {Case{"update", true, false}, Case{"form", false, true}}) {
        SetUp();
        // The failure switches must be set after SetUp and before Start, because the consent
        // request goes out during start-up.
        settings().consentUpdateFails = c.updateFails;
        settings().consentFormFails = c.formFails;
        LogCapture log;
        Start();
        Run(1);
        EXPECT_TRUE(house().consent()) << c.name;
        EXPECT_EQ(Time::timeScale(), 1.f) << c.name;
        EXPECT_FALSE(consent().FormShowing()) << c.name;
        // The second load shows that a failure takes the same path as an accepted form: consent is
        // passed on and the ads are requested again.
        EXPECT_EQ(house().LoadRequests(AdFormat::Interstitial), 2) << c.name;
        EXPECT_EQ(house().LoadRequests(AdFormat::Rewarded), 2) << c.name;
        EXPECT_GE(log.CountErrors(), 4) << c.name;  // two CMPString lines, the start line and the failure
    }
}

TEST_F(ConsentTest, HeadlessRunAnswersTheFormBySetting) {
    settings().headless = true;
    Start();
    Run(1);
    // No Answer call is made, yet the form counts as shown and is gone within the run, leaving
    // consent given and the game unpaused.
    EXPECT_EQ(consent().FormsShown(), 1);
    EXPECT_FALSE(consent().FormShowing());
    EXPECT_TRUE(house().consent());
    EXPECT_EQ(Time::timeScale(), 1.f);
}
