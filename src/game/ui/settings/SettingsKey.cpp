#include "game/ui/settings/SettingsKey.h"

#include "game/flow/LevelLoader.h"
#include "game/ui/SettingUI.h"
#include "game/ui/YesNoPopup.h"
#include "game/ui/panels/AlertPanel.h"
#include "platform/content/SceneManager.h"
#include "platform/input/Input.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SettingsKey);

void SettingsKey::OnCreate() {
    // Left alone, the phone's back key closes the app instead of reaching the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void SettingsKey::Update() {
    const platform::Input& in = platform::Input::Get();
    if (!in.GetKeyDown(SDL_SCANCODE_ESCAPE) && !in.GetKeyDown(SDL_SCANCODE_AC_BACK)) return;
    SettingUI* settings = SettingUI::Instance();
    if (!settings) return;
    if (settings->isOpen()) {
        if (AlertPanel* alert = AlertPanel::instance(); alert && alert->IsShowing())
            alert->Cancel();
        else
            settings->OnCloseButtn();
        return;
    }
    // Only where a player drives or picks a car, and not over a question
    // that waits for an answer.
    const std::string& scene = platform::SceneManager::ActiveSceneName();
    if (scene != LevelLoader::GAME_SCENE && scene != LevelLoader::SHOP_SCENE) return;
    if (YesNoPopup* q = YesNoPopup::Instance(); q && q->isOpen()) return;
    SettingUI::Show();
}

}  // namespace game
