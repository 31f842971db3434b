#pragma once
// The police of the driving scene: holds the alert and commands every police
// car together. A touch on a police car starts a chase of all of them (with
// the siren); when the player has left every police car's detection range
// the chase ends and 1000 is paid with the flying cash. Returning to the
// garage or a repair ends it without pay. After a chase the cars drive back
// to their lanes and ignore touches for patrol2ChaseDuration seconds.
//
// Police cars join through AddCar; the traffic spawners named in `spawners`
// hand over every car they make that carries an AIAdapter.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class GameObject;
class TrafficSpawner;
}  // namespace platform

namespace game {

class AIAdapter;

class PoliceCommander : public platform::Behaviour {
    TARMAQ_COMPONENT(PoliceCommander)
public:
    static constexpr int kEscapeReward = 1000;

    // The live commander, set when it is enabled.
    static inline platform::Ref<PoliceCommander> staticScript;

    float patrol2ChaseDuration = 5.f;  // s of game time
    std::vector<platform::Ref<AIAdapter>> policeCars;
    std::vector<platform::Ref<platform::TrafficSpawner>> spawners;

    bool IsAlert() const { return isAlert_; }
    void SetIsAlert(bool value);

    void ChasePlayerCmd();
    void PatrolCmd();
    void AddCar(AIAdapter* car);
    void RemoveCar(AIAdapter* car);
    bool IsPlayerEscapedSuccessful() const;
    // The end of the grace period ("ActiveHarmable"): touches start chases again.
    void ActiveHarmable();

    // Chases started and escapes paid since the scene began.
    int chasesStarted() const { return chases_; }
    int escapesPaid() const { return escapes_; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerEscaped();
    void OnCarSpawned(platform::GameObject& car);
    void OnCarRecycled(platform::GameObject& car);

    bool isAlert_ = false;
    int chases_ = 0;
    int escapes_ = 0;
    platform::Connection chase_;
    platform::Connection escaped_;
    platform::Connections spawnerHooks_;
};

}  // namespace game
