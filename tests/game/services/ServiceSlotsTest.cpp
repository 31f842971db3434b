// The services' slots as the phone's start-up fills them: another
// implementation in a slot, and the game's own code, unchanged, works
// through it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AndroidServices.h"
#include "platform/sdk/DesktopPlugins.h"
#include "platform/sdk/DesktopServices.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/ServiceOverlay.h"

using namespace platform;
using game::ManagerAds;

namespace {

// A mediation network that is not the house one: it fills every load at
// once and keeps what it was asked, as an adapter of a real SDK would
// forward it.
class OtherMediation : public MediationSdk {
public:
    void SetClientSideCallbacks(bool) override {}
    void ValidateIntegration() override {}
    std::string PluginVersion() const override { return "other-1.0"; }
    void Init(const std::string& key) override { appKey = key; }
    void ShouldTrackNetworkState(bool) override {}
    void SetConsent(bool on) override { consent = on; }
    void OnApplicationPause(bool) override {}
    bool IsInterstitialReady() const override { return interstitialLoads > 0; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void ShowInterstitial() override {
        ++shows;
        showing = true;
    }
    bool IsRewardedVideoAvailable() const override { return false; }
    void LoadRewardedVideo() override { ++rewardedLoads; }
    void ShowRewardedVideo() override {}
    void LoadBanner(BannerSize, BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool FullScreenShowing() const override { return showing; }

    void Close() {
        showing = false;
        interstitialClosed.Emit();
    }

    std::string appKey;
    bool consent = false;
    bool showing = false;
    int interstitialLoads = 0, rewardedLoads = 0, shows = 0;
};

class ServiceSlotsTest : public adstest::AdsFixture {
protected:
    void TearDown() override {
        AdsFixture::TearDown();
        Services::SetInstaller(nullptr);
    }
    // A new run of the app whose start-up installs `installer`.
    void StartWith(Services::Installer installer) {
        Services::SetInstaller(std::move(installer));
        Restart();
    }
};

TEST_F(ServiceSlotsTest, TheAdsManagerWorksThroughAnotherMediationInItsSlot) {
    OtherMediation* other = nullptr;
    StartWith([&other](Services& s) {
        InstallDesktopServices(s);
        auto sdk = std::make_unique<OtherMediation>();
        other = sdk.get();
        s.Install(std::move(sdk));
    });
    ManagerAds& ads = Start();
    Run(0.3);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(&services().mediation(), other);
    EXPECT_EQ(services().FindLocalMediation(), nullptr);
    EXPECT_THROW(services().localMediation(), std::logic_error);
    EXPECT_EQ(other->appKey, settings().appKeyAndroid);
    EXPECT_TRUE(other->consent) << "the desktop needs no consent string";
    EXPECT_GE(other->interstitialLoads, 1);
    EXPECT_GE(other->rewardedLoads, 1);
    // The house-ad overlay draws the house network; with another in its slot it is not put up.
    EXPECT_EQ(ServiceOverlay::Current(), nullptr);

    int closed = 0;
    ads.ShowInterstitial([&closed] { ++closed; });
    EXPECT_EQ(other->shows, 1);
    EXPECT_TRUE(services().OverlayActive());
    LogCapture log;
    ads.ShowAppOpenAd();  // one full-screen ad at a time, whoever shows it
    EXPECT_TRUE(log.Has("ManagerAds: app-open ad not shown: another full-screen ad is on screen"));
    EXPECT_FALSE(services().localAppOpen().FullScreen());

    const int loads = other->interstitialLoads;
    other->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(other->interstitialLoads, loads + 1);

    // Its impressions reach the local attribution and analytics stand-ins.
    ImpressionData impression;
    impression.revenue = 0.02;
    impression.adNetwork = "other";
    impression.adUnit = "interstitial";
    other->impressionDataReady.Emit(&impression);
    Run(0.1);
    const auto revenue = Revenue("ironsource_sdk");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["ad_revenue_network"], "other");
}

TEST_F(ServiceSlotsTest, SlotsAnInstallerLeavesEmptyGetTheStandInsWithOneErrorLine) {
    LogCapture log;
    StartWith([](Services& s) { s.Install(std::make_unique<OtherMediation>()); });
    Services& s = services();
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.HasError("Services: nothing was installed for app-open ads, consent, attribution, analytics, "
                             "social, purchasing, remote configuration; the local stand-ins take their place"));
    EXPECT_EQ(s.FindLocalMediation(), nullptr);
    EXPECT_NE(s.FindLocalConsent(), nullptr);
    EXPECT_NO_THROW(s.localPurchasing());
    EXPECT_NO_THROW(s.localRemoteConfig());
    // Nor did it set a resolver or screens: no plug-in classes, no screens of the stand-ins.
    EXPECT_FALSE(s.plugins().HasResolver());
    s.EnsureScreens(ServiceScreens::Store);
    EXPECT_EQ(PurchaseSheet::Current(), nullptr);
}

// The phone's installer takes the app's classes as the plug-in registry's
// resolver; the game's native-preferences code reads through it.
TEST_F(ServiceSlotsTest, TheAndroidInstallerMakesItsResolverTheSourceOfPlugInClasses) {
    settings().platform = RuntimePlatform::Android;
    // The phone's own preferences, not the desktop file.
    auto phone = std::make_shared<NativePreferences>(Paths::DataDir() / "native_prefs_phone.json");
    phone->SetString("IABTCF_AddtlConsent", "1~2878.89");
    std::vector<std::string> asked;
    StartWith([&](Services& s) {
        AndroidPlugins::Resolver appClasses = DesktopPluginResolver(phone, true);
        InstallAndroidServices(s, [&asked, appClasses](std::string_view name) {
            asked.emplace_back(name);
            return appClasses(name);
        });
    });
    services().nativePreferences().SetString("IABTCF_AddtlConsent", "desktop");
    EXPECT_EQ(KS::Utils::PlayerPrefsNative::GetString("IABTCF_AddtlConsent", ""), "1~2878.89");
    EXPECT_EQ(asked, (std::vector<std::string>{kPreferencesPluginClass, kEnginePlayerClass}));
    // The stand-ins hold every slot until a real SDK's adapter is put in, and draw their screens.
    EXPECT_NE(services().FindLocalMediation(), nullptr);
    Start();
    EXPECT_NE(ServiceOverlay::Current(), nullptr);
}

}  // namespace
