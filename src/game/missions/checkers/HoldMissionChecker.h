#pragma once
// A checker that wins when the car (all of its colliders together) stays
// wholly inside its area for an unbroken `duration` of game time: leaving
// the area, or being only partly inside it, restarts the count. The kinds say what "inside" is, which
// stored level a win raises and which effect it plays; the win then takes
// the car, stops the clock and opens the win screen 2 s later.
#include "game/missions/checkers/BaseMissionChecker.h"
#include "platform/core/Bounds.h"
#include <vector>

#include "platform/core/Object.h"

namespace game {

class HoldMissionChecker : public BaseMissionChecker {
public:
    static constexpr float kWinScreenDelay = 2.f;

    float duration = 4.f;
    // Seconds left of the hold.
    float elapsedTime = 0.f;
    bool isWaiting = false;
    bool isCarOnStage = false;
    platform::Ref<MissionWorker> worker;

    bool CheckMission(IMission* mission) override;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Update() override;

protected:
    // `car` is wholly inside `area` (both world bounds).
    virtual bool Inside(const platform::Bounds& car, const platform::Bounds& area) const = 0;
    virtual void RaiseLevel() = 0;
    virtual void PlayWinFx() = 0;
    virtual void OnEnter() {}

    platform::Ref<platform::Collider> area_;

private:
    // The bounds of every solid collider of the worker's car.
    platform::Bounds CarBounds(const MissionWorker& worker, const platform::Collider& other);
    std::vector<platform::Collider*> parts_;
};

}  // namespace game
