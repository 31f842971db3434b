#pragma once
// Speed lines: above 210 km/h the particle effect emits up to 30 lines a
// second, in proportion to the car's share of its top speed. The cars that
// can go that fast carry it (cars/Car07, Car08: a "SpeedLines" child ahead of
// the car); `ps` defaults to the object's own effect, `car` to the car above.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class ParticleSystem;
class VehicleController;
}  // namespace platform

namespace game {

class HyperSpeedLookAt : public platform::Behaviour {
    TARMAQ_COMPONENT(HyperSpeedLookAt)
public:
    static constexpr float kFromKmh = 210.f;
    static constexpr float kMaxRate = 30.f;

    platform::Ref<platform::ParticleSystem> ps;
    platform::Ref<platform::VehicleController> car;

    // Lines a second at `kmh` for a car whose top speed is `maxKmh`.
    static float Rate(float kmh, float maxKmh);

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;
    void Update() override;
};

}  // namespace game
