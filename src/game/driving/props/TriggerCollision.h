#pragma once
// A prop's detection volume: a trigger collider on the prop or below it that
// an activation volume (ObjectCollisionable) recognises. It switches the
// nearest CollisionMaker on its object or a parent.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class CollisionMaker;

class TriggerCollision : public platform::Behaviour {
    TARMAQ_COMPONENT(TriggerCollision)
public:
    platform::Ref<CollisionMaker> collisionMaker;

    // AcceptCollision / DenyCollision on `collisionMaker`; public for scene events.
    void TriggerStart();
    void TriggerEnd();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    CollisionMaker* Maker();
};

}  // namespace game
