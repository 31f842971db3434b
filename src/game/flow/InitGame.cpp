/*
 * Boots into the driving scene on a fixed schedule. Boot starts the ad timer, begins loading with
 * activation held back, and runs a tween that moves the bar; only the tween's completion lets the
 * loaded scene take over, so a fast load still waits for the bar.
 */
#include "game/flow/InitGame.h"

#include "game/flow/LevelLoader.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::InitGame);

void InitGame::OnStart() { StartRoutine(Boot()); }

platform::Routine InitGame::Boot() {
    gameObject().SetActive(true);
    co_await platform::NextFrame();

    StartRoutine(AppOpenTimer());

    load_ = platform::SceneManager::LoadSceneAsync(GAME_SCENE);
    // This load does not go through LevelLoader, so the scene name has to be recorded here by
    // hand.
    LevelLoader::SetCurrentScene(GAME_SCENE);
    load_->allowSceneActivation = false;

    // Starting from the slider's own value keeps the bar from jumping on the first tween step.
    if (loadingBar) bar_ = loadingBar->value();
    platform::Ref<InitGame> self(this);
    // The step goes through a checked reference, while the completion holds its own share of the
    // load operation and needs nothing from this object.
    platform::Tweens::To(bar_, kBarEnd, openAdsShouldShowTime, [self](float v) { if (self) self->SetBar(v); })
        .SetTarget(this)
        .OnComplete([op = load_] { op->allowSceneActivation = true; });
}

platform::Routine InitGame::AppOpenTimer() {
    co_await platform::Wait(kAppOpenAdAt);
    // The ads manager lives in the boot scene, made before this runs; nothing waits for the ad.
    if (ManagerAds::ins)
        ManagerAds::ins->ShowAppOpenAd();
    else
        platform::Log::Error("No ads manager: the app-open ad cannot be asked for");
}

void InitGame::SetBar(float value) {
    bar_ = value;
    if (loadingBar) loadingBar->SetValue(value);
}

void InitGame::Reflect(platform::FieldVisitor& v) {
    v.Field("loadingBar", loadingBar);
    v.Field("landcapePic", landcapePic);
    v.Field("openAdsShouldShowTime", openAdsShouldShowTime);
}

}  // namespace game
