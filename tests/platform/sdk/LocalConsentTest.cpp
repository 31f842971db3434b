/*
 * Takes the local consent service through its sequence: Update finds out whether consent is
 * needed, LoadAndShowConsentFormIfRequired puts up the form if so, and an answer settles it. The
 * checks cover both the status of the service and the IABTCF keys it writes, which are what
 * remains for the next run. Completions receive an optional error, so an empty one means success.
 */
#include <gtest/gtest.h>

#include "platform/save/SettingsStore.h"
#include "SdkFixture.h"

using namespace platform;

class LocalConsentTest : public sdktest::SdkFixture {
protected:
    LocalConsentSdk& consent() { return services().localConsent(); }
    // Runs one step of the service and returns what its completion got.
    template <class Step>
    std::optional<FormError> Complete(Step step) {
        // The completion writes to these locals by reference, so the step must finish within the
        // Run below.
        bool called = false;
        std::optional<FormError> got;
        step([&](const std::optional<FormError>& e) {
            called = true;
            got = e;
        });
        Run(0.5);
        // Without this check, a step that did not complete would return an empty optional and look
        // like success.
        EXPECT_TRUE(called);
        return got;
    }
    std::optional<FormError> Update() {
        return Complete([&](auto done) { consent().Update(ConsentRequestParameters{}, done); });
    }
};

TEST_F(LocalConsentTest, FirstRunNeedsTheFormAndTheAnswerIsKept) {
    EXPECT_FALSE(Update());
    EXPECT_EQ(consent().Status(), ConsentStatus::Required);
    EXPECT_FALSE(consent().CanRequestAds());

    bool done = false;
    consent().LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>& e) {
        done = true;
        EXPECT_FALSE(e);
    });
    Run(1.0);
    EXPECT_TRUE(consent().FormShowing());  // waits for the player
    EXPECT_FALSE(done);
    // Ends the wait, but the completion is only looked for after Run(0) has delivered it.
    consent().Answer(ConsentChoice::Accept);
    Run(0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(consent().CanRequestAds());

    NativePreferences& prefs = services().nativePreferences();
    EXPECT_EQ(prefs.GetString("IABTCF_AddtlConsent"), LocalConsentSdk::kAcceptedProviders);
    EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(prefs.GetString("IABTCF_PurposeConsents"), "1111111111");
    const auto tc = prefs.GetString("IABTCF_TCString");
    ASSERT_TRUE(tc);
    // In base64url A is 0, B is 1 and C is 2, so a string whose first six bits hold 2 begins with
    // C.
    EXPECT_EQ(tc->front(), 'C');  // version 2 in the first six bits

    // The next run finds the answer.
    Restart();
    EXPECT_FALSE(Update());
    EXPECT_EQ(consent().Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(Complete([&](auto d) { consent().LoadAndShowConsentFormIfRequired(d); }));
    EXPECT_FALSE(consent().FormShowing());
    // The count belongs to the running service: the form shown before Restart is not included.
    EXPECT_EQ(consent().FormsShown(), 0);
}

TEST_F(LocalConsentTest, AnswersByChoice) {
    struct Case {
        ConsentChoice choice;
        // Empty means that the key must not exist at all, which is different from a key that lists
        // no providers.
        std::optional<std::string> addtl;
        bool canRequestAds;
    };
    // Rejecting is an answer too, so ads may be requested after it. Dismissing stores nothing and
    // leaves the question open.
    const Case cases[] = {
        {ConsentChoice::Accept, LocalConsentSdk::kAcceptedProviders, true},
        {ConsentChoice::Reject, LocalConsentSdk::kNoProviders, true},
        {ConsentChoice::Dismiss, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Each case needs a run with no stored answer, or the string kept by Reject would still be
        // there for Dismiss.
        SetUp();
        Update();
        consent().LoadAndShowConsentFormIfRequired([](const std::optional<FormError>&) {});
        // The form takes an answer straight away, with no Run needed after asking for it.
        consent().Answer(c.choice);
        Run(0);
        EXPECT_EQ(services().nativePreferences().GetString("IABTCF_AddtlConsent"), c.addtl);
        EXPECT_EQ(consent().CanRequestAds(), c.canRequestAds);
    }
}

TEST_F(LocalConsentTest, ResetForgetsTheAnswer) {
    Update();
    consent().LoadAndShowConsentFormIfRequired([](const std::optional<FormError>&) {});
    consent().Answer(ConsentChoice::Accept);
    Run(0);
    consent().Reset();
    EXPECT_FALSE(services().nativePreferences().Has("IABTCF_AddtlConsent"));
    EXPECT_FALSE(services().nativePreferences().Has("IABTCF_TCString"));
    // The status is worked out again by Update, which finds no stored answer and so requires the
    // form once more.
    Update();
    EXPECT_EQ(consent().Status(), ConsentStatus::Required);
}

TEST_F(LocalConsentTest, HeadlessFormAnswersItself) {
    settings().headless = true;
    settings().consentAnswer = "reject";
    Update();
    // Nobody calls Answer here: the form is shown, answers itself from consentAnswer and completes
    // within the time that Complete allows.
    EXPECT_FALSE(Complete([&](auto d) { consent().LoadAndShowConsentFormIfRequired(d); }));
    EXPECT_EQ(consent().FormsShown(), 1);
    EXPECT_EQ(services().nativePreferences().GetString("IABTCF_AddtlConsent"), LocalConsentSdk::kNoProviders);
}

TEST_F(LocalConsentTest, FailuresAreReported) {
    settings().consentUpdateFails = true;
    EXPECT_TRUE(Update());
    settings().consentUpdateFails = false;
    // A successful update has to come first, so that the form is required and the next failure is
    // that of the form.
    Update();
    settings().consentFormFails = true;
    EXPECT_TRUE(Complete([&](auto d) { consent().LoadAndShowConsentFormIfRequired(d); }));
    EXPECT_FALSE(consent().FormShowing());
}

TEST_F(LocalConsentTest, NotRequiredShowsNoForm) {
    settings().consentRequired = false;
    Update();
    EXPECT_EQ(consent().Status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(consent().CanRequestAds());
    // The completion is still called, without an error, when there is no form to show. Callers can
    // therefore wait for it in either case.
    EXPECT_FALSE(Complete([&](auto d) { consent().LoadAndShowConsentFormIfRequired(d); }));
    EXPECT_EQ(consent().FormsShown(), 0);
}

TEST_F(LocalConsentTest, OnIosTheAnswerGoesToTheEngineSettings) {
    settings().platform = RuntimePlatform::IOS;
    // The settings store is shared by the process and could still hold the key from elsewhere,
    // which would spoil the checks below.
    SettingsStore::Default().DeleteKey("IABTCF_AddtlConsent");
    Update();
    consent().LoadAndShowConsentFormIfRequired([](const std::optional<FormError>&) {});
    consent().Answer(ConsentChoice::Accept);
    Run(0);
    EXPECT_EQ(SettingsStore::Default().GetString("IABTCF_AddtlConsent", ""), LocalConsentSdk::kAcceptedProviders);
    EXPECT_FALSE(services().nativePreferences().Has("IABTCF_AddtlConsent"));
    // Reset has to clear the place the answer was written to on this platform, not just the native
    // preferences.
    consent().Reset();
    EXPECT_FALSE(SettingsStore::Default().HasKey("IABTCF_AddtlConsent"));
}
