/*
 * Registers a marker component that adds no fields or behaviour.
 */
#include "game/driving/rewards/InteractCurrency.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::InteractCurrency);

}  // namespace game
