#pragma once
// A prop's detection volume: the bounds of its object's collider (on the
// prop or below it; it may stay switched off, it is not simulated for this),
// which an activation volume (ObjectCollisionable) finds through the
// PropIndex. It switches the nearest CollisionMaker on its object or a parent.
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
    void OnEnable() override;
    void OnDisable() override;

private:
    CollisionMaker* Maker();
};

}  // namespace game
