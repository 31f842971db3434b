#pragma once
// A mission zone in the city: a trigger volume with a minimap icon that
// offers `mission`. This is the zone's data and its icon; the offer, the
// course set-up and the fail step come with the zone kinds.
#include "game/missions/Mission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {
class MinimapIcon;
}

namespace game {

class MissionActivator : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionActivator)
public:
    // Where the car starts the mission, and where it is put back on quitting.
    platform::Ref<platform::Transform> spawnLocation;
    platform::Ref<platform::Transform> existLocation;
    platform::AssetRef<Mission> mission;
    // The icon on the zone's own object, found when the zone is created; may be absent.
    platform::Ref<platform::MinimapIcon> miniMapEntity;
    // False while a police chase alert is on.
    bool canJoinMision = true;

    void HideMiniMapEntity();
    void ShowMiniMapEntity();
    // Removes the zone's course; a plain zone has none.
    virtual void CleanUpEnvironment() {}

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
};

}  // namespace game
