#pragma once
// A fresh World per test with the flat test ground, one fixed step per
// frame, and helpers to put cars on it and drive them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace vehicle_test {

using namespace platform;

inline constexpr const char* kCar = "cars/Car01";

class VehicleTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world;

    void SetUp() override {
        world = std::make_unique<World>();
        PhysicsWorld::Get();
        ASSERT_NE(Content::Instantiate("cars/TestGround"), nullptr);
    }
    void TearDown() override {
        world.reset();
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world->Frame(Time::fixedDeltaTime());
    }
    void Seconds(float s) { Step(static_cast<int>(s / Time::fixedDeltaTime() + 0.5f)); }

    // A drivable car that is not the player's, so tests feed its input.
    VehicleController* Car(const Vec3& pos = {0.f, 0.6f, 0.f}, const Quat& rot = Quat(1.f, 0.f, 0.f, 0.f)) {
        VehicleController* c = VehicleManager::Get().Spawn(kCar, pos, rot, VehicleManager::SpawnMode::Shown);
        if (c) {
            c->SetCanControl(true);
            c->StartEngine();
        }
        return c;
    }
    // Full throttle, straight, until `kmh` (at most 30 s).
    void DriveTo(VehicleController& c, float kmh) {
        for (int i = 0; i < 1500 && c.speed() < kmh; ++i) {
            c.SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
            Step();
        }
    }
    GameObject* StaticBox(const std::string& name, const Vec3& pos, const Vec3& size, const Quat& rot = Quat(1.f, 0.f, 0.f, 0.f)) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPositionAndRotation(pos, rot);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
};

}  // namespace vehicle_test
