#pragma once
// The root of a mission course template: where the car may start. The zone
// that builds the course picks the entry.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace game {

class MissionPlatform : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionPlatform)
public:
    std::vector<platform::Ref<platform::Transform>> StartPositions;

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
