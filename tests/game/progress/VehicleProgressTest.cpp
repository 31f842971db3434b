/*
 * Checks that saved progress for a car (bought upgrade levels, nitro charges, health and dents)
 * reaches the car when it is spawned for the player, and that what happens to the car gets back
 * into the save. A test writes to UserProgress or swaps the catalogue first, then spawns car 1 and
 * reads the tuning off its controller, because upgrades are applied as the car comes up. Health
 * and dents are followed through VehicleDamage in both directions. A car spawned only to be shown
 * serves as the contrast, keeping its template's values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/Content.h"

#include "game/progress/UserProgress.h"
#include "game/progress/VehicleProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::VehicleController;
using platform::VehicleManager;

namespace {

// Car 1 of the shipped templates is authored with top speed 140, torque 420,
// steering 30, traction assist 0.3 and nitro capacity 3; the test catalogue
// gives car 1 speeds 100/120/140, accelerations 500/800, handlings 30/35/40
// and nitros 1.5/2.
class VehicleProgressTest : public test::ProgressTest {
protected:
    void SetUp() override {
        test::ProgressTest::SetUp();
    }
    void TearDown() override {
        test::ProgressTest::TearDown();
    }
    VehicleController* SpawnCar1(VehicleManager::SpawnMode mode) {
        return VehicleManager::Get().SpawnById(1, {0.f, 1.f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f), mode);
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so the base class's
    // hooks both run while a world exists.
    platform::World world;
};

}  // namespace

// The torque car 1's template is authored with (its tuning may change).
float AuthoredTorque() {
    // A std::function rather than a plain auto lambda, because the search calls itself by name. It
    // goes depth first and returns the first positive torque; 0 means "not found here", which
    // sends the caller on to the next sibling.
    const std::function<float(const nlohmann::json&)> find = [&](const nlohmann::json& j) -> float {
        if (j.is_object()) {
            if (auto it = j.find("maxEngineTorque"); it != j.end() && it->is_number()) return it->get<float>();
            for (const auto& [k, v] : j.items())
                if (float f = find(v); f > 0.f) return f;
        } else if (j.is_array()) {
            for (const auto& v : j)
                if (float f = find(v); f > 0.f) return f;
        }
        return 0.f;
    };
    auto doc = platform::Content::Read(*platform::Content::PathOf("cars/Car01"));
    return doc ? find(*doc) : 0.f;
}

TEST_F(VehicleProgressTest, BoughtUpgradesReachTheSpawnedPlayerCar) {
    // Levels are positions in the catalogue's lists, counted from 0: speed level 1 of 100/120/140
    // is 120, acceleration level 1 of 500/800 is 800, handling level 2 of 30/35/40 is 40 and nitro
    // level 1 of 1.5/2 is 2.
    UserProgress::SetVehicleUnlockedSpeed(1, 1);
    UserProgress::SetVehicleUnlockedAcceleration(1, 1);
    UserProgress::SetVehicleUnlockedHandling(1, 2);
    UserProgress::SetVehicleUnlockedNitro(1, 1);
    // Capturing has to start before the spawn, since errors from applying the loadout are logged
    // during it.
    platform::LogCapture log;
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    for (const auto& line : log.Lines()) EXPECT_FALSE(line.error) << line.text;
    EXPECT_FLOAT_EQ(car->maxSpeed(), 120.f);
    EXPECT_FLOAT_EQ(car->acceleration(), 800.f);
    // Bought acceleration is added to the template's torque, not put in its place: 420 + 800 =
    // 1220.
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), AuthoredTorque() + 800.f);
    EXPECT_FLOAT_EQ(car->steerAngle(), 40.f);
    EXPECT_FLOAT_EQ(car->tractionAssist(), 0.4f);
    EXPECT_FLOAT_EQ(car->nitroCapacity(), 2.f);
    EXPECT_TRUE(VehicleManager::Get().IsPlayer(car));
}

TEST_F(VehicleProgressTest, ACarOnDisplayKeepsItsAuthoredTuning) {
    UserProgress::SetVehicleUnlockedSpeed(1, 2);
    UserProgress::SetVehicleUnlockedAcceleration(1, 1);
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Shown);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->maxSpeed(), 140.f);
    // An applied loadout would show here as 800 more torque, and below as a nitro capacity of 1.5
    // (level 0) where the template has 3.
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), AuthoredTorque());
    EXPECT_FLOAT_EQ(car->steerAngle(), 30.f);
    EXPECT_FLOAT_EQ(car->tractionAssist(), 0.3f);
    EXPECT_FLOAT_EQ(car->nitroCapacity(), 3.f);
}

TEST_F(VehicleProgressTest, EnablingThePlayerCarAgainReadsTheStoreAgain) {
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    // With nothing bought every level is 0, so the player's car gets the first listed speed, 100,
    // and not the 140 of its template.
    EXPECT_FLOAT_EQ(car->maxSpeed(), 100.f);
    UserProgress::SetVehicleUnlockedSpeed(1, 2);
    UserProgress::SetVehicleUnlockedNitro(1, 1);
    // Switching the object off and on enables the controller a second time, which picks up the
    // levels bought since the spawn without spawning again.
    car->gameObject().SetActive(false);
    car->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(car->maxSpeed(), 140.f);
    EXPECT_FLOAT_EQ(car->nitroCapacity(), 2.f);
}

TEST_F(VehicleProgressTest, RegistrationClampsTheTopSpeed) {
    nlohmann::json doc = test::SmallCatalogue();
    // The nested braces build a list with one object in it, [{"value": 900}], so level 0 asks for
    // a speed of 900, which ends up as 400.
    doc["carInfos"][0]["speeds"] = {{{"value", 900}}};
    // The changed catalogue must be in place before the spawn, which is when the speed is looked
    // up.
    CarInforMonitor::SetInstance(test::CatalogueFrom(doc));
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->maxSpeed(), 400.f);
}

TEST_F(VehicleProgressTest, MissingCatalogueEntryKeepsTheAuthoredTuning) {
    CarInforMonitor::SetInstance(test::CatalogueFrom({{"type", "CarInforMonitor"}, {"carInfos", nlohmann::json::array()}}));
    platform::LogCapture log;
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->maxSpeed(), 140.f);
    EXPECT_FLOAT_EQ(car->maxEngineTorque(), AuthoredTorque());
    EXPECT_FLOAT_EQ(car->steerAngle(), 30.f);
    // Car ids count from 1 and catalogue positions from 0, so car 1 is looked for at position 0,
    // which an empty list does not have. The spawn still succeeds and only the loadout is left
    // out.
    EXPECT_TRUE(log.HasError("Player car 1 has no catalogue entry at position 0; its loadout is not applied"));
    EXPECT_TRUE(log.HasError("Vehicle 1 is not in the catalogue; no speed value"));
}

TEST_F(VehicleProgressTest, NitroChargesAreTheSavedSharedCount) {
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->NitroCount(), 2);
    // Written under car 5 and read back through car 1: the count is one for all cars, whichever id
    // is passed. The live car sees the change without being enabled again.
    UserProgress::SetNoSTimes(5, 1);
    EXPECT_EQ(car->NitroCount(), 1);
    // No real count is -1, so the value also shows whether the signal fired at all.
    int reported = -1;
    const platform::Connection nitroCountChangedHook = car->nitroCountChanged.Connect([&](int n) { reported = n; });
    EXPECT_TRUE(car->UseNitro());
    EXPECT_EQ(UserProgress::GetNoSTimes(1), 0);
    EXPECT_EQ(reported, 0);
    // The 1.5 is nitro level 0 from the catalogue; the template's own capacity would have given 3.
    EXPECT_FLOAT_EQ(car->nitroTank(), 1.5f);  // filled to the bought capacity
}

TEST_F(VehicleProgressTest, HealthAndDentsAreSavedPerCarAndComeBackWithIt) {
    UserProgress::SetHP(1, 70);
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    auto* damage = car->GetComponent<platform::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->Health(), 70);
    int heard = -1;
    // Reads the save from inside the handler, which pins the order: a listener still finds the old
    // 70 there while it is being told 45.
    int storedWhenHeard = -1;
    const platform::Connection healthChangedHook = damage->healthChanged.Connect([&](int hp) {
        heard = hp;
        storedWhenHeard = UserProgress::GetHP(1);
    });
    damage->SetHealth(45);
    EXPECT_EQ(heard, 45);
    EXPECT_EQ(storedWhenHeard, 70);  // announced first, then stored
    EXPECT_EQ(UserProgress::GetHP(1), 45);
    EXPECT_EQ(UserProgress::GetHP(2), 100);

    platform::DeformationForce dent;
    dent.carPos = car->transform().position();
    dent.impulse = 1.f;
    dent.contactPoints = {car->transform().position() + platform::Vec3(0.f, 0.2f, -2.f)};
    damage->AddDent(dent);
    EXPECT_EQ(UserProgress::LoadAppliedDeformation(1).size(), 1u);

    // Removed at once, so the first car is gone before its replacement is spawned and the second
    // can have its health and dent only from the save.
    platform::GameObject::DestroyImmediate(&car->gameObject());
    VehicleController* again = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(again, nullptr);
    world.Step(1);
    auto* damage2 = again->GetComponent<platform::VehicleDamage>();
    EXPECT_EQ(damage2->Health(), 45);
    EXPECT_EQ(damage2->dents().size(), 1u);
}

// A hit costs health and leaves a dent at once; the save is written when the
// car rests, when the app pauses, or at once when the hit wrecks the car.
TEST_F(VehicleProgressTest, HitsAreSavedAtRestOnPauseAndAtOnceWhenTheyWreck) {
    VehicleController* car = SpawnCar1(VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    auto* damage = car->GetComponent<platform::VehicleDamage>();
    world.Step(1);
    platform::Collision hit;
    hit.impulse = {0.f, 0.f, 50000.f};  // 5 points, and a dent
    hit.gameObject = &car->gameObject();
    hit.contactCount = 1;
    // Contact points are in world space, so the spot is given relative to the car and then
    // transformed.
    hit.contacts[0].point = car->transform().TransformPoint({0.f, 0.3f, -2.f});

    damage->OnCollisionEnter(hit);
    EXPECT_EQ(damage->Health(), 95);
    EXPECT_EQ(damage->dents().size(), 1u);
    EXPECT_EQ(UserProgress::GetHP(1), 100) << "nothing written on the collision";
    EXPECT_TRUE(UserProgress::LoadAppliedDeformation(1).empty());
    // No frame is stepped between the pause and the checks, so the write has to happen inside the
    // pause call itself.
    platform::AppLifecycle::SetPaused(true);
    EXPECT_EQ(UserProgress::GetHP(1), 95);
    EXPECT_EQ(UserProgress::LoadAppliedDeformation(1).size(), 1u);
    platform::AppLifecycle::SetPaused(false);

    // The second hit takes health from 95 to 90 on the car, while the save keeps the 95 written by
    // the pause until the car is found at rest.
    damage->OnCollisionEnter(hit);
    EXPECT_EQ(UserProgress::GetHP(1), 95);
    world.Step(2);  // parked: at rest
    EXPECT_EQ(UserProgress::GetHP(1), 90);
    EXPECT_EQ(UserProgress::LoadAppliedDeformation(1).size(), 2u);

    // SetHealth stores the 4 straight away, so a saved 0 can come only from the hit. Its 5 points
    // exceed the 4 left, and the result stops at 0 instead of going to -1.
    damage->SetHealth(4);
    damage->OnCollisionEnter(hit);
    EXPECT_EQ(UserProgress::GetHP(1), 0) << "a wreck is written at once";
    EXPECT_EQ(UserProgress::LoadAppliedDeformation(1).size(), 3u);
}
