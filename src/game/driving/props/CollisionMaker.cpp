/*
 * Switches a prop's collider and rigid body on and off as a pair. AcceptCollision and
 * DenyCollision do the switching and record the wish in accepted_, which WarmUp reads so as not to
 * undo an activation that came during its two frames.
 */
#include "game/driving/props/CollisionMaker.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::CollisionMaker);

void CollisionMaker::Reflect(platform::FieldVisitor& v) {
    v.Field("collider", collider);
    v.Field("mass", mass);
}

void CollisionMaker::OnCreate() { FindCollider(); }

void CollisionMaker::OnStart() {
    platform::Collider* c = collider.Get();
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    // Warms up just a prop that has both parts and both switched off; one already on is in use and
    // must not be switched off afterwards.
    if (!c || !body || c->enabled() || body->enabled()) return;
    c->SetEnabled(true);
    body->SetEnabled(true);
    StartRoutine(WarmUp());
}

platform::Routine CollisionMaker::WarmUp() {
    co_await platform::NextFrame();
    co_await platform::NextFrame();
    // A volume took the prop while it warmed up, so it stays physical.
    if (accepted_) co_return;
    if (platform::Collider* c = collider.Get()) c->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetEnabled(false);
}

void CollisionMaker::FindCollider() {
    if (!collider.Get()) collider = gameObject().GetComponent<platform::Collider>();
}

void CollisionMaker::AcceptCollision() {
    // Repeated here because the call may come before OnCreate has found the collider.
    FindCollider();
    accepted_ = true;
    if (platform::Collider* c = collider.Get()) c->SetEnabled(true);
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) {
        body->SetEnabled(true);
        return;
    }
    // mass is applied to a body made here; one the prop already carries keeps its own.
    gameObject().AddComponent<platform::Rigidbody>()->SetMass(mass);
}

void CollisionMaker::DenyCollision() {
    FindCollider();
    accepted_ = false;
    if (platform::Collider* c = collider.Get()) c->SetEnabled(false);
    // Out of the simulation at once; the component stays for the next time,
    // so that waking a prop allocates nothing.
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetEnabled(false);
}

bool CollisionMaker::physical() const {
    const auto* body = gameObject().GetComponent<platform::Rigidbody>();
    return body && body->enabled();
}

}  // namespace game
