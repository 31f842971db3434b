/*
 * Passes key presses on to the current ManagerAds, once OnStart has found the debug setting on;
 * without the setting the component switches itself off there.
 */
#include "game/services/AdsDebugKeys.h"

#include "game/services/ManagerAds.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/sdk/ServiceSettings.h"

namespace game {

void AdsDebugKeys::OnStart() {
    if (!platform::ServiceSettings::Current().debugKeys) {
        SetEnabled(false);
        return;
    }
    platform::Log::Info("Debug: ad keys on (F6 rewarded, F7 interstitial, F8 app-open, F9 consent form)");
}

void AdsDebugKeys::Update() {
    // Looked up on every update and not kept, so a manager that is gone or not yet created just
    // means the keys are skipped.
    ManagerAds* ads = ManagerAds::ins.Get();
    if (!ads) return;
    const platform::Input& input = platform::Input::Get();
    if (input.GetKeyDown(SDL_SCANCODE_F6)) {
        platform::Log::Info("Debug: rewarded ad requested");
        // ShowRewarded keeps this callback only when it shows an ad; otherwise the request line
        // stands alone in the log.
        ads->ShowRewarded([](bool earned) {
            platform::Log::Info("Debug: rewarded ad callback: {}", earned ? "True" : "False");
        });
    }
    if (input.GetKeyDown(SDL_SCANCODE_F7)) {
        platform::Log::Info("Debug: interstitial requested");
        ads->ShowInterstitial([] { platform::Log::Info("Debug: interstitial closed"); });
    }
    if (input.GetKeyDown(SDL_SCANCODE_F8)) ads->ShowAppOpenAd();
    if (input.GetKeyDown(SDL_SCANCODE_F9)) ads->ResetCMP_Admob();
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::AdsDebugKeys);
