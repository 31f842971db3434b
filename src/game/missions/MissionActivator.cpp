/*
 * Loads the zone's two places and its mission from content, looks up the icon at creation, and
 * passes hide and show requests on to it.
 */
#include "game/missions/MissionActivator.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/MinimapIcon.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionActivator);

void MissionActivator::Reflect(platform::FieldVisitor& v) {
    // The icon and canJoinMision are run-time state, so they are not listed here.
    v.Field("spawnLocation", spawnLocation);
    v.Field("existLocation", existLocation);
    v.Field("mission", mission);
}

void MissionActivator::OnCreate() { miniMapEntity = GetComponent<platform::MinimapIcon>(); }

void MissionActivator::HideMiniMapEntity() {
    if (miniMapEntity) miniMapEntity->Hide();
}

void MissionActivator::ShowMiniMapEntity() {
    if (miniMapEntity) miniMapEntity->Show();
}

}  // namespace game
