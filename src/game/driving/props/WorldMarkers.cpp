/*
 * Registers the component types declared in WorldMarkers.h, one line for each class. A marker
 * added to the header needs its own line here as well, and one removed there must lose its line,
 * or this no longer compiles.
 */
#include "game/driving/props/WorldMarkers.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::AddForceToContact);
TARMAQ_REGISTER_COMPONENT(game::BoostEnergy);
TARMAQ_REGISTER_COMPONENT(game::ColliderInsideChecker);
TARMAQ_REGISTER_COMPONENT(game::ContactObject);
TARMAQ_REGISTER_COMPONENT(game::DamageDealer);
TARMAQ_REGISTER_COMPONENT(game::DelayDestroy);
TARMAQ_REGISTER_COMPONENT(game::ExplosionArea);
TARMAQ_REGISTER_COMPONENT(game::FxPlay);
TARMAQ_REGISTER_COMPONENT(game::FxPoolObject);
TARMAQ_REGISTER_COMPONENT(game::MiniMapRotateRegister);
TARMAQ_REGISTER_COMPONENT(game::ObjectSpawner);
TARMAQ_REGISTER_COMPONENT(game::ParkingCarHelper);
TARMAQ_REGISTER_COMPONENT(game::WayPointContainer);
TARMAQ_REGISTER_COMPONENT(game::CollisionSoundMarker);
TARMAQ_REGISTER_COMPONENT(game::LaneContainerMarker);

}  // namespace game
