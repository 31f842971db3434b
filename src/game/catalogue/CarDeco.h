#pragma once
// Engine smoke that grows as the car's health falls: on at or below
// startPercent, at (startPercent - health + 1) * 2 particles a second.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class VehicleController;
class ParticleSystem;
}  // namespace platform

namespace game {

class CarDeco : public platform::Behaviour {
    TARMAQ_COMPONENT(CarDeco)
public:
    // The car this emitter belongs to (the nearest one above when not set).
    platform::Ref<platform::VehicleController> carControllerV3;
    // Health percent at or below which smoke shows.
    float startPercent = 30.f;
    int maxRateOverLifeTime = 0;  // authored, not used by the smoke
    platform::Ref<platform::ParticleSystem> smokeVFX;
    bool isInit = false;  // smoke is on

    void Init();
    void OnHpPercentChanged(int p);
    static float RateFor(float startPercent, int p) { return (startPercent - static_cast<float>(p) + 1.f) * 2.f; }
    // The emitter's current emission rate (0 when it has none).
    float rate() const;

    void OnCreate() override;
    void OnStart() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void SetRate(float r);
    platform::Connection healthChanged_;
};

}  // namespace game
