#pragma once
// The collision counter of parking missions: "count / limit", calling back
// when the limit is reached. While enabled it counts the player car's hits
// on its damage layers at 3 m/s or more.
#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace platform {
class Label;
class VehicleController;
struct Collision;
}  // namespace platform

namespace game {

class MissionCollision : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionCollision)
public:
    // Relative speeds below this are soft touches.
    static constexpr float kMinImpactSpeed = 3.f;

    platform::Ref<platform::Label> numberTxt;
    // Off when the widget's host hears the player car's hits and counts them
    // here itself (the driving HUD does), so that no hit counts twice.
    bool listenToPlayerCar = true;
    std::function<void()> onCompleted;
    bool hasStarted = false;
    int collision = 0;
    int collisionCount = 0;

    void StartMissionCollision(int maxCollision, std::function<void()> callback);
    void UpdateCollisionCounter();
    void StopCollisionCounter();
    void CancelCollisionCounter();
    void Show();
    void Hide();
    void OnPlayerCollision(platform::VehicleController& vehicle, const platform::Collision& collision);
    // A hit on one of the car's damage layers at kMinImpactSpeed or more.
    static bool Counts(const platform::VehicleController& vehicle, const platform::Collision& collision);

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteLabel();
    platform::Connection subscription_;
};

}  // namespace game
