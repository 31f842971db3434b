#pragma once
// The driving scene's own buttons: restart and respawn of the player's car.
#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class GameSceneControl : public platform::Behaviour {
    TARMAQ_COMPONENT(GameSceneControl)
public:
    // Open world: reloads the driving scene. Mission: no load, the running
    // mission puts the player back at its start.
    void RestartScene();
    // Replaces the player's car with a fresh copy of the selected car where
    // it stood, upright (or at the camera when there is no car).
    void Spawn();

    // How a mission restart is done; the mission controller installs it.
    static std::function<void()>& MissionRestart();
};

}  // namespace game
