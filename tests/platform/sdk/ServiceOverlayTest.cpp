#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/ui/UISystem.h"
#include "SdkFixture.h"

using namespace platform;

class ServiceOverlayTest : public sdktest::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Screen::Set(1920, 1080);
        overlay_ = ServiceOverlay::Ensure();
        services().localMediation().Init("3f1b97ae");
        services().localMediation().SetClientSideCallbacks(true);
    }
    void TearDown() override {
        Screen::Set(1280, 720);
        SdkFixture::TearDown();
    }
    void Frames(double seconds) { world_->Step(static_cast<int>(seconds * 60 + 0.5)); }
    // A click queued the way the window queues one, routed by the next frame.
    static void Tap(Vec2 screen) {
        Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Down, screen);
        Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Up, screen);
        World::Current().Step(1);
    }

    ServiceOverlay* overlay_ = nullptr;
};

TEST_F(ServiceOverlayTest, RewardedAdShowsItsCountdownAndClosesFromTheButton) {
    EXPECT_EQ(ServiceOverlay::Ensure(), overlay_);  // one per world
    LocalMediationSdk& ads = services().localMediation();
    ads.LoadRewardedVideo();
    Frames(0.2);
    EXPECT_FALSE(overlay_->fullScreenAd()->activeSelf());
    ads.ShowRewardedVideo();
    Frames(1.0);
    EXPECT_TRUE(overlay_->fullScreenAd()->activeSelf());
    EXPECT_EQ(overlay_->countdownText(), "Reward in 4");
    Frames(4.1);
    EXPECT_EQ(overlay_->countdownText(), "Reward earned");

    // The close button sits in the top-right corner of the screen.
    Tap({1920.f - 100.f, 1080.f - 100.f});
    Frames(0.1);
    EXPECT_FALSE(ads.FullScreen());
    EXPECT_FALSE(overlay_->fullScreenAd()->activeSelf());
}

TEST_F(ServiceOverlayTest, FullScreenAdTakesThePointerFromTheGameBelow) {
    LocalMediationSdk& ads = services().localMediation();
    ads.LoadInterstitial();
    Frames(0.2);
    ads.ShowInterstitial();
    Frames(0.1);
    EXPECT_TRUE(UISystem::IsPointOverUI({300.f, 300.f}));
    overlay_->closeButton()->Press();
    Frames(0.1);
    EXPECT_FALSE(UISystem::IsPointOverUI({300.f, 300.f}));
}

TEST_F(ServiceOverlayTest, BannerStripAndConsentForm) {
    LocalMediationSdk& ads = services().localMediation();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Frames(0.2);
    EXPECT_TRUE(overlay_->banner()->activeSelf());
    EXPECT_TRUE(UISystem::IsPointOverUI({960.f, 40.f}));
    EXPECT_FALSE(UISystem::IsPointOverUI({960.f, 540.f}));
    ads.HideBanner();
    Frames(0.05);
    EXPECT_FALSE(overlay_->banner()->activeSelf());

    LocalConsentSdk& consent = services().localConsent();
    consent.Update({}, nullptr);
    Frames(0.5);
    bool answered = false;
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>&) { answered = true; });
    Frames(0.05);
    EXPECT_TRUE(overlay_->consentForm()->activeSelf());
    overlay_->acceptButton()->Press();
    Frames(0.05);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(overlay_->consentForm()->activeSelf());
    EXPECT_EQ(services().nativePreferences().GetString("IABTCF_AddtlConsent"), LocalConsentSdk::kAcceptedProviders);
}
