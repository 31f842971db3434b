// Steady frames of a running mission's widgets allocate nothing: the timer
// writing its text every frame, and the guideline planning a new path to a
// moving car every frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/missions/MissionCollision.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/RoadGuideline.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/AllocationCounter.h"

using namespace platform;

TEST(MissionWidgetsAllocation, SteadyFramesAllocateNothing) {
    Time::Reset();
    auto world = std::make_unique<World>();

    NavMesh mesh;
    std::vector<Vec3> v = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    // Two triangles make a flat 100 by 100 square, wound so that their normals point up.
    ASSERT_TRUE(mesh.Build(v, {0, 2, 1, 0, 3, 2}));
    NavMesh::SetActive(&mesh);
    auto* car = GameObject::CreateDormant("PlayerCar")->AddComponent<VehicleController>();
    VehicleManager::Get().SetPlayerVehicle(car);
    car->transform().SetPosition({-30.f, 0.f, -30.f});
    GameObject* target = Content::Instantiate("missions/RoadGuideline", Vec3(30.f, 0.f, 30.f), Quat(1, 0, 0, 0));
    ASSERT_NE(target, nullptr);

    GameObject* frame = CreateUIObject("MissionFrame");
    auto* timer = CreateUIObject("Timer", frame)->AddComponent<game::MissionTimer>();
    timer->numberTxt = CreateUIObject("Number", &timer->gameObject())->AddComponent<Label>();
    auto* counter = CreateUIObject("Collisions", frame)->AddComponent<game::MissionCollision>();
    counter->numberTxt = CreateUIObject("Number", &counter->gameObject())->AddComponent<Label>();
    timer->StartTimer(60.f, [] {});
    counter->StartMissionCollision(5, [] {});
    // Uncounted frames first, so that the setup and whatever the widgets allocate on their first
    // runs stay out of the count.
    world->Step(30);

    alloccount::Start();
    for (int i = 0; i < 60; ++i) {
        // The car moves 0.2 units a frame, from x -30 to -18.2, so the path to plan differs each
        // time.
        car->transform().SetPosition({-30.f + 0.2f * static_cast<float>(i), 0.f, -30.f});
        world->Step(1);
    }
    EXPECT_EQ(alloccount::Stop(), 0);
    // Shows that the zero was earned: the guideline holds a path, and the timer, which counts
    // elapsedTime down from 60, has run for more than a second.
    EXPECT_GE(target->GetComponent<LineRenderer>()->positionCount(), 2u);
    EXPECT_LT(timer->elapsedTime, 59.f);

    // The mesh is a local that would go before the world, so it is taken out of use first and the
    // world is reset while the mesh still exists.
    NavMesh::SetActive(nullptr);
    world.reset();
}
