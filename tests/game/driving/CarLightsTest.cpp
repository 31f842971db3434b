// The HUD's LIGHTS button and the lights key switch the player's car, at
// every HUD size where the button is drawn; the choice outlives the car.
#include "game/driving/CarLights.h"
#include "game/driving/HudFixture.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SettingsStore.h"
#include "platform/vehicle/VehicleLamps.h"

using namespace game;
using game::test::HudTest;

namespace {

class CarLightsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Comes after the base set-up, which prepares dir_. The HUD size and the lights choice
        // then go to a database in the test's own directory.
        platform::SettingsStore::OpenDefault(dir_ / "settings.db");
    }
    // True only when the car has lamps, the lamps have a pool of light and that pool is active
    // along with its parents. A car without lamps counts as dark.
    static bool PoolShown(const platform::VehicleController& car) {
        const auto* lamps = car.gameObject().GetComponentInChildren<platform::VehicleLamps>();
        return lamps && lamps->pool() && lamps->pool()->gameObject().activeInHierarchy();
    }
};

TEST_F(CarLightsTest, TheHudButtonAndTheKeyBothSwitchThePlayersLampsAtEveryHudSize) {
    for (float size : {0.75f, 1.5f}) {
        // Stored before MakeHud, so the HUD is built at this size.
        StoredSettings::SetHudScale(size);
        // A new player car takes over the stored lights, so the choice is set to off before the
        // car is spawned.
        CarLights::Store(0);
        platform::VehicleController* car = SpawnPlayer();
        ASSERT_NE(car, nullptr);
        TarmaqUI* hud = MakeHud();
        ASSERT_NE(hud, nullptr);
        world->Step(1, kFrame);
        platform::Transform* button = hud->transform().Find("SafeArea/DrivingButtons/lights");
        ASSERT_NE(button, nullptr);

        // Drops earlier lines, so the messages checked below come from this round's switches.
        log.Clear();
        Tap(*platform::RectTransform::Of(button->gameObject()));
        world->Step(1, kFrame);
        EXPECT_TRUE(car->lowBeam) << size;
        EXPECT_TRUE(log.Has("Lights: low beam")) << size;
        EXPECT_TRUE(PoolShown(*car)) << size;

        // Pressed and released in separate frames, so the key is not still held in the next round.
        // The switch goes from off to low beam to high beam and back to off, and here the button,
        // the key and the button again each take one step.
        Key(SDL_SCANCODE_L, true);
        world->Step(1, kFrame);
        Key(SDL_SCANCODE_L, false);
        world->Step(1, kFrame);
        EXPECT_TRUE(car->highBeam) << size << ": the key takes it on from where the button left it";
        Tap(*platform::RectTransform::Of(button->gameObject()));
        world->Step(1, kFrame);
        EXPECT_FALSE(car->lowBeam || car->highBeam) << size;
        EXPECT_TRUE(log.Has("Lights: off")) << size;
        EXPECT_FALSE(PoolShown(*car)) << size;

        // Both are removed at once, so the next round does not start with a second HUD or player
        // car in the world.
        platform::GameObject::DestroyImmediate(&hud->gameObject());
        platform::GameObject::DestroyImmediate(&car->gameObject());
    }
}

TEST_F(CarLightsTest, TheLightsOutliveThePlayersCar) {
    platform::VehicleController* car = SpawnPlayer();
    ASSERT_NE(car, nullptr);
    car->SwitchLights();
    // The choice is stored as soon as the lights switch. The default of -1 would show that nothing
    // had been written.
    EXPECT_EQ(platform::SettingsStore::Default().GetInt(CarLights::LIGHTS_KEY, -1), 1);
    platform::GameObject::DestroyImmediate(&car->gameObject());

    platform::VehicleController* next = SpawnPlayer({0.f, 0.6f, 10.f});
    ASSERT_NE(next, nullptr);
    world->Step(1, kFrame);
    EXPECT_TRUE(next->lowBeam) << "the next car comes on with the lights as they were";
    EXPECT_TRUE(PoolShown(*next));

    // A car that is not the player's switches without touching the stored choice.
    platform::VehicleController* shown = platform::VehicleManager::Get().Spawn(
        "cars/Car01", {6.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f), platform::VehicleManager::SpawnMode::Shown);
    ASSERT_NE(shown, nullptr);
    shown->SwitchLights();
    // Whatever beam this car started on, two steps of the three-state cycle end on a different
    // one, so a stored choice that followed it would no longer be 1.
    shown->SwitchLights();
    EXPECT_EQ(CarLights::Stored(), 1);

    // Written straight to the store, past CarLights::Store, so it is the reading side that has to
    // reject it.
    platform::SettingsStore::Default().SetInt(CarLights::LIGHTS_KEY, 7);
    EXPECT_EQ(CarLights::Stored(), 0) << "a stored value that is no beam reads as off";
}

}  // namespace
