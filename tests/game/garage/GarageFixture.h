#pragma once
// The shipped garage screen on a 1920 x 1080 screen (one canvas unit a
// pixel) over the test ground, with a spawn point where the cars stand, the
// shipped catalogue and car list, and a fresh save.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "game/catalogue/CarInforMonitor.h"
#include "game/catalogue/VehicleColorSetter.h"
#include "game/garage/GarageUI.h"
#include "game/progress/UserProgress.h"
#include "support/FreshSave.h"
#include "platform/content/Assets.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game::test {

class GarageTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        testing_support::OpenFreshSave();
        platform::Time::Reset();
        UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode);
        CarInforMonitor::SetInstance(nullptr);  // the shipped catalogue
        VehicleColorSetter::ForgetSharedColors();
        platform::Screen::Set(1920, 1080);
        world = std::make_unique<platform::World>();
        platform::PhysicsWorld::Get();
        ASSERT_NE(platform::Content::Instantiate("cars/TestGround"), nullptr);
        platform::GameObject* spawn = platform::GameObject::Create("SpawnPoint");
        spawn->SetTag("Respawn");
        spawn->transform().SetPosition({0.f, 0.6f, 0.f});
        platform::GameObject* eye = platform::GameObject::Create("MainCamera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<platform::VehicleCamera>();
    }
    void TearDown() override {
        world.reset();
        platform::Time::SetTimeScale(1.f);
        platform::Screen::Set(1280, 720);
        VehicleColorSetter::ForgetSharedColors();
    }

    // The garage after its first frame, and one more for the cards it made
    // to be laid out where a finger finds them.
    GarageUI* Open() {
        platform::GameObject* go = platform::Content::Instantiate("ui/Garage");
        if (!go) return nullptr;
        world->Step(2, kFrame);
        return go->GetComponent<GarageUI>();
    }
    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    void Key(SDL_Scancode k) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = k;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            platform::Input::Get().QueueEvent(e);
            world->Step(1, kFrame);
        }
    }
    // A finger down and up on the middle of what the player sees, and a
    // frame for what it opened to be laid out.
    void Tap(const platform::Component& widget) {
        const platform::RectTransform* rect = platform::RectTransform::Of(widget.gameObject());
        ASSERT_NE(rect, nullptr) << widget.gameObject().name();
        const platform::Vec2 at = rect->screenRect().center();
        platform::Input::Get().QueuePointer(7, platform::PointerPhase::Down, at);
        platform::Input::Get().QueuePointer(7, platform::PointerPhase::Up, at);
        world->Step(2, kFrame);
    }
    static const CarInfo& Car(int id) { return *CarInforMonitor::Instance()->FindCar(id); }
    static platform::VehicleController* Shown() { return platform::VehicleManager::Get().playerVehicle(); }
    // The colour the car's body material is drawn with now.
    static platform::Color BodyColor(int carId) {
        char name[32];
        std::snprintf(name, sizeof name, "Car%02d_Body", carId);
        const platform::Color* c = VehicleColorSetter::SharedColor(name);
        return c ? *c : platform::Color(-1.f);
    }

    std::unique_ptr<platform::World> world;
    platform::VehicleCamera* camera = nullptr;
    platform::LogCapture log;
};

}  // namespace game::test
