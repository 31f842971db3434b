#include "game/driving/rewards/Cash.h"

#include "game/driving/VFXManager.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::Cash);

void Cash::OnTriggerEnter(platform::Collider& other) {
    const platform::GameObject& go = other.gameObject();
    if (go.name() == kIgnoredName) return;
    // Only the player's car picks cash up: traffic and police on their lanes
    // would otherwise sweep the streets and pay the player for nothing.
    const auto* car = go.GetComponentInParent<platform::VehicleController>();
    if (!car || !platform::VehicleManager::Get().IsPlayer(car)) return;
    gameObject().SetActive(false);
    platform::Bus::Broadcast(GameConstants::CASH_RECEIVE_REWARD_EVENT);
    UserProgress::SetMoney(UserProgress::Money() + kValue);
    platform::Log::Info("Free ride: cash +{}", kValue);
    if (VFXManager* fx = VFXManager::Instance()) fx->PlayCashVFX(transform().position());
}

}  // namespace game
