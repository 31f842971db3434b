/*
 * Checks that a dashboard button's picture tells the state of the player's car. A press goes
 * through the Button to the car's beams, and the picture is read back from the button's image. The
 * beams can also change without a press, and then the picture catches up on the next step. A
 * button of another type must leave its picture alone.
 */
#include <gtest/gtest.h>

#include "game/ui/settings/MyCustomButton.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::DashboardButtonType;

namespace {

class MyCustomButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PhysicsWorld::Get();
        ASSERT_NE(platform::Content::Instantiate("cars/TestGround"), nullptr);
    }
    // The image starts with "White", which is neither onSprite nor offSprite, so a picture nobody
    // touched can be told from one that was set. Type and sprites are filled in before the first
    // world step, so the button's first run already finds them.
    MyCustomButton* Make(DashboardButtonType type) {
        platform::GameObject* go = platform::CreateUIObject("lights");
        go->AddComponent<platform::Image>()->SetSprite("White");
        go->AddComponent<platform::Button>();
        auto* b = go->AddComponent<MyCustomButton>();
        b->buttonType = type;
        b->onSprite = "SoftCircle";
        b->offSprite = "";
        return b;
    }
    platform::VehicleController* PlayerCar() {
        return platform::VehicleManager::Get().Spawn("cars/Car01", {0.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f),
                                                     platform::VehicleManager::SpawnMode::Player);
    }
    static std::string Picture(const MyCustomButton* b) { return b->buttonImage()->sprite(); }

    platform::World world_;
};

TEST_F(MyCustomButtonTest, TheHeadlightsPictureFollowsTheBeamsThroughEveryPress) {
    MyCustomButton* lights = Make(DashboardButtonType::Headlights);
    world_.Step(1);
    EXPECT_EQ(Picture(lights), "White") << "no car: the picture stays as it was";

    platform::VehicleController* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    // The car appeared after the button's first run, so one more step is needed for the button to
    // find it and show that its lights are off.
    world_.Step(1);
    EXPECT_EQ(Picture(lights), "");

    // Returns the beams and the picture from the same moment, with no step between, so both must
    // change on the press itself. Three presses go round: low beam, high beam, off.
    auto press = [&] {
        lights->gameObject().GetComponent<platform::Button>()->Press();
        return std::pair{car->lowBeam || car->highBeam, Picture(lights)};
    };
    EXPECT_EQ(press(), (std::pair<bool, std::string>{true, "SoftCircle"}));  // low beam
    EXPECT_TRUE(car->lowBeam);
    EXPECT_EQ(press(), (std::pair<bool, std::string>{true, "SoftCircle"}));  // high beam
    EXPECT_TRUE(car->highBeam);
    EXPECT_EQ(press(), (std::pair<bool, std::string>{false, ""}));  // off

    car->highBeam = true;  // turned on elsewhere (a key, a mission)
    // No press tells the button about this change, so it has to notice on its own step.
    world_.Step(1);
    EXPECT_EQ(Picture(lights), "SoftCircle");
}

TEST_F(MyCustomButtonTest, AnotherKindOfButtonKeepsItsPicture) {
    MyCustomButton* horn = Make(DashboardButtonType::Horn);
    platform::VehicleController* car = PlayerCar();
    ASSERT_NE(car, nullptr);
    // Lit headlights would change a headlights button, so this shows that the horn button does not
    // react to them.
    car->lowBeam = true;
    world_.Step(2);
    EXPECT_EQ(Picture(horn), "White");
}

}  // namespace
