#include "game/flow/GameSceneControl.h"

#include "game/flow/LevelLoader.h"
#include "game/progress/UserProgress.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::GameSceneControl);

std::function<void()>& GameSceneControl::MissionRestart() {
    static std::function<void()> restart;
    return restart;
}

void GameSceneControl::RestartScene() {
    if (UserProgress::PlayingMode() == PlayingMode::MissionMode) {
        if (auto& restart = MissionRestart())
            restart();
        else
            platform::Log::Error("Restart in mission mode: no mission controller to restart the mission");
        return;
    }
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) {
        platform::Log::Error("Restart: no LevelLoader in this scene; cannot reload {}", LevelLoader::GAME_SCENE);
        return;
    }
    loader->LoadLevel(LevelLoader::GAME_SCENE);
}

}  // namespace game
