/*
 * Files a prop in the PropIndex while it is enabled and passes start and end calls on to its
 * CollisionMaker. The maker is looked up on creation, and again by a call that finds the reference
 * empty; if there is none, the call does nothing.
 */
#include "game/driving/props/TriggerCollision.h"

#include "game/driving/props/CollisionMaker.h"
#include "game/driving/props/PropIndex.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TriggerCollision);

void TriggerCollision::Reflect(platform::FieldVisitor& v) { v.Field("collisionMaker", collisionMaker); }

void TriggerCollision::OnCreate() { Maker(); }

void TriggerCollision::OnEnable() { PropIndex::Get().Add(this); }

void TriggerCollision::OnDisable() {
    // Find gives null when no world is current, so there is nothing to unfile.
    if (PropIndex* index = PropIndex::Find()) index->Remove(this);
}

CollisionMaker* TriggerCollision::Maker() {
    if (!collisionMaker.Get()) collisionMaker = gameObject().GetComponentInParent<CollisionMaker>();
    return collisionMaker.Get();
}

void TriggerCollision::TriggerStart() {
    if (CollisionMaker* m = Maker()) m->AcceptCollision();
}

void TriggerCollision::TriggerEnd() {
    if (CollisionMaker* m = Maker()) m->DenyCollision();
}

}  // namespace game
