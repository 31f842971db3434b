#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "AdsFixture.h"
#include "game/services/AdsDebugKeys.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace {

class AdsDebugKeysTest : public adstest::AdsFixture {
protected:
    void Press(SDL_Scancode key) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = key;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            platform::Input::Get().QueueEvent(e);
            Run(1.0 / 60);
        }
    }
};

// The keys that try the ads by hand are a developer's: a player's F6 must
// not bring up a rewarded ad.
TEST_F(AdsDebugKeysTest, TheKeysWorkOnlyWhenTheDeveloperSettingIsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "debug keys on" : "debug keys off");
        settings().debugKeys = on;
        Restart();
        platform::LogCapture log;
        game::ManagerAds& ads = Start();
        auto* keys = ads.gameObject().AddComponent<game::AdsDebugKeys>();
        Run(0.3);  // the first ads have loaded
        ASSERT_TRUE(house().IsRewardedVideoAvailable());
        EXPECT_EQ(keys->enabled(), on);
        Press(SDL_SCANCODE_F6);
        EXPECT_EQ(house().FullScreen().has_value(), on);
        EXPECT_EQ(log.Has("Debug: rewarded ad requested"), on);
        house().Close();
        Run(0.1);
    }
}

}  // namespace
