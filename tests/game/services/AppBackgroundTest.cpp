// The phone's app going to the background and coming back, as SDL reports
// it: the events queued through Input and wired to the app's lifecycle as
// the app's start-up wires them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

#include "AdsFixture.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/save/SaveFile.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/sdk/AppPause.h"

using namespace platform;
using game::ManagerAds;

namespace {

class AppBackgroundTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Wire();
    }
    void TearDown() override {
        background_ = {};
        AppLifecycle::SetPaused(false);
        Time::SetTimeScale(1.f);
        AdsFixture::TearDown();
    }
    // A new run of the app, wired as the app's start-up wires it.
    void Fresh() {
        background_ = {};
        AppLifecycle::SetPaused(false);
        Restart();
        Wire();
    }
    void Wire() {
        Time::SetTimeScale(1.f);
        AppPause::Get();
        background_ = Input::Get().backgroundChanged.Connect([](bool away) { AppLifecycle::SetPaused(away); });
    }
    static void Send(std::initializer_list<SDL_EventType> types) {
        for (SDL_EventType type : types) {
            SDL_Event e{};
            e.type = type;
            Input::Get().QueueEvent(e);
        }
    }
    void GoAway() {
        Send({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
        world_->Step(1);
    }
    void ComeBack() {
        Send({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
        world_->Step(1);
    }

    Connection background_;
};

TEST_F(AppBackgroundTest, GoingAwayStopsGameTimeAndWritesTheSaveThroughComingBackShowsTheAppOpenAd) {
    ManagerAds& ads = Start();
    Run(0.3);
    ASSERT_TRUE(ads.IsAdAvailable());
    SaveFile& save = SaveFile::Default();
    ASSERT_TRUE(save.SetInt("background_probe", 7));

    LogCapture log;
    GoAway();
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Two events, one pause.
    int pauses = 0;
    for (const LogCapture::Line& l : log.Lines()) pauses += l.text == "App paused: game time stops while the app is away";
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(log.Has("ManagerAds OnApplicationPause: True"));
    EXPECT_TRUE(log.Has("App paused: progress saved to \"" + save.Path().string() + "\""));
    // Written into the file itself, not only into its write-ahead log: a
    // copy of the file alone has it.
    save.Drain();
    const std::filesystem::path copy = Paths::DataDir() / "background_copy.db";
    std::filesystem::remove(copy);
    std::filesystem::copy_file(save.Path(), copy);
    EXPECT_EQ(SaveFile(copy).GetInt("background_probe", 0), 7);

    const double gameTime = Time::time();
    Run(2);
    EXPECT_DOUBLE_EQ(Time::time(), gameTime) << "no game time passes while the app is away";
    EXPECT_FALSE(services().localAppOpen().FullScreen());

    ComeBack();
    Run(0.05);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Has("App resumed: game time runs at 1.00"));
    EXPECT_TRUE(log.Has("ManagerAds OnApplicationPause: False"));
    EXPECT_TRUE(log.Has("Showing app open ad."));
    EXPECT_TRUE(services().localAppOpen().FullScreen());
    std::filesystem::remove(copy);
}

// Whether the return brings the app-open ad: the player's does; the one a
// full-screen ad's own screen makes when it closes does not.
TEST_F(AppBackgroundTest, TheAppOpenAdComesWithThePlayersReturnNotWithTheReturnFromAnAd) {
    struct Case {
        const char* what;
        std::function<void(ManagerAds&)> away;  // between going away and coming back
        bool appOpen;
    };
    const Case cases[] = {
        {"a while away", [this](ManagerAds&) { Run(3); }, true},
        {"an interstitial's screen", [this](ManagerAds&) { house().Close(); }, false},
    };
    for (const Case& c : cases) {
        Fresh();
        ManagerAds& ads = Start();
        Run(0.3);
        ASSERT_TRUE(ads.IsAdAvailable()) << c.what;
        if (!c.appOpen) {
            ads.ShowInterstitial();
            ASSERT_TRUE(house().FullScreen()) << c.what;
        }
        LogCapture log;
        GoAway();
        c.away(ads);
        ComeBack();
        Run(0.05);
        EXPECT_EQ(services().localAppOpen().FullScreen().has_value(), c.appOpen) << c.what;
        EXPECT_EQ(log.Has("App open ad not shown: the game is back from a full-screen ad."), !c.appOpen) << c.what;
        EXPECT_EQ(Time::timeScale(), 1.f) << c.what;
    }
}

// A question that paused the game before the app went keeps it paused
// after the app comes back.
TEST_F(AppBackgroundTest, AGamePausedBeforeGoingAwayStaysPausedOnReturn) {
    Start();
    Run(0.3);
    Time::SetTimeScale(0.f);
    GoAway();
    Run(1);
    ComeBack();
    Run(0.5);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

}  // namespace
