#include "game/driving/props/ObjectCollisionable.h"

#include "game/driving/props/TriggerCollision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/content/FieldVisitor.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ObjectCollisionable);

namespace {

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&ObjectCollisionable::Install);
    return true;
}();

}  // namespace

void ObjectCollisionable::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) {
        platform::GameObject* reach = platform::GameObject::Create("PropReach");
        reach->transform().SetPosition(car.transform().position());
        auto* body = reach->AddComponent<platform::Rigidbody>();
        body->SetIsKinematic(true);
        auto* box = reach->AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(platform::Vec3(2.f * kCarReach));
        reach->AddComponent<ObjectCollisionable>()->follow = &car.transform();
    }));
}

void ObjectCollisionable::Reflect(platform::FieldVisitor& v) { v.Field("follow", follow); }

void ObjectCollisionable::FixedUpdate() {
    if (!follow.GetHandle().index) return;
    platform::Transform* target = follow.Get();
    if (!target) {
        platform::GameObject::Destroy(&gameObject());
        return;
    }
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->MovePosition(target->position());
    else transform().SetPosition(target->position());
}

void ObjectCollisionable::OnTriggerEnter(platform::Collider& other) {
    if (auto* prop = other.gameObject().GetComponent<TriggerCollision>()) prop->TriggerStart();
}

void ObjectCollisionable::OnTriggerExit(platform::Collider& other) {
    if (auto* prop = other.gameObject().GetComponent<TriggerCollision>()) prop->TriggerEnd();
}

}  // namespace game
