#pragma once
// The driving scene's own buttons: restart and respawn of the player's car.
#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace platform {
class Button;
}

namespace game {

class GameSceneControl : public platform::Behaviour {
    TARMAQ_COMPONENT(GameSceneControl)
public:
    // The HUD's restart button (optional).
    platform::Ref<platform::Button> restartBttn;

    // Open world: reloads the driving scene. Mission: no load, the running
    // mission puts the player back at its start.
    void RestartScene();
    // Replaces the player's car with a fresh copy of the selected car where
    // it stood, upright (or at the camera when there is no car).
    void Spawn();

    // How a mission restart is done; the mission controller installs it.
    static std::function<void()>& MissionRestart();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    platform::Connection restartClick_;
};

}  // namespace game
