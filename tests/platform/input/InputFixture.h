#pragma once
// A world, a known screen size and helpers that queue SDL events to Input the
// way the window does; the next frame applies them. Points are screen pixels
// from the bottom left, y up; the helpers turn them into SDL's top-left
// coordinates.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/RectTransform.h"

namespace inputtest {

using namespace platform;

class InputTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;
    static constexpr float kW = 1000.f, kH = 500.f;

    void SetUp() override {
        Screen::Set(static_cast<int>(kW), static_cast<int>(kH));
        controls();  // made before the first frame, as the car does it
    }

    Input& in() { return Input::Get(); }
    DrivingControls& controls() { return DrivingControls::Get(); }
    const DrivingInput& now() { return controls().Current(); }

    void Frame(int n = 1) { world.Step(n, kDt); }

    void Key(SDL_Scancode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        in().QueueEvent(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, Vec2 px) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = px.x / kW;
        e.tfinger.y = 1.f - px.y / kH;
        in().QueueEvent(e);
    }
    void Mouse(Uint32 type, Vec2 px, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(px.x);
            e.motion.y = static_cast<Sint32>(kH - px.y);
        } else {
            e.button.button = button;
            e.button.x = static_cast<Sint32>(px.x);
            e.button.y = static_cast<Sint32>(kH - px.y);
        }
        in().QueueEvent(e);
    }
    void FingerDown(SDL_FingerID id, Vec2 px) { Finger(SDL_FINGERDOWN, id, px); }
    void FingerMove(SDL_FingerID id, Vec2 px) { Finger(SDL_FINGERMOTION, id, px); }
    void FingerUp(SDL_FingerID id, Vec2 px) { Finger(SDL_FINGERUP, id, px); }
    void Accel(Vec3 a) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.which = 12345;
        e.sensor.data[0] = a.x;
        e.sensor.data[1] = a.y;
        e.sensor.data[2] = a.z;
        in().QueueEvent(e);
    }
    // Gravity as the accelerometer reads it with a landscape device rolled
    // `deg` degrees clockwise.
    static Vec3 Rolled(float deg) {
        const float r = glm::radians(deg);
        return {9.81f * std::cos(r), 9.81f * std::sin(r), 0.f};
    }

    World world;
};

// The on-screen touch controls built on the fixture's screen: the buttons by
// their role, the wheel, and a finger's ways on them.
class TouchControlsTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        GameObject* root = TouchControls::Build();
        std::vector<TouchDrivingButton*> all;
        root->GetComponentsInChildren(all, true);
        for (TouchDrivingButton* b : all) buttons[static_cast<size_t>(b->control())] = b;
        wheel = root->GetComponentInChildren<TouchSteeringWheel>(true);
        ASSERT_EQ(all.size(), 6u);
        ASSERT_NE(wheel, nullptr);
    }
    TouchDrivingButton* ButtonFor(TouchButton b) const { return buttons[static_cast<size_t>(b)]; }
    RectTransform& RectOf(TouchButton b) const { return *RectTransform::Of(ButtonFor(b)->gameObject()); }
    Vec2 Centre(TouchButton b) const { return RectOf(b).screenRect().center(); }
    // A point on the wheel at `deg` (0 at the top, clockwise).
    Vec2 OnWheel(float deg) const {
        const float r = glm::radians(deg), reach = 0.7f * wheel->RadiusPixels();
        return wheel->CenterPixels() + reach * Vec2(std::sin(r), std::cos(r));
    }
    // Grabs the wheel at the top and turns it to `deg` in 15-degree steps.
    void TurnWheel(SDL_FingerID id, float deg) {
        FingerDown(id, OnWheel(0));
        Frame();
        const float step = deg > 0 ? 15.f : -15.f;
        for (float a = step; std::fabs(a) <= std::fabs(deg) + 0.01f; a += step) {
            FingerMove(id, OnWheel(a));
            Frame();
        }
    }

    std::array<TouchDrivingButton*, static_cast<size_t>(TouchButton::Count)> buttons{};
    TouchSteeringWheel* wheel = nullptr;
};

}  // namespace inputtest
