#pragma once
// A score target of a jump course: the mission's car that reaches it
// announces `score` (JUMP_MISSION_UPDATE_SCORE), every time it enters.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class QuestTargetPointCollect : public platform::Behaviour {
    TARMAQ_COMPONENT(QuestTargetPointCollect)
public:
    int32_t score = 0;

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
