#pragma once
// Component types of mission courses that only name what an object is, and
// the two course names for the world's prop switches.
#include "game/driving/props/CollisionMaker.h"
#include "game/driving/props/TriggerCollision.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class Checkpoint : public platform::Behaviour {
    TARMAQ_COMPONENT(Checkpoint)
};
class CheckpointList : public platform::Behaviour {
    TARMAQ_COMPONENT(CheckpointList)
};
class QuestMap : public platform::Behaviour {
    TARMAQ_COMPONENT(QuestMap)
};
class ResultQuestTrigger : public platform::Behaviour {
    TARMAQ_COMPONENT(ResultQuestTrigger)
};

// A TriggerCollision under a course's name.
class TriggerActiveRigid : public TriggerCollision {
    TARMAQ_COMPONENT(TriggerActiveRigid)
};
// A CollisionMaker under a course's name.
class TriggerActiveRigidDeActive : public CollisionMaker {
    TARMAQ_COMPONENT(TriggerActiveRigidDeActive)
};

}  // namespace game
