#pragma once
// A gate along a course: the first car through it makes it the place that
// each of its zones puts a fallen car back at, and the point is gone (it
// works once).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class TeleportZone;

class TeleportPoint : public platform::Behaviour {
    TARMAQ_COMPONENT(TeleportPoint)
public:
    std::vector<platform::Ref<TeleportZone>> zone;

    void Reflect(platform::FieldVisitor& v) override;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
