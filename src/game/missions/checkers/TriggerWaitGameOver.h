#pragma once
// An area of a course that fails the mission: on entry it stops the clock,
// takes the car and opens the fail screen 4 s later.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class MissionWorker;

class TriggerWaitGameOver : public platform::Behaviour {
    TARMAQ_COMPONENT(TriggerWaitGameOver)
public:
    static constexpr float kFailScreenDelay = 4.f;

    platform::Ref<MissionWorker> worker;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
