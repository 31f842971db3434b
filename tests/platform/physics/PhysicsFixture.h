/*
 * Shared base for the physics tests. A test builds objects with the helpers, attaches a Recorder
 * where callbacks matter, advances time with Step, then checks Transforms, query results or the
 * recorded events. GoogleTest constructs a new fixture object for each test, so objects and
 * recordings do not carry over through it.
 */
#pragma once
// A fresh World per test, stepped one fixed step per frame, with helpers
// that build the usual bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace platform;

// Records every physics callback as "kind:otherObject".
class Recorder : public Behaviour {
public:
    std::vector<std::string> log;
    // Full copies, kept so that a test can check speeds, impulses and contacts after the stepping
    // is over.
    std::vector<Collision> collisions;
    // Optional hook for acting from inside the callback; it runs after the entry is logged, and an
    // empty function is skipped.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& c) override {
        log.push_back("enter:" + c.gameObject().name());
        if (onEnter) onEnter(c);
    }
    void OnTriggerStay(Collider& c) override { log.push_back("stay:" + c.gameObject().name()); }
    void OnTriggerExit(Collider& c) override { log.push_back("exit:" + c.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("collision:" + c.gameObject->name());
        collisions.push_back(c);
    }
    // Matches whole entries, so "collision:Wall" does not count "collision:Wall2".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();

    PhysicsWorld& physics() { return PhysicsWorld::Get(); }
    // n frames of exactly one fixed step each.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(Time::fixedDeltaTime());
    }
    // A mass of 0 adds no Rigidbody, which leaves the box a static collider.
    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, float mass = 0.f, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        if (mass > 0.f) go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    GameObject* Ball(const std::string& name, const Vec3& pos, float radius, float mass) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    GameObject* Ground(int layer = 0) {
        // Centred at -0.5 with height 1, so the top surface lies at y = 0.
        GameObject* g = Box("Ground", {0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f});
        g->SetLayer(layer);
        return g;
    }
};

}  // namespace physics_test
