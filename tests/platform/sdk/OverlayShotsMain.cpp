// Renders the service overlays off-screen and writes PNGs:
//   sdk_overlay_shots /tmp/shots
// One picture each of the rewarded ad mid-countdown, the interstitial, the
// banner strip and the consent form.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Screenshot.h"
#include "support/OffscreenStage.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"

using namespace platform;

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp";
    std::filesystem::create_directories(out);
    const auto data = std::filesystem::temp_directory_path() / "tarmaq-overlay-shots";
    std::filesystem::remove_all(data);
    Paths::SetDataDir(data);

    testing_support::OffscreenStage stage;
    if (!stage.Open(1280, 720)) return 1;
    World& world = *stage.world;

    ServiceSettings::Current().loadDelay = 0.1;
    Services& s = Services::Get();
    ServiceOverlay* overlay = ServiceOverlay::Ensure();
    LocalMediationSdk& ads = s.localMediation();
    ads.Init(ServiceSettings::Current().appKeyAndroid);
    ads.SetClientSideCallbacks(true);
    ads.LoadRewardedVideo();
    ads.LoadInterstitial();
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    world.Step(15);

    bool ok = true;
    auto shot = [&](const char* name) {
        overlay->Sync();
        const std::string file = (out / name).string();
        ok = Screenshot::Save(file) && ok;
        std::printf("%s\n", file.c_str());
    };
    shot("overlay-banner.png");
    ads.ShowRewardedVideo();
    world.Step(100);  // 1.7 s into the 5 s countdown
    shot("overlay-rewarded.png");
    ads.Close();
    world.Step(15);
    ads.ShowInterstitial();
    world.Step(2);
    shot("overlay-interstitial.png");
    ads.Close();
    s.localConsent().Update({}, nullptr);
    world.Step(30);
    s.localConsent().LoadAndShowConsentFormIfRequired(nullptr);
    world.Step(2);
    shot("overlay-consent.png");

    return ok ? 0 : 1;
}
