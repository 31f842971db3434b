#pragma once
// A finish that wins after a wait: on entry it stops the clock and takes the
// car (which coasts on), and `duration` later the mission is won if the car
// is still inside; if it has rolled out, nothing happens (the quit button is
// the way out). It is the mega ramp's finish: a win raises the stored ramp
// level only for mission 1.
#include "game/missions/checkers/BaseMissionChecker.h"
#include "platform/core/Object.h"

namespace game {

class TriggerWaitComplete : public BaseMissionChecker {
    TARMAQ_COMPONENT(TriggerWaitComplete)
public:
    float duration = 4.f;
    float elapsedTime = 0.f;
    bool isWaiting = false;
    bool isCarOnStage = false;
    platform::Ref<MissionWorker> worker;

    bool CheckMission(IMission* mission) override;

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Update() override;
};

}  // namespace game
