/*
 * Ties a particle system's emission rate to a car's health. OnStart finds the car's VehicleDamage
 * and subscribes to its changes; from then on OnHpPercentChanged sets the rate at or below
 * `startPercent` and cuts it to zero above. `isInit` records which side of that threshold the
 * effect is on.
 */
#include "game/catalogue/CarDeco.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::CarDeco);

namespace {
platform::VehicleDamage* DamageOf(platform::VehicleController* car) {
    return car ? car->GetComponent<platform::VehicleDamage>() : nullptr;
}
}  // namespace

void CarDeco::OnCreate() { smokeVFX = platform::Ref<platform::ParticleSystem>(GetComponent<platform::ParticleSystem>()); }

void CarDeco::OnStart() {
    if (!carControllerV3) carControllerV3 = platform::Ref<platform::VehicleController>(
                              gameObject().GetComponentInParent<platform::VehicleController>());
    platform::VehicleDamage* damage = DamageOf(carControllerV3.Get());
    if (!damage) return;
    healthChanged_ = damage->healthChanged.Connect([this](int p) { OnHpPercentChanged(p); });
    const int health = damage->Health();
    // The signal reports only changes, so a car that is already damaged is handled here: with a
    // threshold of 50, a health of 40 smokes at once.
    if (!isInit && startPercent >= static_cast<float>(health)) {
        Init();
        SetRate(RateFor(startPercent, health));
    }
}

void CarDeco::Init() {
    isInit = true;
    if (smokeVFX && !smokeVFX->isPlaying()) smokeVFX->Play();
}

void CarDeco::OnHpPercentChanged(int p) {
    if (startPercent >= static_cast<float>(p)) {
        if (!isInit) Init();
        SetRate(RateFor(startPercent, p));
    } else if (isInit) {
        // The system is left playing at rate zero, so smoke already in the air can fade out.
        // Clearing the flag lets the next drop go through Init again.
        isInit = false;
        SetRate(0.f);
    }
}

float CarDeco::rate() const { return smokeVFX ? smokeVFX->rateOverTime : 0.f; }

void CarDeco::SetRate(float r) {
    if (smokeVFX) smokeVFX->rateOverTime = r;
}

void CarDeco::Reflect(platform::FieldVisitor& v) {
    v.Field("carControllerV3", carControllerV3);
    v.Field("startPercent", startPercent);
    v.Field("maxRateOverLifeTime", maxRateOverLifeTime);
}

}  // namespace game
