// Raw device state: edges last one frame, touches follow their fingers, and
// nothing stays held once its device lets go or the window loses focus.
#include <utility>
#include <vector>

#include "InputFixture.h"

namespace inputtest {

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldStaysUntilReleased) {
    Key(SDL_SCANCODE_W, true);
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_W)) << "queued until the input step";
    Frame();
    EXPECT_TRUE(in().GetKeyDown(SDL_SCANCODE_W));
    EXPECT_TRUE(in().GetKey(SDL_SCANCODE_W));
    Frame();
    EXPECT_FALSE(in().GetKeyDown(SDL_SCANCODE_W));
    EXPECT_TRUE(in().GetKey(SDL_SCANCODE_W));
    Key(SDL_SCANCODE_W, true);  // auto-repeat is no new press
    Frame();
    EXPECT_FALSE(in().GetKeyDown(SDL_SCANCODE_W));
    Key(SDL_SCANCODE_W, false);
    Frame();
    EXPECT_TRUE(in().GetKeyUp(SDL_SCANCODE_W));
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_W));
    Frame();
    EXPECT_FALSE(in().GetKeyUp(SDL_SCANCODE_W));
}

TEST_F(InputTest, TapWithinOneFrameStillCountsAsPressed) {
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();  // both edges at one input step, read by the controls right after
    EXPECT_TRUE(now().pause);
    Frame();
    EXPECT_FALSE(now().pause);
}

// The phone's back button is Esc wherever the game reads Esc: SDL names it
// by its key and its key code.
TEST_F(InputTest, ThePhonesBackButtonIsEsc) {
    const std::pair<SDL_Scancode, SDL_Keycode> backs[] = {{SDL_SCANCODE_AC_BACK, SDLK_AC_BACK},
                                                          {SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK}};
    for (const auto& [scancode, sym] : backs) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        in().QueueEvent(e);
        Frame();
        EXPECT_TRUE(in().GetKeyDown(SDL_SCANCODE_ESCAPE)) << scancode;
        EXPECT_TRUE(now().pause) << "the pause action's Esc";
        e.type = SDL_KEYUP;
        in().QueueEvent(e);
        Frame();
        EXPECT_TRUE(in().GetKeyUp(SDL_SCANCODE_ESCAPE)) << scancode;
        EXPECT_FALSE(in().GetKey(SDL_SCANCODE_ESCAPE)) << scancode;
    }
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_AC_BACK));
}

// Going to the background lets go of everything held and says so once per
// event SDL sends; only the foreground's "did" event says it is back.
TEST_F(InputTest, BackgroundAndForegroundEventsAreToldAtTheInputStep) {
    std::vector<std::pair<bool, bool>> told;  // in the background, in a frame
    const Connection hook = in().backgroundChanged.Connect(
        [&told](bool away) { told.emplace_back(away, World::Current().inFrame()); });
    Key(SDL_SCANCODE_W, true);
    Frame();
    for (SDL_EventType type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}) {
        SDL_Event e{};
        e.type = type;
        in().QueueEvent(e);
    }
    EXPECT_TRUE(told.empty()) << "queued until the input step";
    Frame();
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_W));
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{true, true}, {true, true}}));
    for (SDL_EventType type : {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        in().QueueEvent(e);
    }
    Frame();
    EXPECT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), std::make_pair(false, true));
}

TEST_F(InputTest, FocusLossReleasesHeldKeysAndTouchesInsideTheFrame) {
    std::vector<std::pair<bool, bool>> told;  // focused, in a frame
    const Connection focusHook = in().focusChanged.Connect(
        [&told](bool focused) { told.emplace_back(focused, World::Current().inFrame()); });
    Key(SDL_SCANCODE_D, true);
    FingerDown(1, {100, 100});
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in().QueueEvent(e);
    Frame();
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_D));
    EXPECT_TRUE(in().GetKeyUp(SDL_SCANCODE_D));
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    in().QueueEvent(e);
    Frame();
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}}));
}

TEST_F(InputTest, TouchesFollowFingersAndLeaveTheFrameAfterLifting) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.1f;  // SDL: near the top
    in().QueueEvent(e);
    FingerDown(9, {900, 100});
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_NEAR(in().FindTouch(7)->position.x, 250.f, 1e-3f);
    EXPECT_NEAR(in().FindTouch(7)->position.y, 450.f, 1e-3f);  // ours: y up
    EXPECT_TRUE(in().FindTouch(7)->began);
    Frame();
    EXPECT_FALSE(in().FindTouch(7)->began);
    FingerMove(7, {300, 400});
    FingerUp(9, {910, 110});
    Frame();
    EXPECT_NEAR(glm::distance(in().FindTouch(7)->position, Vec2(300, 400)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(in().FindTouch(7)->startPosition, Vec2(250, 450)), 0.f, 1e-3f);
    EXPECT_TRUE(in().FindTouch(9)->ended);  // still seen this frame
    Frame();
    EXPECT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().FindTouch(9), nullptr);
}

TEST_F(InputTest, MouseStandsInForATouchButSyntheticMouseFromFingersDoesNot) {
    Mouse(SDL_MOUSEBUTTONDOWN, {300, 200});
    Frame();
    ASSERT_NE(in().FindTouch(Input::kMouseTouchId), nullptr);
    EXPECT_NEAR(in().FindTouch(Input::kMouseTouchId)->position.y, 200.f, 1e-3f);
    EXPECT_TRUE(in().GetMouseButtonDown(SDL_BUTTON_LEFT));
    Mouse(SDL_MOUSEBUTTONUP, {300, 200});
    Frame(2);
    EXPECT_EQ(in().touchCount(), 0);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    in().QueueEvent(e);
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST(InputWorld, ANewWorldStartsWithNothingHeld) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    {
        World first;
        DrivingControls::Get();
        Input::Get().QueueEvent(e);
        first.Step(1);
        EXPECT_EQ(DrivingControls::Get().Current().throttle, 1.f);
    }
    World second;
    DrivingControls::Get();
    EXPECT_FALSE(Input::Get().GetKey(SDL_SCANCODE_W));
    second.Step(1);
    EXPECT_EQ(DrivingControls::Get().Current().throttle, 0.f);
}

}  // namespace inputtest
