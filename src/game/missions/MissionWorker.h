#pragma once
// The player's car's side of the missions: every call goes to the scene's
// MissionController. It sits on the object whose collider enters the zones.
#include "game/missions/IMissionWorker.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class MissionWorker : public platform::Behaviour, public IMissionWorker {
    TARMAQ_COMPONENT(MissionWorker)
public:
    IMission* CurrentMission() const override;
    void Accept(Mission* mission) override;
    void Reject(Mission* mission) override;
};

}  // namespace game
