#include "game/ui/settings/SettingsKey.h"

#include "game/flow/LevelLoader.h"
#include "game/ui/SettingUI.h"
#include "game/ui/YesNoPopup.h"
#include "game/ui/settings/KeyBindingsPage.h"
#include "game/ui/panels/AlertPanel.h"
#include "platform/content/SceneManager.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/core/World.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SettingsKey);

void SettingsKey::OnCreate() {
    // Left alone, the phone's back key closes the app instead of reaching the game.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void SettingsKey::Update() {
    const platform::Input& in = platform::Input::Get();
    // The pause action's keys and controller button (Esc, P and Start unless rebound).
    // Looked up, not made: a world without driving controls keeps the default keys.
    const auto* controls = platform::World::Current().FindService<platform::DrivingControls>();
    const platform::InputBindings& keys = controls ? controls->bindings() : platform::InputBindings::Defaults();
    const bool pause = keys.Down(platform::InputAction::Pause, in);
    if (!pause && !in.GetKeyDown(SDL_SCANCODE_AC_BACK)) return;
    SettingUI* settings = SettingUI::Instance();
    if (!settings) return;
    // A key pressed to rebind an action is that and nothing else.
    if (settings->keysPage && settings->keysPage->busy()) return;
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
