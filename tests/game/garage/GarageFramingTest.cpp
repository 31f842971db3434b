// The shipped garage scene frames every car on the turntable: whole, at a
// fair size, in the part of the screen the panels leave free, at any turn
// of the table, on a 16:9 and a 20:9 phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/catalogue/CarInforMonitor.h"
#include "game/catalogue/VehicleColorSetter.h"
#include "game/garage/GarageUI.h"
#include "game/progress/UserProgress.h"
#include "support/FreshSave.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace game::test {
namespace {

struct ScreenSize {
    int width, height;
};

// The screen box (pixels, origin bottom left) of the car's meshes, and
// whether all of it lies in front of the camera.
platform::UIRect Drawn(const platform::VehicleController& car, const platform::Camera& cam, bool& inFront) {
    std::vector<platform::MeshRenderer*> renderers;
    car.gameObject().GetComponentsInChildren(renderers);
    platform::Vec2 lo(1e9f), hi(-1e9f);
    inFront = true;
    for (const platform::MeshRenderer* r : renderers) {
        if (!r->mesh()) continue;
        const platform::Bounds b = r->mesh()->bounds();
        const platform::Vec3 a = b.min(), z = b.max();
        for (int i = 0; i < 8; ++i) {
            const platform::Vec3 p = r->transform().TransformPoint(
                {(i & 1) ? z.x : a.x, (i & 2) ? z.y : a.y, (i & 4) ? z.z : a.z});
            const platform::Vec3 s = cam.WorldToScreenPoint(p);
            inFront = inFront && s.z > cam.nearClip;
            lo = glm::min(lo, platform::Vec2(s));
            hi = glm::max(hi, platform::Vec2(s));
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class GarageFramingTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        testing_support::OpenFreshSave();
        platform::Time::Reset();
        CarInforMonitor::SetInstance(nullptr);
        VehicleColorSetter::ForgetSharedColors();
        platform::Screen::Set(GetParam().width, GetParam().height);
        world = std::make_unique<platform::World>();
    }
    void TearDown() override {
        world.reset();
        platform::Screen::Set(1280, 720);
        VehicleColorSetter::ForgetSharedColors();
    }
    std::unique_ptr<platform::World> world;
};

}  // namespace

TEST_P(GarageFramingTest, EveryCarStandsWholeInTheFreeSpaceAtAnyTurn) {
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("GarageScene"));
    world->Step(3, 1.f / 60.f);
    GarageUI* g = GarageUI::staticScript.Get();
    ASSERT_NE(g, nullptr);
    platform::GameObject* eye = platform::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    auto* cam = eye->GetComponent<platform::Camera>();
    auto* view = eye->GetComponent<platform::VehicleCamera>();
    ASSERT_TRUE(cam && view);

    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const platform::UIRect free = g->FreeArea();
    // Right of the panel (660 wide from 96), between the card list and the top bar.
    EXPECT_GT(free.x, 700.f);
    EXPECT_LT(free.x + free.width, w - 90.f);
    EXPECT_GT(free.y, 300.f);
    EXPECT_LT(free.y + free.height, h - 100.f);

    g->turntableSpeed = 90.f;  // half a turn in two seconds
    for (int id = 1; id <= 8; ++id) {
        g->OnSelectedCarChanging(id);
        world->Step(2, 1.f / 60.f);
        platform::VehicleController* car = g->ShownCar();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(car->vehicleId, id);
        // Nothing solid pulls the view in onto the car.
        const float reach = std::hypot(view->distance, view->height - view->lookHeight);
        EXPECT_NEAR(view->clearDistance(), reach, 0.05f) << "car " << id;
        float least = 1.f, most = 0.f;
        for (int turn = 0; turn < 5; ++turn) {
            bool inFront = false;
            const platform::UIRect drawn = Drawn(*car, *cam, inFront);
            EXPECT_TRUE(inFront) << "car " << id;
            EXPECT_GE(drawn.x, free.x - 1.f) << "car " << id << " turn " << turn;
            EXPECT_GE(drawn.y, free.y - 1.f) << "car " << id << " turn " << turn;
            EXPECT_LE(drawn.x + drawn.width, free.x + free.width + 1.f) << "car " << id << " turn " << turn;
            EXPECT_LE(drawn.y + drawn.height, free.y + free.height + 1.f) << "car " << id << " turn " << turn;
            const float fill = std::max(drawn.width / free.width, drawn.height / free.height);
            least = std::min(least, fill);
            most = std::max(most, fill);
            world->Step(24, 1.f / 60.f);  // 36 degrees on
        }
        // A fair size: side on it takes over half the free width or height,
        // and nose on still a good share.
        EXPECT_GT(most, 0.55f) << "car " << id;
        EXPECT_GT(least, 0.4f) << "car " << id;
    }
}

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& size) {
    return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
}

INSTANTIATE_TEST_SUITE_P(Phones, GarageFramingTest, ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{2400, 1080}),
                         SizeName);

}  // namespace game::test
