/*
 * Checks how a car's paint and its damage smoke behave. The paint tests build small two-part cars
 * with MakeCar or spawn catalogue cars, recolour them by material name, and read the result back
 * from the renderers with ColorOf. The smoke tests report health to a CarDeco that sits beside a
 * particle system, directly or through the car's VehicleDamage, and read the emission rate.
 * Painted colours are held by material name outside any single car, so the fixture has to forget
 * them after each test.
 */
#include <gtest/gtest.h>

#include "game/catalogue/CarDeco.h"
#include "game/catalogue/PaintInfo.h"
#include "game/catalogue/VehicleColorSetter.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::Color;
using platform::GameObject;

namespace {

const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kRed{0.8f, 0.1f, 0.1f, 1.f};
const Color kBlue{0.1f, 0.2f, 0.8f, 1.f};

// A car shell with a body and a trim part, and its colour setter.
GameObject* MakeCar(const std::string& name) {
    // Stays dormant until the parts, their materials and the setter's list are in place, so the
    // setter first wakes with its list filled.
    GameObject* car = GameObject::CreateDormant(name);
    for (const char* part : {"Body", "Trim"}) {
        GameObject* child = GameObject::CreateDormant(part, &car->transform());
        auto* r = child->AddComponent<platform::MeshRenderer>();
        // Each car is given its own white Material value under the same names, so paint that turns
        // up on a second car has been matched by name.
        r->SetMaterials({platform::Material{.name = std::string("Car01_") + part, .color = kWhite}});
    }
    car->AddComponent<VehicleColorSetter>()->refMaterials = {"Car01_Body", "Car01_Trim"};
    car->Awaken();
    return car;
}

// Reads the colour in the part's first material slot. The lookups are not checked, so the car must
// have a part of that name with a MeshRenderer.
Color ColorOf(GameObject* car, const char* part) {
    return car->transform().Find(part)->gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial(0).color;
}

class CarComponentsTest : public test::ProgressTest {
protected:
    // Shared colours outlive the cars. Left in place, a red body from one test would show on the
    // next test's cars, which are expected to start white.
    void TearDown() override {
        VehicleColorSetter::ForgetSharedColors();
        test::ProgressTest::TearDown();
    }
    platform::World world;
};

}  // namespace

TEST_F(CarComponentsTest, APaintRecolorsTheSharedMaterialsEverywhere) {
    GameObject* shown = MakeCar("Shown");
    GameObject* other = MakeCar("Other");
    ASSERT_TRUE(VehicleColorSetter::ApplyPaint(*shown, {{"Car01_Body", kRed}, {"Car01_Trim", kBlue}}));
    EXPECT_EQ(ColorOf(shown, "Body"), kRed);
    EXPECT_EQ(ColorOf(shown, "Trim"), kBlue);
    EXPECT_EQ(ColorOf(other, "Body"), kRed);  // the same material asset
    // A car made later (the next scene) shows the paint too.
    GameObject* later = MakeCar("Later");
    EXPECT_EQ(ColorOf(later, "Body"), kRed);
    EXPECT_EQ(ColorOf(later, "Trim"), kBlue);
}

TEST_F(CarComponentsTest, UnknownNamesChangeNothingAndLaterEntriesWin) {
    GameObject* car = MakeCar("Car");
    auto* setter = car->GetComponent<VehicleColorSetter>();
    // Neither name is in the setter's refMaterials, so the car stays white and no shared colour is
    // recorded for later cars either.
    setter->UpdateMaterials({{"Car02_Body", kRed}, {"xxx", kBlue}});
    EXPECT_EQ(ColorOf(car, "Body"), kWhite);
    EXPECT_EQ(VehicleColorSetter::SharedColor("Car02_Body"), nullptr);
    // Both entries name the body and are taken in order, red and then blue, so blue stays. The
    // trim is not named and keeps its white.
    setter->UpdateMaterials({{"Car01_Body", kRed}, {"Car01_Body", kBlue}});
    EXPECT_EQ(ColorOf(car, "Body"), kBlue);
    EXPECT_EQ(ColorOf(car, "Trim"), kWhite);
    // A material the setter does not list is not its to paint.
    setter->refMaterials = {"Car01_Trim"};
    setter->UpdateMaterial("Car01_Body", kRed);
    EXPECT_EQ(ColorOf(car, "Body"), kBlue);
    GameObject* bare = GameObject::Create("Bare");
    // An object without a VehicleColorSetter cannot be painted, and ApplyPaint says so by
    // returning false.
    EXPECT_FALSE(VehicleColorSetter::ApplyPaint(*bare, {{"Car01_Body", kRed}}));
}

TEST_F(CarComponentsTest, APaintChosenThroughTheCustomiserReachesCarsMadeLater) {
    auto& vehicles = platform::VehicleManager::Get();
    const platform::Quat upright(1.f, 0.f, 0.f, 0.f);
    auto* shown = vehicles.SpawnById(1, {0.f, 1.f, 0.f}, upright, platform::VehicleManager::SpawnMode::Shown);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetComponent<VehicleColorSetter>(), nullptr);
    PaintInfo paint;
    paint.namedColors = {{"Car01_Body", kRed}, {"Car01_Trim", kBlue}};
    // Goes through the platform's customiser instead of calling ApplyPaint, so this also covers
    // the link from there to the game's colour setter.
    platform::VehicleCustomizer::SetColorSet(*shown, paint.namedColors);
    EXPECT_EQ(ColorOf(&shown->gameObject(), "Body"), kRed);
    // This car is never painted itself, so its red body can only come from the colours shared by
    // name.
    auto* later = vehicles.SpawnById(1, {6.f, 1.f, 0.f}, upright, platform::VehicleManager::SpawnMode::Shown);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(ColorOf(&later->gameObject(), "Body"), kRed);
}

TEST_F(CarComponentsTest, SmokeFollowsHealth) {
    GameObject* emitter = GameObject::CreateDormant("Smoke");
    emitter->AddComponent<platform::ParticleSystem>()->rateOverTime = 0.f;
    auto* deco = emitter->AddComponent<CarDeco>();
    deco->startPercent = 30.f;
    emitter->Awaken();
    world.Step(1);
    struct Step {
        int health;
        bool on;
        float rate;
    };
    // Smoke starts at startPercent itself, not just below it, with a rate of 2 + 2 * (30 -
    // health): 30 gives 2, 29 gives 4, 10 gives 42 and 0 gives 62. The last two steps show that
    // recovering turns it off again and that 31 does not bring it back.
    const Step steps[] = {{40, false, 0.f}, {31, false, 0.f}, {30, true, 2.f}, {29, true, 4.f},
                          {10, true, 42.f}, {0, true, 62.f},  {100, false, 0.f}, {31, false, 0.f}};
    for (const Step& s : steps) {
        deco->OnHpPercentChanged(s.health);
        EXPECT_EQ(deco->isInit, s.on) << s.health;
        EXPECT_FLOAT_EQ(deco->rate(), s.rate) << s.health;
    }
}

TEST_F(CarComponentsTest, SmokeListensToTheCarsSavedHealth) {
    // Saved before the spawn, because the car takes its starting health from the save.
    UserProgress::SetHP(1, 20);
    auto* car = platform::VehicleManager::Get().SpawnById(1, {0.f, 1.f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f),
                                                          platform::VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    auto* damage = car->GetComponent<platform::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    GameObject* emitter = GameObject::CreateDormant("Smoke", &car->transform());
    emitter->AddComponent<platform::ParticleSystem>()->rateOverTime = 0.f;
    auto* deco = emitter->AddComponent<CarDeco>();
    deco->startPercent = 30.f;
    emitter->Awaken();
    world.Step(1);
    EXPECT_TRUE(deco->isInit);  // on from the start: 20 is below 30
    EXPECT_FLOAT_EQ(deco->rate(), 22.f);
    // No frame is stepped after this, so the new rate must be set by the health change itself: 2 +
    // 2 * (30 - 5) = 52.
    damage->SetHealth(5);
    EXPECT_FLOAT_EQ(deco->rate(), 52.f);
    EXPECT_EQ(UserProgress::GetHP(1), 5);  // the damage writes the save
    damage->Repair();
    EXPECT_FALSE(deco->isInit);
    EXPECT_FLOAT_EQ(deco->rate(), 0.f);
    EXPECT_EQ(UserProgress::GetHP(1), 100);
}
