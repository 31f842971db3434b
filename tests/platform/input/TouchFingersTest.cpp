// Fingers as a phone reports them (SDL finger events, normalised, with ids
// the phone hands out again) on the on-screen controls and the UI: several
// at once, ids that come back, more fingers than are read, a finger that
// slides off, and the player's own layout of the controls.
#include <nlohmann/json.hpp>

#include "InputFixture.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchLayout.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace inputtest {

class TouchFingersTest : public TouchControlsTest {
protected:
    // A HUD button on a canvas above the controls, over the top half of the brake.
    Button* HudButtonOverBrake(int& clicks) {
        GameObject* hud = CreateUIObject("HUD");
        hud->AddComponent<Canvas>()->SetSortingOrder(5);
        GameObject* go = CreateUIObject("Camera", hud);
        const UIRect brake = RectOf(TouchButton::Brake).screenRect();
        go->GetComponent<RectTransform>()->AnchorAt({0, 0}, brake.min() + Vec2(0, brake.height / 2),
                                                    {brake.width, brake.height / 2});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        hooks.push_back(b->onClick.Connect([&clicks] { ++clicks; }));
        return b;
    }
    Vec2 UpperBrake() const { return Centre(TouchButton::Brake) + Vec2(0, RectOf(TouchButton::Brake).screenRect().height / 4); }

    std::vector<Connection> hooks;
};

TEST_F(TouchFingersTest, TheWheelFingerAndThePedalFingersLetGoOnlyOfTheirOwnControl) {
    controls().SetScheme(ControlScheme::SteeringWheel);
    FingerDown(2, Centre(TouchButton::Gas));
    TurnWheel(1, 90);
    ASSERT_EQ(now().throttle, 1.f);
    const float steer = now().steer;
    ASSERT_GT(steer, 0.5f);

    // A second pedal finger on the brake while the first steers.
    FingerDown(3, Centre(TouchButton::Brake));
    Frame();
    EXPECT_EQ(now().brake, 1.f);
    EXPECT_FLOAT_EQ(now().steer, steer);

    // Lifting the gas finger leaves the wheel and the brake held.
    FingerUp(2, Centre(TouchButton::Gas));
    Frame();
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_EQ(now().brake, 1.f);
    EXPECT_TRUE(wheel->held());
    EXPECT_FLOAT_EQ(now().steer, steer);

    // The wheel finger slides on over the brake: still the wheel's, pressing nothing.
    FingerMove(1, Centre(TouchButton::Brake) + Vec2(0, 5));
    FingerUp(3, Centre(TouchButton::Brake));
    Frame();
    EXPECT_TRUE(wheel->held());
    EXPECT_EQ(now().brake, 0.f);

    // Lifting the wheel finger releases the wheel, not a pedal held by another.
    FingerDown(4, Centre(TouchButton::Gas));
    Frame();
    FingerUp(1, Centre(TouchButton::Brake));
    Frame();
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(now().throttle, 1.f);
}

// A phone gives the next finger the id of the one that lifted. The new one
// is a finger of its own: it takes nothing over from the old one.
TEST_F(TouchFingersTest, AnIdThatComesBackIsANewFinger) {
    struct Case {
        const char* name;
        bool sameFrame;  // lifted and landed within one frame
    };
    for (const Case c : {Case{"next frame", false}, Case{"same frame", true}}) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Button* camera = HudButtonOverBrake(clicks);
        // Finger 0 taps the HUD button over the brake: the UI's finger.
        FingerDown(0, UpperBrake());
        Frame();
        FingerUp(0, UpperBrake());
        if (!c.sameFrame) Frame();
        // The next finger 0 lands on the gas: the controls' finger.
        FingerDown(0, Centre(TouchButton::Gas));
        Frame();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(now().throttle, 1.f);
        EXPECT_EQ(now().brake, 0.f);
        FingerUp(0, Centre(TouchButton::Gas));
        Frame(2);
        EXPECT_EQ(now().throttle, 0.f);
        GameObject::Destroy(&camera->gameObject().transform().parent()->gameObject());
        Frame();
    }

    // The wheel finger's id comes back on the gas within one frame: the
    // wheel lets go and springs back instead of following the new finger.
    controls().SetScheme(ControlScheme::SteeringWheel);
    TurnWheel(7, 60);
    ASSERT_TRUE(wheel->held());
    FingerUp(7, OnWheel(60));
    FingerDown(7, Centre(TouchButton::Gas));
    Frame();
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(now().throttle, 1.f);
    Frame(30);
    EXPECT_EQ(now().steer, 0.f);
}

TEST_F(TouchFingersTest, AFingerThatSlidesOffAPedalLetsItGo) {
    FingerDown(1, Centre(TouchButton::Gas));
    Frame();
    ASSERT_EQ(now().throttle, 1.f);
    FingerMove(1, {kW / 2, kH / 2});  // off, onto nothing
    Frame();
    EXPECT_EQ(now().throttle, 0.f);
    EXPECT_FALSE(buttons[static_cast<size_t>(TouchButton::Gas)]->pressed());
    FingerMove(1, Centre(TouchButton::Brake));  // on again, onto another pedal
    Frame();
    EXPECT_EQ(now().brake, 1.f);
    EXPECT_EQ(now().throttle, 0.f);

    // A finger that slides off a HUD button lets it go without a click, and
    // is still not the controls' finger over the brake below it.
    int clicks = 0;
    HudButtonOverBrake(clicks);
    FingerUp(1, Centre(TouchButton::Brake));
    FingerDown(2, UpperBrake());
    Frame();
    FingerMove(2, Centre(TouchButton::Gas));
    Frame();
    FingerUp(2, Centre(TouchButton::Gas));
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(now().throttle, 0.f);
}

TEST_F(TouchFingersTest, MoreFingersThanAreReadLoseNoneThatLandsOnceOneLifts) {
    // Ten fingers resting on empty screen fill every place.
    for (SDL_FingerID id = 10; id < 10 + Input::kMaxTouches; ++id) FingerDown(id, {kW / 2 + float(id), kH - 40.f});
    Frame();
    ASSERT_EQ(in().touchCount(), Input::kMaxTouches);
    // An eleventh is not read...
    FingerDown(99, Centre(TouchButton::Brake));
    Frame();
    EXPECT_EQ(now().brake, 0.f);
    // ...but one that lands as another lifts, in the same frame, is.
    FingerUp(10, {kW / 2 + 10.f, kH - 40.f});
    FingerDown(98, Centre(TouchButton::Gas));
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    FingerUp(98, Centre(TouchButton::Gas));
    Frame(2);
    EXPECT_EQ(now().throttle, 0.f);
}

TEST_F(TouchFingersTest, AMouseThatSdlAlsoReportsAsAFingerIsOneTouch) {
    Mouse(SDL_MOUSEBUTTONDOWN, Centre(TouchButton::Gas));
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    e.tfinger.fingerId = 0;
    e.tfinger.x = Centre(TouchButton::Gas).x / kW;
    e.tfinger.y = 1.f - Centre(TouchButton::Gas).y / kH;
    in().QueueEvent(e);
    Frame();
    EXPECT_EQ(in().touchCount(), 1);
    EXPECT_EQ(now().throttle, 1.f);
}

TEST_F(TouchFingersTest, AButtonOfTheUiIsPressedByAFingerWhileAnotherDrives) {
    int clicks = 0;
    HudButtonOverBrake(clicks);
    FingerDown(1, Centre(TouchButton::Gas));
    FingerDown(2, Centre(TouchButton::Right));
    Frame();
    FingerDown(3, UpperBrake());
    Frame();
    FingerUp(3, UpperBrake());
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(now().throttle, 1.f);
    EXPECT_GT(now().steer, 0.f);
    EXPECT_EQ(now().brake, 0.f);
}

// ---- the player's layout ------------------------------------------------------

TEST_F(TouchFingersTest, AMovedControlTakesTheTouchAtItsNewPlaceOnlyInItsScheme) {
    const Vec2 oldGas = Centre(TouchButton::Gas);
    TouchLayout layout;
    ASSERT_TRUE(layout.Set(ControlScheme::Buttons, TouchControl::Gas, {{-700.f, 60.f}, 1.2f}));
    controls().SetTouchLayout(layout);
    const Vec2 newGas = Centre(TouchButton::Gas);
    ASSERT_GT(glm::distance(oldGas, newGas), 200.f);
    ASSERT_FALSE(RectOf(TouchButton::Gas).ContainsScreenPoint(oldGas));

    FingerDown(1, oldGas);
    Frame();
    EXPECT_EQ(now().throttle, 0.f) << "nothing is left at the old place";
    FingerUp(1, oldGas);
    FingerDown(2, newGas);
    Frame();
    EXPECT_EQ(now().throttle, 1.f);
    FingerUp(2, newGas);
    Frame();

    // The wheel scheme has its own layout: the gas is where the HUD put it.
    controls().SetScheme(ControlScheme::SteeringWheel);
    EXPECT_NEAR(glm::distance(Centre(TouchButton::Gas), oldGas), 0.f, 0.5f);
    controls().SetScheme(ControlScheme::Buttons);
    EXPECT_NEAR(glm::distance(Centre(TouchButton::Gas), newGas), 0.f, 0.5f);

    // The wheel of the wheel scheme, moved right and made larger: grabbed and
    // turned at its new place, not at the old one.
    controls().SetScheme(ControlScheme::SteeringWheel);
    const Vec2 oldHub = wheel->CenterPixels();
    const float oldReach = wheel->RadiusPixels();
    ASSERT_TRUE(layout.Set(ControlScheme::SteeringWheel, TouchControl::Wheel, {{600.f, 0.f}, 1.25f}));
    controls().SetTouchLayout(layout);
    EXPECT_GT(wheel->CenterPixels().x - oldHub.x, 2.f * oldReach);
    EXPECT_NEAR(wheel->RadiusPixels(), 1.25f * oldReach, 0.5f);
    FingerDown(3, oldHub + Vec2(0, 0.7f * oldReach));
    Frame();
    EXPECT_FALSE(wheel->held());
    FingerUp(3, oldHub);
    TurnWheel(4, 60);
    EXPECT_TRUE(wheel->held());
    EXPECT_GT(now().steer, 0.3f);
    FingerUp(4, OnWheel(60));
    Frame();
    controls().SetScheme(ControlScheme::Buttons);

    // Reset: back to the HUD's place and size.
    layout.Reset(ControlScheme::Buttons);
    controls().SetTouchLayout(layout);
    EXPECT_NEAR(glm::distance(Centre(TouchButton::Gas), oldGas), 0.f, 0.5f);
    EXPECT_FLOAT_EQ(RectOf(TouchButton::Gas).transform().localScale().x, 1.f);
}

TEST_F(TouchFingersTest, ALayoutKeepsEveryControlOnScreenAndInsideItsSizes) {
    const UIRect screen{0, 0, kW, kH};
    struct Case {
        const char* name;
        TouchControl control;
        ControlScheme scheme;
        TouchPlacement asked;
        float scale;  // what it gets (0: as large as the room allows, no more than asked)
    };
    const Case cases[] = {
        {"far off to the left and down", TouchControl::Gas, ControlScheme::Buttons, {{-9000, -9000}, 1.f}, 1.f},
        {"up into the HUD's bars", TouchControl::Brake, ControlScheme::Buttons, {{0, 5000}, 1.f}, 1.f},
        {"too small", TouchControl::Left, ControlScheme::Buttons, {{0, 0}, 0.1f}, TouchLayout::kMinScale},
        {"too large", TouchControl::Handbrake, ControlScheme::Buttons, {{0, 0}, 9.f}, TouchLayout::kMaxScale},
        {"the wheel, too large for the room, off the right", TouchControl::Wheel, ControlScheme::SteeringWheel,
         {{5000, 0}, 1.6f}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchLayout layout;
        ASSERT_TRUE(layout.Set(c.scheme, c.control, c.asked));
        EXPECT_FLOAT_EQ(layout.Get(c.scheme, c.control).scale, c.scale > 0.f ? c.scale : c.asked.scale);
        controls().SetScheme(c.scheme);
        controls().SetTouchLayout(layout);
        const RectTransform& rt = c.control == TouchControl::Wheel ? *RectTransform::Of(wheel->gameObject())
                                                                     : RectOf(static_cast<TouchButton>(c.control));
        const UIRect r = rt.screenRect();
        EXPECT_GE(r.x, screen.x - 0.5f);
        EXPECT_GE(r.y, screen.y - 0.5f);
        EXPECT_LE(r.max().x, screen.max().x + 0.5f);
        EXPECT_LE(r.max().y, kH * (1.f - TouchLayout::kTopShare) + 0.5f) << "the top is the HUD's";
        if (c.scale > 0.f)
            EXPECT_FLOAT_EQ(rt.transform().localScale().x, c.scale);
        else
            EXPECT_LT(rt.transform().localScale().x, c.asked.scale);
        // Still pressed where it shows.
        if (c.control != TouchControl::Wheel) {
            FingerDown(1, r.center());
            Frame();
            EXPECT_TRUE(buttons[static_cast<size_t>(c.control)]->pressed());
            FingerUp(1, r.center());
            Frame();
        }
    }
    EXPECT_FALSE(TouchLayout().Set(ControlScheme::Buttons, TouchControl::Gas, {{NAN, 0}, 1.f}));
}

TEST(TouchLayoutJson, RoundTripsAndRefusesWhatIsNoLayout) {
    TouchLayout l;
    l.Set(ControlScheme::SteeringWheel, TouchControl::Wheel, {{120.f, -40.f}, 1.3f});
    l.Set(ControlScheme::Buttons, TouchControl::Brake, {{-20.f, 0.f}, 0.8f});
    std::string problem;
    const auto back = TouchLayout::FromJson(l.ToJson(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, l);
    EXPECT_TRUE(back->IsDefault(ControlScheme::Tilt));
    EXPECT_EQ(l.ToJson().dump(), R"({"buttons":{"brake":{"scale":0.800000011920929,"x":-20.0,"y":0.0}},)"
                                 R"("wheel":{"wheel":{"scale":1.2999999523162842,"x":120.0,"y":-40.0}}})");

    const struct {
        const char* doc;
        const char* path;
    } bad[] = {
        {R"([1, 2])", "/:"},
        {R"({"pedals": {}})", "/pedals:"},
        {R"({"buttons": {"horn": {"x": 1}}})", "/buttons/horn:"},
        {R"({"buttons": {"gas": {"x": "far"}}})", "/buttons/gas:"},
        {R"({"wheel": {"gas": 3}})", "/wheel/gas:"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.doc);
        problem.clear();
        EXPECT_FALSE(TouchLayout::FromJson(nlohmann::json::parse(b.doc), problem));
        EXPECT_EQ(problem.rfind(b.path, 0), 0u) << problem;
    }
}

}  // namespace inputtest
