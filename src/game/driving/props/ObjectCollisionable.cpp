/*
 * Finds the props inside a moving sphere each physics step and tells them when they enter or
 * leave. FixedUpdate builds the new set in now_, compares it with inside_ from the step before,
 * and swaps the two, so a prop gets TriggerStart or TriggerEnd just when it crosses the edge.
 * OnDisable releases whatever is still inside.
 */
#include "game/driving/props/ObjectCollisionable.h"

#include <algorithm>

#include "game/driving/props/TriggerCollision.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "game/driving/props/PropIndex.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ObjectCollisionable);

namespace {

// Runs during static initialisation, so the installer is registered without anyone calling it.
[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&ObjectCollisionable::Install);
    return true;
}();

bool Contains(const std::vector<platform::Ref<TriggerCollision>>& list, const platform::Ref<TriggerCollision>& t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

void ObjectCollisionable::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) {
        platform::GameObject* reach = platform::GameObject::Create(kReachName);
        reach->transform().SetPosition(car.transform().position());
        auto* volume = reach->AddComponent<ObjectCollisionable>();
        volume->radius = kCarReach;
        volume->follow = &car.transform();
    }));
}

void ObjectCollisionable::Reflect(platform::FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("follow", follow);
}

void ObjectCollisionable::OnCreate() {
    inside_.reserve(kRoom);
    now_.reserve(kRoom);
}

void ObjectCollisionable::FixedUpdate() {
    // The handle tells a target that was never set from one that has gone, as Get() is null for
    // both. The first keeps the volume in place; the second destroys it.
    if (follow.GetHandle().index) {
        platform::Transform* target = follow.Get();
        if (!target) {
            platform::GameObject::Destroy(&gameObject());
            return;
        }
        transform().SetPosition(target->position());
    }
    now_.clear();
    const platform::Vec3 centre = transform().position();
    // Those inside that have been pushed out of their cells are still seen.
    for (const auto& was : inside_)
        if (TriggerCollision* t = was.Get(); t && t->isActiveAndEnabled() && PropIndex::Touches(*t, centre, radius))
            now_.push_back(was);
    PropIndex::Get().ForEachNear(centre, radius, [this](TriggerCollision* t) {
        // Props kept by the loop above may turn up here too; a second entry would start a prop
        // twice. A disabled prop is left out and so gets its TriggerEnd below.
        if (t->isActiveAndEnabled() && !Contains(now_, t)) now_.emplace_back(t);
    });
    // Leaving first, then entering, each in the order found.
    for (const auto& was : inside_)
        if (!Contains(now_, was))
            if (TriggerCollision* t = was.Get()) t->TriggerEnd();
    for (const auto& is : now_)
        if (!Contains(inside_, is))
            if (TriggerCollision* t = is.Get()) t->TriggerStart();
    // Swapping keeps both buffers' memory for the next step.
    inside_.swap(now_);
}

// Without this, props inside would stay physical, with no later step to end them.
void ObjectCollisionable::OnDisable() {
    for (const auto& was : inside_)
        if (TriggerCollision* t = was.Get()) t->TriggerEnd();
    inside_.clear();
}

}  // namespace game
