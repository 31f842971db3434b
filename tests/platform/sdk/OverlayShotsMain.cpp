// Renders the service overlays off-screen and writes PNGs:
//   sdk_overlay_shots /tmp/shots
// One picture each of the rewarded ad mid-countdown, the interstitial, the
// banner strip and the consent form.
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/ShotProgram.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"

using namespace platform;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-overlay-shots")) return 1;
    World& world = shots.world();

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

    auto shot = [&](const char* name) {
        overlay->Sync();
        shots.Shot(name);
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

    return shots.ExitCode();
}
