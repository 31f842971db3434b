// The hill block as a car drives it: up the approach ramps towards -Z, over
// the terraces, and off the launch ramp at the top terrace's far edge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/world/CityBuilder.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// A one-block city that is all hill.
class CityHill : public ::testing::Test {
protected:
    void SetUp() override {
        const nlohmann::json builder = {{"type", "CityBuilder"},          {"blocks", 1},
                                        {"parks", nlohmann::json::array()}, {"plazas", nlohmann::json::array()},
                                        {"hills", {"0,0"}}};
        const nlohmann::json doc = {{"objects", {{{"name", "TestCity"}, {"components", {builder}}}}}};
        ASSERT_TRUE(Content::BuildScene(doc, "TestCity.json"));
        world.Step(2);
        launch = GameObject::Find("LaunchRamp");
        ASSERT_NE(launch, nullptr);
    }
    // The height of what a car would drive on at (x, z).
    float Ground(float x, float z) {
        RaycastHit hit;
        EXPECT_TRUE(PhysicsWorld::Get().Raycast({x, 50.f, z}, {0.f, -1.f, 0.f}, 100.f, hit)) << "at z " << z;
        return hit.point.y;
    }

    World world;
    GameObject* launch = nullptr;
};

TEST_F(CityHill, TheLaunchRampRisesTheWayTheHillIsClimbed) {
    const Vec3 l = launch->transform().position();
    const float half = launch->transform().localScale().z / 2.f;
    // On the approach side the terrace; then the slope, rising at every step
    // the car takes towards -Z, up to its lip.
    const float terrace = Ground(l.x, l.z + half + 2.f);
    float last = terrace;
    for (float dz = half - 1.f; dz > -half; dz -= 2.f) {
        const float y = Ground(l.x, l.z + dz);
        EXPECT_GT(y, last) << "no wall, no dip: " << dz << " m from the ramp's middle";
        last = y;
    }
    EXPECT_NEAR(last - terrace, launch->transform().localScale().y, 0.5f) << "the lip stands at the ramp's height";
}

}  // namespace
