#pragma once
// The shipped HUD template on a 1920 x 1080 screen (one canvas unit a
// pixel), over the test ground with the player's car on it, a fresh save and
// the test catalogue. Players' ways in: taps on what is drawn, keys.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "game/driving/hud/TarmaqUI.h"
#include "game/support/GameTestSupport.h"
#include "game/ui/YesNoPopup.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game::test {

class HudTest : public ProgressTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        ProgressTest::SetUp();
        platform::Screen::Set(1920, 1080);
        world = std::make_unique<platform::World>();
        platform::PhysicsWorld::Get();
        ASSERT_NE(platform::Content::Instantiate("cars/TestGround"), nullptr);
    }
    void TearDown() override {
        world.reset();
        platform::Time::SetTimeScale(1.f);
        platform::Screen::Set(1280, 720);
        ProgressTest::TearDown();
    }

    platform::VehicleController* SpawnPlayer(const platform::Vec3& at = {0.f, 0.6f, 0.f}) {
        return platform::VehicleManager::Get().Spawn("cars/Car01", at, platform::Quat(1.f, 0.f, 0.f, 0.f),
                                                     platform::VehicleManager::SpawnMode::Player);
    }
    // The HUD after its first frame.
    TarmaqUI* MakeHud() {
        platform::GameObject* go = platform::Content::Instantiate("ui/Hud");
        if (!go) return nullptr;
        world->Step(1, kFrame);
        return go->GetComponent<TarmaqUI>();
    }
    YesNoPopup* MakePopup() {
        if (!platform::Content::Instantiate("ui/YesNoPopup")) return nullptr;
        world->Step(1, kFrame);  // it closes itself on its first frame
        return YesNoPopup::Instance();
    }

    void Seconds(float s, float dt = kFrame) { world->Step(static_cast<int>(s / dt + 0.5f), dt); }

    // A finger down and up on the middle of what the player sees, routed in
    // the next frame.
    void Tap(const platform::Component& widget) {
        const platform::RectTransform* rect = platform::RectTransform::Of(widget.gameObject());
        ASSERT_NE(rect, nullptr) << widget.gameObject().name();
        const platform::Vec2 at = rect->screenRect().center();
        platform::Input::Get().QueuePointer(7, platform::PointerPhase::Down, at);
        platform::Input::Get().QueuePointer(7, platform::PointerPhase::Up, at);
        world->Step(1, kFrame);
    }
    void Tap(const platform::Ref<platform::GameObject>& go) {
        ASSERT_TRUE(go);
        Tap(*go->GetComponent<platform::RectTransform>());
    }
    void Key(SDL_Scancode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        platform::Input::Get().QueueEvent(e);
    }
    static bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeInHierarchy(); }

    std::unique_ptr<platform::World> world;
    platform::LogCapture log;
};

}  // namespace game::test
