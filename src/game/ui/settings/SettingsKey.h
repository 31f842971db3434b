#pragma once
// The pause keys (Esc or P, Start on a controller, as bound) and the
// phone's back key open the settings screen in
// the city and in the garage, and close it again (an alert over it is
// answered "no" first). Made by the settings screen on an object of its own
// that stays active while the screen is closed.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class SettingsKey : public platform::Behaviour {
    TARMAQ_COMPONENT(SettingsKey)
public:
    void OnCreate() override;
    void Update() override;
};

}  // namespace game
