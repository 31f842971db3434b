#include "game/driving/props/CollisionMaker.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::CollisionMaker);

void CollisionMaker::Reflect(platform::FieldVisitor& v) {
    v.Field("collider", collider);
    v.Field("mass", mass);
}

void CollisionMaker::OnCreate() { FindCollider(); }

void CollisionMaker::FindCollider() {
    if (!collider.Get()) collider = gameObject().GetComponent<platform::Collider>();
}

platform::Rigidbody* CollisionMaker::LiveBody() const {
    for (const auto& comp : gameObject().components())
        if (auto* b = dynamic_cast<platform::Rigidbody*>(comp.get()); b && b != doomed_.Get()) return b;
    return nullptr;
}

void CollisionMaker::AcceptCollision() {
    FindCollider();
    if (platform::Collider* c = collider.Get()) c->SetEnabled(true);
    if (LiveBody()) return;
    auto* body = gameObject().AddComponent<platform::Rigidbody>();
    body->SetMass(mass);
}

void CollisionMaker::DenyCollision() {
    FindCollider();
    if (platform::Collider* c = collider.Get()) c->SetEnabled(false);
    platform::Rigidbody* body = LiveBody();
    if (!body) return;
    // Out of the simulation now, gone at the end of the frame.
    body->SetEnabled(false);
    doomed_ = body;
    platform::GameObject::Destroy(body);
}

}  // namespace game
