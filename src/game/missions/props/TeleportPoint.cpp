/*
 * Moves the return place of the listed zones to this object's transform when a car drives through.
 */
#include "game/missions/props/TeleportPoint.h"

#include "game/missions/props/TeleportZone.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TeleportPoint);

void TeleportPoint::Reflect(platform::FieldVisitor& v) { v.Field("zone", zone); }

void TeleportPoint::OnTriggerEnter(platform::Collider& other) {
    if (!TeleportZone::CarOf(other)) return;
    // The object is switched off, not destroyed, so its transform can still serve as the zones'
    // `currentPoint`.
    gameObject().SetActive(false);
    platform::Log::Info("Teleport point {} passed", gameObject().name());
    for (const auto& z : zone)
        if (TeleportZone* t = z.Get()) t->currentPoint = &transform();
}

}  // namespace game
