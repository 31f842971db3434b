/*
 * Judges a car once per pass, however many colliders it has. The first collider to enter takes a
 * slot and calls Capture with the player's current speed level; later ones only raise the slot's
 * count, and exits lower it until the slot is free.
 */
#include "game/driving/rewards/SpeedCapture.h"

#include "game/driving/rewards/ReceiveFreeReward.h"
#include "game/driving/rewards/RewardType.h"
#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SpeedCapture);

void SpeedCapture::Reflect(platform::FieldVisitor& v) { v.Field("rewardType", rewardType); }

SpeedCapture::Passing* SpeedCapture::Find(const ReceiveFreeReward* car) {
    for (Passing& p : passing_)
        if (p.colliders > 0 && p.car.Get() == car) return &p;
    return nullptr;
}

void SpeedCapture::OnTriggerEnter(platform::Collider& other) {
    auto* car = other.gameObject().GetComponent<ReceiveFreeReward>();
    if (!car) return;
    if (Passing* p = Find(car)) {
        ++p->colliders;
        return;
    }
    // A slot whose car no longer exists is reused too, whatever count it still holds.
    for (Passing& p : passing_)
        if (p.colliders == 0 || !p.car) {
            p = Passing{platform::Ref<ReceiveFreeReward>(car), 1};
            break;
        }
    car->Capture(rewardType, UserProgress::SpeedMissionLevel());
}

void SpeedCapture::OnTriggerExit(platform::Collider& other) {
    auto* car = other.gameObject().GetComponent<ReceiveFreeReward>();
    if (Passing* p = car ? Find(car) : nullptr) --p->colliders;
}

// A count kept across a disable would make the car's next entry look like a further collider and
// skip Capture.
void SpeedCapture::OnDisable() { passing_ = {}; }

}  // namespace game
