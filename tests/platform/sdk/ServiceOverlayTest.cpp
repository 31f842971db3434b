#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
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

    // Not owned, and no longer valid once world_ is reset.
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
    // With the second already run this makes 5.1 s, past the five-second countdown.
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
    // Presses the button directly, without going through the pointer and its hit test.
    overlay_->closeButton()->Press();
    Frames(0.1);
    EXPECT_FALSE(UISystem::IsPointOverUI({300.f, 300.f}));
}

TEST_F(ServiceOverlayTest, BannerStripAndConsentForm) {
    LocalMediationSdk& ads = services().localMediation();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Frames(0.2);
    EXPECT_TRUE(overlay_->banner()->activeSelf());
    // Near the bottom edge the strip takes the pointer; the centre of the screen must stay free
    // for the game.
    EXPECT_TRUE(UISystem::IsPointOverUI({960.f, 40.f}));
    EXPECT_FALSE(UISystem::IsPointOverUI({960.f, 540.f}));
    ads.HideBanner();
    Frames(0.05);
    EXPECT_FALSE(overlay_->banner()->activeSelf());

    LocalConsentSdk& consent = services().localConsent();
    consent.Update({}, nullptr);
    // Lets the update finish, so that the service knows a form is required.
    Frames(0.5);
    bool answered = false;
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<FormError>&) { answered = true; });
    Frames(0.05);
    EXPECT_TRUE(overlay_->consentForm()->activeSelf());
    overlay_->acceptButton()->Press();
    Frames(0.05);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(overlay_->consentForm()->activeSelf());
    // The overlay's button must have the same effect as calling Answer with Accept, down to the
    // stored value.
    EXPECT_EQ(services().nativePreferences().GetString("IABTCF_AddtlConsent"), LocalConsentSdk::kAcceptedProviders);
}

// The window's drawable size changes under the UI (a resize, full screen on
// and off, another display): the scaled canvas follows each new size at the
// next frame, so the consent form's buttons stay on screen and in proportion.
TEST_F(ServiceOverlayTest, TheConsentFormFitsTheScreenAfterEverySizeChange) {
    services().localConsent().Update({}, nullptr);
    Frames(0.5);
    services().localConsent().LoadAndShowConsentFormIfRequired(nullptr);
    Frames(0.1);
    ASSERT_TRUE(overlay_->consentForm()->activeSelf());
    const auto* scaler = overlay_->gameObject().GetComponent<CanvasScaler>();
    struct Size {
        int w, h;
    };
    // Windowed, full screen, windowed again, a portrait phone, a 4K display.
    for (const Size s : {Size{640, 480}, Size{1280, 720}, Size{640, 480}, Size{720, 1280}, Size{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::Set(s.w, s.h);
        Frames(1.0 / 60);
        const UIRect screen{0.f, 0.f, float(s.w), float(s.h)};
        for (const OverlayButton* b : {overlay_->acceptButton(), overlay_->rejectButton()}) {
            const UIRect r = b->gameObject().GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max()))
                << b->gameObject().name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            // 460 x 110 canvas units at the scale for this size.
            const float scale = scaler->ScaleFor(float(s.w), float(s.h));
            EXPECT_NEAR(r.width, 460.f * scale, 0.5f);
            EXPECT_NEAR(r.height, 110.f * scale, 0.5f);
        }
        // A press in the middle of the accept button reaches it.
        const UIRect accept = overlay_->acceptButton()->gameObject().GetComponent<RectTransform>()->screenRect();
        EXPECT_TRUE(UISystem::IsPointOverUI(accept.center()));
    }
}
