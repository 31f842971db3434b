/*
 * Sets a particle effect's emission rate from the car's speed each frame, and leaves the effect
 * alone while either of them is missing.
 */
#include "game/driving/props/HyperSpeedLookAt.h"

#include <algorithm>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::HyperSpeedLookAt);

void HyperSpeedLookAt::OnStart() {
    if (!ps) ps = gameObject().GetComponent<platform::ParticleSystem>();
    if (!car) car = gameObject().GetComponentInParent<platform::VehicleController>();
}

void HyperSpeedLookAt::Reflect(platform::FieldVisitor& v) {
    v.Field("ps", ps);
    v.Field("car", car);
}

// With a top speed of 300, 210 gives 0, 240 gives 30 * 240 / 300 = 24, and anything above 300 is
// held at 30. The maxKmh test also prevents a division by zero.
float HyperSpeedLookAt::Rate(float kmh, float maxKmh) {
    if (kmh <= kFromKmh || maxKmh <= 0.f) return 0.f;
    return std::clamp(kMaxRate * (kmh / maxKmh), 0.f, kMaxRate);
}

void HyperSpeedLookAt::Update() {
    platform::ParticleSystem* lines = ps.Get();
    const platform::VehicleController* c = car.Get();
    if (!lines || !c) return;
    lines->rateOverTime = Rate(c->speed(), c->maxSpeed());
}

}  // namespace game
