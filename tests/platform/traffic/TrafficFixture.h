#pragma once
// A world with lanes built in code and cars placed on them, stepped at the
// fixed rate so that one frame is one drive step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/traffic/LaneContainer.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"

namespace traffic_test {

using namespace platform;

class TrafficTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override { FreshWorld(); }
    void TearDown() override { world.reset(); }
    // Each case of a table gets its own world, and with it its own network.
    void FreshWorld() {
        world.reset();
        world = std::make_unique<World>();
        Time::SetFixedDeltaTime(kDt);
        Random::Seed(7);
    }

    LaneContainer* Container(const std::string& name) {
        return GameObject::Create(name)->AddComponent<LaneContainer>();
    }
    LaneFollower* Car(const std::string& name) { return GameObject::Create(name)->AddComponent<LaneFollower>(); }
    LaneFollower* CarOn(LaneContainer* c, int lane, float along, float speed, const std::string& name = "car") {
        LaneFollower* f = Car(name);
        EXPECT_TRUE(f->PlaceOn(*c, lane, along, speed));
        return f;
    }
    void Frame() { world->Step(1, kDt); }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) Frame();
    }
    // Distance from p to the polyline of a lane.
    static float OffLane(LaneContainer* c, int lane, const Vec3& p) {
        float off = 0.f;
        c->Project(lane, p, &off);
        return off;
    }

    std::unique_ptr<World> world;
};

}  // namespace traffic_test
