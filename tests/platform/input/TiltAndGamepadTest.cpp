// Tilt reads the roll of the device however the screen sits on it; game
// controllers come and go while the game runs and rest inside a dead zone.
#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace inputtest {

TEST_F(InputTest, TiltReadsTheSameRollInEveryScreenOrientation) {
    // The accelerometer reading (device axes, about +g along the side that
    // points up) of a device turned 10 degrees clockwise.
    const float g = 9.81f, c = g * std::cos(glm::radians(10.f)), s = g * std::sin(glm::radians(10.f));
    struct Case {
        SDL_DisplayOrientation orientation;
        Vec3 reading;
    };
    const Case cases[] = {
        {SDL_ORIENTATION_LANDSCAPE, {c, s, 0}},          // right side of the portrait device up
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-c, -s, 0}},  // left side up
        {SDL_ORIENTATION_PORTRAIT, {-s, c, 0}},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {s, -c, 0}},
        {SDL_ORIENTATION_LANDSCAPE, Vec3(c, s, 0) * 0.6f + Vec3(0, 0, 0.8f * g)},  // screen tipped back
    };
    ControlTuning t;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.orientation);
        TiltSteering tilt;
        tilt.SetOrientation(k.orientation);
        Accel(k.reading);
        Frame();
        const float steer = tilt.Update(in(), kDt, t);
        EXPECT_NEAR(tilt.roll(), 10.f, 0.01f);
        EXPECT_NEAR(steer, (10.f - t.tiltDeadZone) / (t.tiltMaxAngle - t.tiltDeadZone), 1e-3f);
    }
}

TEST_F(InputTest, TiltHeldFlatOrAtTheCalibratedRestDoesNotSteer) {
    ControlTuning t;
    TiltSteering tilt;
    Accel({0.3f, 0.2f, 9.8f});  // lying on a table
    Frame();
    EXPECT_EQ(tilt.Update(in(), kDt, t), 0.f);

    tilt.Reset();
    Accel(Rolled(12));  // the player's natural grip
    Frame();
    tilt.Update(in(), kDt, t);
    tilt.Calibrate();
    EXPECT_EQ(tilt.Update(in(), kDt, t), 0.f);
    Accel(Rolled(12 + 14));
    Frame();
    for (int i = 0; i < 60; ++i) tilt.Update(in(), kDt, t);
    EXPECT_NEAR(tilt.Update(in(), kDt, t), (14.f - t.tiltDeadZone) / (t.tiltMaxAngle - t.tiltDeadZone), 1e-3f);
}

// A virtual controller through SDL itself, so hot-plug runs the real path.
class GamepadTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        inited = true;
        plugHooks.Add(in().gamepadConnected.Connect([this](int) { ++connected; }));
        plugHooks.Add(in().gamepadDisconnected.Connect([this](int) { ++disconnected; }));
    }
    void TearDown() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Pump();
        if (inited) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
    bool Plug() {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&d);
        Pump();
        return device >= 0 && in().gamepadCount() == 1;
    }
    void Unplug() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        Pump();
    }
    SDL_Joystick* joystick() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i)) return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        return nullptr;
    }
    void Axis(SDL_GameControllerAxis a, float v) {
        // SDL maps a virtual pad's full axis range onto a trigger's 0..1.
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const float raw = trigger ? v * 65535.f - 32768.f : v * 32767.f;
        SDL_JoystickSetVirtualAxis(joystick(), a, static_cast<Sint16>(raw));
        Pump();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick(), b, down ? 1 : 0);
        Pump();
    }
    // What SDL has seen reaches the game by the next frame, as in the app.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) in().QueueEvent(e);
        Frame();
    }

    bool inited = false;
    int device = -1;
    int connected = 0, disconnected = 0;
    Connections plugHooks;
};

TEST_F(GamepadTest, PluggedInControllerDrivesAndUnpluggingLeavesNothingHeld) {
    ASSERT_TRUE(Plug());
    EXPECT_EQ(connected, 1);

    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.575f);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_NEAR(now().steer, 0.5f, 0.01f);  // (0.575 - 0.15) / 0.85
    EXPECT_NEAR(now().throttle, 1.f, 1e-3f);
    EXPECT_TRUE(now().handbrake);

    Unplug();
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(in().gamepadCount(), 0);
    Frame();
    EXPECT_EQ(now().steer, 0.f);
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_FALSE(now().handbrake);
}

TEST_F(GamepadTest, RestingStickAndTriggersInsideTheDeadZoneDoNothing) {
    ASSERT_TRUE(Plug());
    const float stickRest[] = {0.1f, -0.14f, 0.05f};
    for (float v : stickRest) {
        Axis(SDL_CONTROLLER_AXIS_LEFTX, v);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.04f);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.03f);
        Frame();
        EXPECT_EQ(now().steer, 0.f) << v;
        EXPECT_EQ(now().throttle, 0.f);
        EXPECT_EQ(now().brake, 0.f);
    }
    // A resting stick does not cancel the keyboard either.
    Key(SDL_SCANCODE_D, true);
    Frame(30);
    EXPECT_FLOAT_EQ(now().steer, 1.f);
    Key(SDL_SCANCODE_D, false);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -1.f);
    Frame();
    EXPECT_FLOAT_EQ(now().steer, -1.f);
    controls().SetSteeringSensitivity(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(now().steer, -0.5f);
}

// Bindings made before a controller is plugged in hold for it.
TEST_F(GamepadTest, AControllerPluggedInLaterUsesTheBindingsAlreadyMade) {
    InputBindings b = controls().bindings();
    EXPECT_EQ(b.BindPad(InputAction::Throttle, PadInput::Button(SDL_CONTROLLER_BUTTON_A)), InputAction::Handbrake);
    b.BindPad(InputAction::SteerRight, PadInput::Axis(SDL_CONTROLLER_AXIS_RIGHTX, true));
    controls().SetBindings(b);
    ASSERT_TRUE(Plug());

    Button(SDL_CONTROLLER_BUTTON_A, true);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_FALSE(now().handbrake) << "A left the handbrake";
    EXPECT_FLOAT_EQ(now().steer, 1.f);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.f);
    Frame();
    EXPECT_EQ(now().throttle, 0.f) << "the trigger no longer drives";
    EXPECT_EQ(now().steer, 0.f);
}

// The data folder's gamecontrollerdb.txt: its mappings are added, and a
// file that cannot be read is reported rather than taken as none.
TEST_F(GamepadTest, ControllerMappingsComeFromAFileAndAnUnreadableOneIsReported) {
    const std::filesystem::path file = Paths::DataDir() / "gamecontrollerdb.txt";
    {
        std::ofstream out(file);
        out << "# one pad\n"
               "03000000aa0400001122000011010000,Tarmaq Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,"
               "platform:Linux,\n";
    }
    EXPECT_EQ(Input::LoadControllerMappings(file.string()), 1);
    LogCapture log;
    EXPECT_EQ(Input::LoadControllerMappings((file.parent_path() / "no-such-db.txt").string()), -1);
    EXPECT_TRUE(log.Contains("no-such-db.txt cannot be read"));
    std::filesystem::remove(file);
}

}  // namespace inputtest
