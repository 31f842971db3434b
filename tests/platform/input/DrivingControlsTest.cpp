// The merged driving controls: every scheme rests at an exact zero, the
// sensitivity factor scales every scheme, digital steering ramps, several
// fingers work at once, and an override replaces the devices.
#include <functional>

#include "InputFixture.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace inputtest {

class DrivingControlsTest : public TouchControlsTest {
protected:
    void Settle(float seconds) { Frame(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST_F(DrivingControlsTest, KeyboardSteeringRampsOutAndBackToAnExactZero) {
    Key(SDL_SCANCODE_D, true);
    Frame();
    EXPECT_GT(now().steer, 0.f);
    EXPECT_LT(now().steer, 0.1f);  // one frame in: no snap to full lock
    Settle(0.28f);
    EXPECT_LT(now().steer, 0.5f);  // a tap nudges
    EXPECT_GT(now().steer, 0.25f);
    Settle(0.2f);
    EXPECT_FLOAT_EQ(now().steer, 1.f);  // a hold gets full lock within half a second

    // Other side at once: back through the centre, then out to the left.
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_LEFT, true);
    Frame();
    EXPECT_GT(now().steer, 0.8f);
    Settle(0.5f);
    EXPECT_FLOAT_EQ(now().steer, -1.f);

    Key(SDL_SCANCODE_LEFT, false);
    Settle(0.2f);
    EXPECT_EQ(now().steer, 0.f);
}

// Each scheme: drive it, let go of everything, and the controls rest at an
// exact zero for good (no creeping).
TEST_F(DrivingControlsTest, EverySchemeRestsAtZeroAfterItIsLetGo) {
    struct Case {
        const char* name;
        ControlScheme scheme;
        // Whether drive also holds a pedal. If so, throttle or brake must be at exactly 1.
        bool pedal;
        std::function<void()> drive, letGo;
    };
    // The order matters: the tilt keys case needs a run without any accelerometer reading, so it
    // has to come before the tilt case, which sends some.
    const Case cases[] = {
        {"buttons", ControlScheme::Buttons, true,
         [&] {
             FingerDown(1, Centre(TouchButton::Right));
             FingerDown(2, Centre(TouchButton::Gas));
             Settle(0.5f);
         },
         [&] {
             FingerUp(1, Centre(TouchButton::Right));
             FingerUp(2, Centre(TouchButton::Gas));
         }},
        {"wheel", ControlScheme::SteeringWheel, true,
         [&] {
             FingerDown(2, Centre(TouchButton::Brake));
             TurnWheel(1, 90);
         },
         [&] {
             FingerUp(1, OnWheel(90));
             FingerUp(2, Centre(TouchButton::Brake));
         }},
        // Before any accelerometer reading: a desktop has none.
        {"tilt keys", ControlScheme::Tilt, false,
         [&] {
             Key(SDL_SCANCODE_E, true);
             Settle(0.5f);
         },
         [&] { Key(SDL_SCANCODE_E, false); }},
        {"tilt", ControlScheme::Tilt, true,
         [&] {
             Accel(Rolled(20));
             FingerDown(2, Centre(TouchButton::Gas));
             Settle(0.5f);
         },
         [&] {
             FingerUp(2, Centre(TouchButton::Gas));
             // Hands are never still: a device held about level keeps twitching.
             for (int i = 0; i < 60; ++i) {
                 // Swings between 1.5 and -1.2 degrees, both inside the 2.5-degree rest zone, so
                 // the steering must settle at zero.
                 Accel(Rolled(i % 2 ? 1.5f : -1.2f));
                 Frame();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls().SetScheme(c.scheme);
        c.drive();
        EXPECT_GT(std::fabs(now().steer), 0.2f);
        EXPECT_TRUE(!c.pedal || now().throttle == 1.f || now().brake == 1.f);
        c.letGo();
        Settle(1.f);
        // Looks at each of another 120 frames, since a slow creep or a single twitch would be
        // missed by one check at the end.
        for (int i = 0; i < 120; ++i) {
            Frame();
            ASSERT_EQ(now().steer, 0.f) << "frame " << i;
            ASSERT_EQ(now().throttle, 0.f);
            ASSERT_EQ(now().brake, 0.f);
        }
        // Returns to the same scheme after each case, so the next one starts from a known state.
        controls().SetScheme(ControlScheme::Buttons);
    }
}

TEST_F(DrivingControlsTest, SensitivityScalesEveryScheme) {
    struct Case {
        const char* name;
        ControlScheme scheme;
        std::function<void()> hold, letGo;
        // The rest zone comes off both the angle and the range. For the wheel that is (45 - 4) /
        // (135 - 4) = 41 / 131, about 0.31.
        float rawSteer;  // at sensitivity 1
    };
    const Case cases[] = {
        {"keys", ControlScheme::Buttons, [&] { Key(SDL_SCANCODE_D, true); Settle(0.5f); },
         [&] { Key(SDL_SCANCODE_D, false); }, 1.f},
        {"touch arrow", ControlScheme::Buttons, [&] { FingerDown(1, Centre(TouchButton::Left)); Settle(0.5f); },
         [&] { FingerUp(1, Centre(TouchButton::Left)); }, -1.f},
        // 45 of 135 degrees, less the 4-degree rest zone.
        {"wheel", ControlScheme::SteeringWheel, [&] { TurnWheel(1, 45); }, [&] { FingerUp(1, OnWheel(45)); },
         41.f / 131.f},
        // 14 of 28 degrees, less the 2.5-degree rest zone.
        {"tilt", ControlScheme::Tilt, [&] { Accel(Rolled(-14)); Settle(0.5f); }, [&] { Accel(Rolled(0)); },
         -11.5f / 25.5f},
    };
    for (const Case& c : cases) {
        for (float s : {1.f, 0.5f, 1.5f}) {
            SCOPED_TRACE(testing::Message() << c.name << " x" << s);
            controls().SetScheme(c.scheme);
            controls().SetSteeringSensitivity(s);
            c.hold();
            // The factor is applied first and the result is then limited to full lock. The keys at
            // 1.5 stay at 1, while the wheel at 1.5 goes from about 0.31 to 0.47.
            EXPECT_NEAR(now().steer, glm::clamp(c.rawSteer * s, -1.f, 1.f), 0.01f);
            c.letGo();
            // Gives ramps and the wheel's spring time to finish, so no steering carries over into
            // the next factor.
            Settle(1.f);
            controls().SetScheme(ControlScheme::Buttons);
        }
    }
}

TEST_F(DrivingControlsTest, FingersOnGasAndSteeringWorkTogether) {
    FingerDown(1, Centre(TouchButton::Gas));
    FingerDown(2, Centre(TouchButton::Right));
    Settle(0.5f);
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_FLOAT_EQ(now().steer, 1.f);

    // Sliding the steering finger onto the other arrow steers the other way.
    FingerMove(2, Centre(TouchButton::Left));
    Settle(0.5f);
    EXPECT_FLOAT_EQ(now().steer, -1.f);
    EXPECT_EQ(now().throttle, 1.f);

    FingerUp(1, Centre(TouchButton::Gas));
    Frame();
    // Pedals have no ramp: one frame after the finger lifts, the throttle is at zero. The other
    // finger keeps steering.
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_FLOAT_EQ(now().steer, -1.f);
    FingerUp(2, Centre(TouchButton::Left));

    controls().SetScheme(ControlScheme::SteeringWheel);
    FingerDown(3, Centre(TouchButton::Gas));
    FingerDown(4, Centre(TouchButton::Nitro));
    TurnWheel(5, 90);
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_TRUE(now().nitro);
    // (90 - 4) / (135 - 4), with two other fingers held down at the same time.
    EXPECT_NEAR(now().steer, 86.f / 131.f, 0.01f);
}

TEST_F(DrivingControlsTest, ArrowsCountOnlyInTheButtonScheme) {
    controls().SetScheme(ControlScheme::Tilt);
    FingerDown(1, Centre(TouchButton::Right));
    FingerDown(2, Centre(TouchButton::Brake));
    Settle(0.5f);
    // The finger on the arrow is ignored in this scheme. The brake below shows that touches do
    // arrive, so the zero doesn't come from dead input.
    EXPECT_EQ(now().steer, 0.f);
    EXPECT_EQ(now().brake, 1.f);
}

TEST_F(DrivingControlsTest, WheelFollowsTheFingerStopsAtFullLockAndSpringsBack) {
    controls().SetScheme(ControlScheme::SteeringWheel);
    // Goes 75 degrees past the stop at 135, to show that the extra turn is not stored.
    TurnWheel(1, 210);
    EXPECT_FLOAT_EQ(wheel->angle(), 135.f);
    EXPECT_FLOAT_EQ(now().steer, 1.f);
    // Turning back answers at once, even from past the stop.
    FingerMove(1, OnWheel(180));
    Frame();
    // The finger goes back from 210 to 180, which is 30 degrees, and 135 - 30 = 105. If the 75
    // degrees past the stop had to be unwound first, the wheel would still be at 135.
    EXPECT_FLOAT_EQ(wheel->angle(), 105.f);

    FingerUp(1, OnWheel(180));
    Settle(0.1f);
    // The spring is expected to cover 54 degrees in 0.1 second, which leaves about 51. At that
    // pace the 0.2 seconds that follow are more than enough to reach zero.
    EXPECT_NEAR(wheel->angle(), 105.f - 54.f, 1.f);
    Settle(0.2f);
    EXPECT_EQ(wheel->angle(), 0.f);

    // A finger that lands elsewhere and slides onto the wheel does not grab it.
    FingerDown(2, {500, 400});
    Frame();
    FingerMove(2, OnWheel(0));
    Frame();
    // Had the finger taken hold at the top of the wheel, this move would turn it by 60 degrees.
    FingerMove(2, OnWheel(60));
    Frame();
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(now().steer, 0.f);
}

TEST_F(DrivingControlsTest, LeavingTheWheelSchemeLetsGoOfTheWheel) {
    controls().SetScheme(ControlScheme::SteeringWheel);
    TurnWheel(1, 60);
    ASSERT_GT(now().steer, 0.3f);
    controls().SetScheme(ControlScheme::Buttons);
    // Checked before any frame runs, with the finger still down: the scheme change itself has to
    // release the wheel and reset its angle.
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(wheel->angle(), 0.f);
    Frame();
    EXPECT_EQ(now().steer, 0.f);
}

TEST_F(DrivingControlsTest, MouseClicksTheTouchButtonsOnADesktop) {
    Mouse(SDL_MOUSEBUTTONDOWN, Centre(TouchButton::Gas));
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    // The button's own pressed state is checked along with the throttle, as the two could
    // disagree.
    EXPECT_TRUE(ButtonFor(TouchButton::Gas)->pressed());
    Mouse(SDL_MOUSEBUTTONUP, Centre(TouchButton::Gas));
    Frame();
    EXPECT_EQ(now().throttle, 0.f);
}

TEST_F(DrivingControlsTest, AFingerOnAHudWidgetAboveDrivesNothing) {
    // A HUD button over the gas pedal, on a canvas above the controls.
    GameObject* hud = CreateUIObject("HUD");
    hud->AddComponent<Canvas>()->SetSortingOrder(5);
    GameObject* pause = CreateUIObject("Pause", hud);
    const UIRect gas = RectTransform::Of(ButtonFor(TouchButton::Gas)->gameObject())->screenRect();
    pause->GetComponent<RectTransform>()->AnchorAt({0, 0}, gas.min(), {gas.width, gas.height / 2});
    pause->AddComponent<Image>();
    int clicks = 0;
    const Connection clicked = pause->AddComponent<Button>()->onClick.Connect([&clicks] { ++clicks; });

    const Vec2 onBoth = gas.min() + Vec2(gas.width / 2, gas.height / 4);
    FingerDown(1, onBoth);
    Frame(5);
    EXPECT_EQ(now().throttle, 0.f);
    FingerUp(1, onBoth);
    Frame();
    EXPECT_EQ(clicks, 1);  // the UI had the finger

    // Sliding from the HUD button onto the pedal still is the HUD's finger.
    FingerDown(2, onBoth);
    Frame();
    FingerMove(2, Centre(TouchButton::Gas) + Vec2(0, gas.height / 4));
    Frame();
    EXPECT_EQ(now().throttle, 0.f);
    FingerUp(2, Centre(TouchButton::Gas));

    FingerDown(3, Centre(TouchButton::Gas) + Vec2(0, gas.height / 4));
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
}

TEST_F(DrivingControlsTest, EachSchemeShowsItsOwnControls) {
    struct Case {
        ControlScheme scheme;
        bool arrows, wheelShown;
    };
    for (const Case& c : {Case{ControlScheme::SteeringWheel, false, true}, Case{ControlScheme::Tilt, false, false},
                          Case{ControlScheme::Buttons, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        controls().SetScheme(c.scheme);
        // The left arrow is checked through its image and the right one through shown(), so the
        // two ways of asking are both covered.
        EXPECT_EQ(ButtonFor(TouchButton::Left)->gameObject().GetComponent<Image>()->enabled(), c.arrows);
        EXPECT_EQ(ButtonFor(TouchButton::Right)->shown(), c.arrows);
        // The pedal stays visible in each of the three schemes.
        EXPECT_TRUE(ButtonFor(TouchButton::Gas)->gameObject().GetComponent<Image>()->enabled());
        EXPECT_EQ(wheel->gameObject().GetComponent<Image>()->enabled(), c.wheelShown);
    }
}

TEST_F(DrivingControlsTest, TheWheelPictureTurnsWithTheWheel) {
    controls().SetScheme(ControlScheme::SteeringWheel);
    // 60 degrees is short of the stop, so the picture should turn by the full angle.
    TurnWheel(1, 60);
    // Clockwise on screen is a negative turn about the axis out of it.
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, -60.f, 0.1f);
    // The hub stays where it was.
    EXPECT_NEAR(glm::distance(wheel->CenterPixels(), RectTransform::Of(wheel->gameObject())->screenRect().center()),
                0.f, 0.5f);
    FingerUp(1, OnWheel(60));
    Settle(0.5f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 0.f, 1e-3f);
}

TEST_F(DrivingControlsTest, OverrideReplacesTheDevicesAndItsEdgesCountOnce) {
    Key(SDL_SCANCODE_W, true);
    Frame();
    ASSERT_EQ(now().throttle, 1.f);

    DrivingInput bot;
    bot.brake = 1.f;
    bot.steer = -0.5f;
    bot.pause = true;
    controls().Override(bot);
    // At the next input step, as a device's: a car reading the controls in
    // the same frame reads what every other reader of that frame reads.
    EXPECT_EQ(now().brake, 0.f);
    Frame();
    EXPECT_EQ(now().brake, 1.f);
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_EQ(now().steer, -0.5f);
    EXPECT_TRUE(now().pause);
    Frame();
    EXPECT_FALSE(now().pause);
    EXPECT_EQ(now().brake, 1.f);

    controls().ClearOverride();
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_EQ(now().brake, 0.f);
}

TEST_F(DrivingControlsTest, ButtonsAndKeysMapToTheirControls) {
    struct Case {
        SDL_Scancode key;
        // A pointer to a member lets one table name a different flag for each key.
        bool DrivingInput::*flag;
    };
    const Case cases[] = {{SDL_SCANCODE_SPACE, &DrivingInput::handbrake}, {SDL_SCANCODE_LSHIFT, &DrivingInput::nitro},
                          {SDL_SCANCODE_N, &DrivingInput::nitro},         {SDL_SCANCODE_H, &DrivingInput::horn},
                          {SDL_SCANCODE_C, &DrivingInput::cameraNext},    {SDL_SCANCODE_P, &DrivingInput::pause},
                          {SDL_SCANCODE_R, &DrivingInput::reset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        Key(c.key, true);
        Frame();
        // Read after exactly one frame, because flags such as pause hold only for the frame of the
        // press.
        EXPECT_TRUE(now().*c.flag);
        Key(c.key, false);
        Frame();
        EXPECT_FALSE(now().*c.flag);
    }
    FingerDown(1, Centre(TouchButton::Handbrake));
    Frame();
    EXPECT_TRUE(now().handbrake);
}

}  // namespace inputtest
