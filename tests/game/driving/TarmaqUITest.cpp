// The HUD's own displays and buttons: the money counter, the nitro charges
// and their buttons and key, the start banner, the bonus offer clock.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/driving/AudioManager.h"
#include "game/driving/HudFixture.h"
#include "game/driving/hud/Speedometer.h"
#include "game/driving/hud/StartMissionBanner.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/progress/UserProgress.h"
#include "game/services/ManagerAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/DrivingControls.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleInput.h"

using namespace game;
using game::test::HudTest;
using platform::Time;

namespace {

// An empty string has to be turned away first, since find_first_not_of also returns npos for it. A
// comma, a sign or a letter fails the test too, so "1500" passes while "1,500" and "25K" do not.
bool PlainInteger(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

TEST_F(HudTest, FirstRunPublishesTheHudShowsTheSavedMoneyAndAsksForTheBanner) {
    // Begin from default settings and change only the platform and the load delay. This has to
    // come before ManagerAds is created, so that it starts up under these values.
    platform::ServiceSettings::Current() = platform::ServiceSettings{};
    platform::ServiceSettings::Current().platform = platform::RuntimePlatform::Desktop;
    platform::ServiceSettings::Current().loadDelay = 0.1;
    platform::GameObject::Create("ManagerAds")->AddComponent<ManagerAds>();
    Seconds(0.3f);  // the banner has loaded, hidden
    // Drops whatever the setup logged, so the error count at the end covers only the car, the HUD
    // and the frames after this point.
    log.Clear();
    UserProgress::SetMoney(25000);
    ASSERT_NE(SpawnPlayer(), nullptr);
    TarmaqUI* hud = MakeHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(TarmaqUI::staticScript.Get(), hud);
    EXPECT_TRUE(platform::Services::Get().localMediation().BannerVisible());
    EXPECT_FLOAT_EQ(hud->autoStartBonusRewardTime, 60.f);
    // The money counter needs about half a second to finish, so 0.6 s is past its end and the
    // label holds the short text. 25000 becomes "25K" here, while the next test shows that 1500 is
    // still written out as "1,500".
    Seconds(0.6f);
    EXPECT_EQ(hud->moneyTxt->text(), "25K");
    EXPECT_EQ(log.CountErrors(), 0) << "the HUD's templates build cleanly";
}

TEST_F(HudTest, AMoneyChangeCountsUpFromZeroOnRealTimeThenShowsTheShortText) {
    UserProgress::SetMoney(1500);
    ASSERT_NE(SpawnPlayer(), nullptr);
    TarmaqUI* hud = MakeHud();
    Seconds(0.6f);
    ASSERT_EQ(hud->moneyTxt->text(), "1,500");

    // The shop pauses the game while money comes in; the counter still runs.
    Time::SetTimeScale(0.f);
    // An even count to 1600 over 30 frames adds about 53 a frame, so the first value would be near
    // 53 and the 29th near 1547. Both lie inside the bounds checked below, whereas a count
    // starting from the old 1500 would break the first one.
    UserProgress::SetMoney(1600);
    std::vector<int> shown;
    for (int frame = 0; frame < 29; ++frame) {
        world->Step(1, kFrame);
        const std::string& text = hud->moneyTxt->text();
        // The assertion leaves the test before std::stoi sees a formatted text. std::stoi throws
        // when there is no leading number and would read "1,600" as 1.
        ASSERT_TRUE(PlainInteger(text)) << "frame " << frame << ": \"" << text << "\"";
        shown.push_back(std::stoi(text));
    }
    EXPECT_LT(shown.front(), 150) << "from 0, not from the old balance";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.back(), 1500);
    EXPECT_LT(shown.back(), 1600);
    // These two frames carry the count past its end. Only then does the label change from plain
    // digits to the text with a comma.
    world->Step(2, kFrame);
    EXPECT_EQ(hud->moneyTxt->text(), "1,600");
}

TEST_F(HudTest, WithNoChargeLeftTheRefillButtonSetsExactlyTwo) {
    // The count is saved before the car is spawned, because a new player car takes its charges
    // from the saved value.
    UserProgress::SetNoSTimes(1, 0);
    platform::VehicleController* car = SpawnPlayer();
    TarmaqUI* hud = MakeHud();
    // Button and indicator exclude each other: at zero charges the refill button is shown, above
    // zero the indicator takes its place.
    EXPECT_TRUE(Shown(hud->nosTimesBttnGO));
    EXPECT_FALSE(Shown(hud->nosTimesIndicatorGO));
    EXPECT_EQ(hud->nosTimesTxt->text(), "0");

    Tap(hud->nosTimesBttnGO);
    EXPECT_EQ(car->NitroCount(), 2);
    EXPECT_EQ(UserProgress::GetNoSTimes(1), 2);
    EXPECT_FALSE(Shown(hud->nosTimesBttnGO));
    EXPECT_TRUE(Shown(hud->nosTimesIndicatorGO));
    EXPECT_EQ(hud->nosTimesTxt->text(), "2");

    // A refill sets the count, it does not add to it.
    car->SetNitroCount(3);
    // The handler is called directly because the button is hidden while charges are left. Starting
    // from 3, adding would give 5 and topping up would keep 3, so a result of 2 proves a plain
    // assignment.
    hud->OnAdsGetNoSTimesBttn();
    EXPECT_EQ(car->NitroCount(), 2);
}

// One HUD lives through a change of player car and has to move over completely: let go of the
// first car's notifications, give that car its own nitro input back, and take the count, input and
// gauge from the second.
TEST_F(HudTest, ANewPlayerCarBringsItsChargesAndOnlyItsNotificationsReachTheHud) {
    UserProgress::SetNoSTimes(1, 0);
    platform::VehicleController* first = SpawnPlayer();
    TarmaqUI* hud = MakeHud();
    ASSERT_TRUE(Shown(hud->nosTimesBttnGO));

    // The count is one for every car; the second car is spawned with three left.
    UserProgress::SetNoSTimes(1, 3);
    platform::VehicleController* second = SpawnPlayer({8.f, 0.6f, 0.f});
    ASSERT_EQ(platform::VehicleManager::Get().playerVehicle(), second);
    EXPECT_FALSE(Shown(hud->nosTimesBttnGO));
    EXPECT_TRUE(Shown(hud->nosTimesIndicatorGO));
    EXPECT_EQ(hud->nosTimesTxt->text(), "3");
    EXPECT_TRUE(first->useNitroFromInput) << "the old car has its own nitro back";
    // The car the HUD follows must not read the nitro key itself. If both of them acted on it, one
    // press could be spent twice.
    EXPECT_FALSE(second->useNitroFromInput);

    // Raises the old car's progress notification by hand. A HUD still subscribed to it would fill
    // the gauge to 0.5 instead of leaving it at 0.
    first->nitroProgress(0.5f);
    EXPECT_FLOAT_EQ(hud->nosProcess->fillAmount(), 0.f) << "the old car is not heard";
    Tap(*hud->nosUseBttn);
    EXPECT_EQ(second->NitroCount(), 2);
    EXPECT_EQ(hud->nosTimesTxt->text(), "2");
    // The gauge is full as soon as the charge is spent. Half a second later it must lie strictly
    // between 0 and 1, which also means a boost lasts longer than that.
    EXPECT_FLOAT_EQ(hud->nosProcess->fillAmount(), 1.f);
    Seconds(0.5f);
    EXPECT_GT(hud->nosProcess->fillAmount(), 0.f);
    EXPECT_LT(hud->nosProcess->fillAmount(), 1.f) << "the gauge follows the boost down";
}

TEST_F(HudTest, TheNitroKeySpendsOneChargePerPressThroughTheHud) {
    // The controls drive the car as in the game.
    platform::VehicleManager::Get().SetPlayerInput(
        [] { return platform::VehicleInput::From(platform::DrivingControls::Get().Current()); });
    UserProgress::SetNoSTimes(1, 2);
    platform::VehicleController* car = SpawnPlayer();
    TarmaqUI* hud = MakeHud();
    Key(SDL_SCANCODE_N, true);
    Seconds(0.3f);  // held: one boost
    EXPECT_EQ(car->NitroCount(), 1);
    EXPECT_TRUE(car->boosting());
    EXPECT_EQ(hud->nosTimesTxt->text(), "1");
    Key(SDL_SCANCODE_N, false);
    // One frame runs with the key up so that the release is seen. The press below then counts as a
    // new one and not as the old one still held.
    world->Step(1, kFrame);

    // A car the player does not drive (the start banner) keeps its charge.
    while (car->boosting()) world->Step(1, kFrame);
    // The boost has run out by now, so a count that stays at 1 comes from the lost control and not
    // from a boost still in progress.
    car->SetCanControl(false);
    Key(SDL_SCANCODE_N, true);
    Seconds(0.1f);
    Key(SDL_SCANCODE_N, false);
    world->Step(1, kFrame);
    EXPECT_EQ(car->NitroCount(), 1);
}

TEST_F(HudTest, TheSpeedometerShowsThePlayersCarInWholeKilometresAnHour) {
    platform::VehicleManager::Get().SetPlayerInput([] { return platform::VehicleInput{1.f, 0.f, 0.f, false, false}; });
    platform::VehicleController* car = SpawnPlayer();
    TarmaqUI* hud = MakeHud();
    auto* speedometer = hud->gameObject().GetComponentInChildren<Speedometer>();
    ASSERT_NE(speedometer, nullptr);
    // Three seconds of throttle take the car above 20, so a readout stuck at zero cannot pass the
    // checks below.
    Seconds(3.f);
    ASSERT_GT(car->speed(), 20.f);
    // The text is rounded to the nearest whole number, not cut off: 47.6 reads "48". The gauge
    // below is compared with the unrounded speed as a share of fullScaleKmh.
    EXPECT_EQ(speedometer->speedTxt->text(), std::to_string(std::lround(car->speed())));
    EXPECT_NEAR(speedometer->gauge->fillAmount(), car->speed() / speedometer->fullScaleKmh, 1e-4f);
}

TEST_F(HudTest, TheStartBannerCallsBackOnlyOnceBothBannersHaveLeft) {
    ASSERT_NE(SpawnPlayer(), nullptr);
    platform::GameObject* audioObject = platform::GameObject::Create("AudioManager");
    AudioManager* audio = audioObject->AddComponent<AudioManager>();
    TarmaqUI* hud = MakeHud();
    platform::RectTransform& first = *hud->startMissionMessage1GO;
    platform::RectTransform& second = *hud->startMissionMessage2GO;
    const float x = first.anchoredPosition().x;

    // -1 stands for "not yet". doneAt also ends the loop below, and the 5 s limit keeps a callback
    // that never comes from hanging the test; the final comparison then fails on the -1.
    double jingleAt = -1.0, doneAt = -1.0;
    const double start = Time::time();
    hud->AnimateStartMissionMessage("PARKING", [&] {
        doneAt = Time::time() - start;
        EXPECT_LE(first.anchoredPosition().y, -3000.f);
        EXPECT_LE(second.anchoredPosition().y, -3000.f);
    });
    EXPECT_EQ(first.gameObject().GetComponentInChildren<platform::Label>()->text(), "PARKING");
    EXPECT_FLOAT_EQ(first.anchoredPosition().y, 3000.f);
    EXPECT_FLOAT_EQ(second.anchoredPosition().y, 3000.f);
    while (doneAt < 0.0 && Time::time() - start < 5.0) {
        world->Step(1, kFrame);
        platform::AudioSource* channel = audio->soundAudioSource.Get();
        // Only the first frame on which the channel plays this very clip is recorded; later frames
        // must not overwrite the time.
        if (jingleAt < 0.0 && channel->isPlaying() && channel->clip() == audio->countDownGoMission) {
            jingleAt = Time::time() - start;
            EXPECT_FLOAT_EQ(second.anchoredPosition().y, 0.f) << "the second banner has arrived";
        }
        // Each banner starts at y 3000 and ends at -3000 or below. In this window the first one
        // has to stand still at 0.
        if (Time::time() - start > 0.35 && Time::time() - start < 1.f) {
            EXPECT_FLOAT_EQ(first.anchoredPosition().y, 0.f);
        }
    }
    // Both events can be noticed only at a frame boundary, so the tolerances leave room for a few
    // frames.
    EXPECT_NEAR(jingleAt, StartMissionBanner::kJingleAt, 0.05);
    EXPECT_NEAR(doneAt, StartMissionBanner::kDoneAt, 0.07);
    EXPECT_FLOAT_EQ(first.anchoredPosition().x, x) << "banners move only up and down";
}

TEST_F(HudTest, TheStartBannerRunsOnGameTime) {
    ASSERT_NE(SpawnPlayer(), nullptr);
    TarmaqUI* hud = MakeHud();
    int done = 0;
    hud->AnimateStartMissionMessage("TRIAL", [&] { ++done; });
    Time::SetTimeScale(0.f);
    Seconds(5.f);
    EXPECT_FLOAT_EQ(hud->startMissionMessage1GO->anchoredPosition().y, 3000.f) << "held while paused";
    // At half speed the next 7 s add 3.5 s of game time, which is not enough to finish. The 0.4 s
    // after them bring it to 3.7 s, past the end, and the 5 s spent paused add nothing.
    Time::SetTimeScale(0.5f);
    Seconds(7.f);
    EXPECT_EQ(done, 0) << "slow motion stretches it";
    Seconds(0.4f);
    EXPECT_EQ(done, 1);
}

// The bonus pool is offered once a minute of free driving with something in
// it; every offer empties it.
class BonusOfferTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        pool = platform::GameObject::Create("BonusPool")->AddComponent<BonusFreeRewardManager>();
        car = SpawnPlayer();
        hud = MakeHud();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use all
        // three pointers unchecked.
        ASSERT_TRUE(pool && car && hud);
    }
    // Big frames: a minute of driving in few of them.
    void Drive(float seconds) { Seconds(seconds, 0.1f); }

    BonusFreeRewardManager* pool = nullptr;
    platform::VehicleController* car = nullptr;
    TarmaqUI* hud = nullptr;
};

TEST_F(BonusOfferTest, APositiveBonusIsOfferedAfterAMinuteAndTheNextNeedsANewBonusAndAnotherMinute) {
    pool->AddBonusReward(40);
    Drive(59.5f);
    EXPECT_EQ(pool->GetTotalReward(), 40);
    // 59.5 s and 0.6 s make 60.1 s, just over the minute, so the offer must fall inside this short
    // second stretch.
    Drive(0.6f);
    EXPECT_EQ(pool->GetTotalReward(), 0) << "offered";
    EXPECT_GT(hud->autoStartBonusRewardTime, 59.f);

    Drive(120.f);
    EXPECT_GT(hud->autoStartBonusRewardTime, 59.f) << "no bonus: the clock stands";
    pool->AddBonusReward(15);
    // The 120 s spent with an empty pool must not have counted. After 30 s the new bonus is still
    // there, and only the total of 60.2 s brings the offer.
    Drive(30.f);
    EXPECT_EQ(pool->GetTotalReward(), 15);
    Drive(30.2f);
    EXPECT_EQ(pool->GetTotalReward(), 0);
}

// Each case breaks one condition and leaves the others met, so a clock that moves points to the
// rule that failed.
TEST_F(BonusOfferTest, TheClockStandsInAMissionWithAWreckOrWithNothingToOffer) {
    struct Case {
        const char* what;
        int bonus;
        PlayingMode mode;
        int health;
    } cases[] = {
        {"an empty pool", 0, PlayingMode::OpenWorldMode, 100},
        {"a mission", 30, PlayingMode::MissionMode, 100},
        {"a wrecked car", 30, PlayingMode::OpenWorldMode, 0},
    };
    auto* damage = car->GetComponent<platform::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the clear, the 30 left over from the mission case would still be in the pool
        // when the wreck case adds its own 30.
        pool->ClearReward();
        pool->AddBonusReward(c.bonus);
        UserProgress::SetPlayingMode(c.mode);
        damage->SetHealth(c.health);
        hud->autoStartBonusRewardTime = 60.f;
        // 61 s is more than a full minute, so a running clock would have made the offer and
        // emptied the pool.
        Drive(61.f);
        EXPECT_FLOAT_EQ(hud->autoStartBonusRewardTime, 60.f);
        EXPECT_EQ(pool->GetTotalReward(), c.bonus);
    }
}

TEST_F(BonusOfferTest, ACollectedBonusLandsWithTheFlyingCashAndADeclinedOneRestartsTheClock) {
    ASSERT_NE(platform::Content::Instantiate("ui/VFXManager"), nullptr);
    UserProgress::SetMoney(100);
    hud->OnBonusAnswer(250, true);
    Seconds(2.f);
    EXPECT_EQ(UserProgress::Money(), 100) << "paid when the last note lands";
    Seconds(0.3f);
    EXPECT_EQ(UserProgress::Money(), 350);

    // An odd value such as 12 makes the restart visible, because a clock still at 60 would look
    // the same whether or not it was reset.
    hud->autoStartBonusRewardTime = 12.f;
    hud->OnBonusAnswer(250, false);
    EXPECT_FLOAT_EQ(hud->autoStartBonusRewardTime, 60.f);
    // Longer than the 2.3 s a collected bonus needed above, so a payment made by mistake would
    // have arrived by now.
    Seconds(2.5f);
    EXPECT_EQ(UserProgress::Money(), 350);
}
