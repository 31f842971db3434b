#pragma once
// A world, a known screen size and helpers that queue SDL events to Input the
// way the window does; the next frame applies them. Points are screen pixels
// from the bottom left, y up; the helpers turn them into SDL's top-left
// coordinates.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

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

}  // namespace inputtest
