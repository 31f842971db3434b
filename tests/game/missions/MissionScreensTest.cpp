// The mission offer and the result screens, through the shipped templates.
#include <string>
#include <vector>

#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/missions/MissionKinds.h"
#include "game/missions/MissionFixture.h"
#include "game/missions/screens/FailMissionUI.h"
#include "game/missions/screens/WinMissionUI.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using game::test::MissionTest;

namespace {

// Builds a mission in memory, with no asset behind it. Tests that only need an offer pass 1, 1, 1,
// and the result screens are checked against the amounts given here.
Parking MakeMission(int reward, int bonus, int multiply) {
    Parking m;
    m.missionName = "PARK IT";
    m.missionDescription = "Park in the bay.";
    m.reward = reward;
    m.bonus = bonus;
    m.multiply = multiply;
    return m;
}

}  // namespace

TEST_F(MissionTest, AnOfferLeftAloneCountsDownFromFiveAndAcceptsWithAnInterstitial) {
    MakeAds();
    std::vector<bool> first, second;
    // The two offers differ only in their description, which is how the label tells which of them
    // is on screen.
    Parking a = MakeMission(1, 1, 1), b = MakeMission(1, 1, 1);
    a.missionDescription = "first";
    b.missionDescription = "second";
    MissionInvitationUI::Show(a, [&](bool ok) { first.push_back(ok); }, true);
    world->Step(1, kFrame);
    // Another zone's offer while this one is up is dropped, callback and all.
    MissionInvitationUI::Show(b, [&](bool ok) { second.push_back(ok); }, true);
    EXPECT_EQ(invitation->textLabel->text(), "first");
    EXPECT_TRUE(invitation->okButton->gameObject().activeSelf());
    EXPECT_TRUE(invitation->cancelButton->gameObject().activeSelf());

    std::vector<std::string> shown;
    // Five seconds are 300 frames; with the one stepped above, this loop ends at frame 298. The
    // text is sampled every frame and stored only when it changes, so a skipped or repeated number
    // would show up in the list.
    for (int frame = 0; frame < 5 * 60 - 3; ++frame) {
        const std::string& t = invitation->notificationTxt->text();
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        world->Step(1, kFrame);
    }
    EXPECT_TRUE(first.empty()) << "not before 5 s";
    EXPECT_TRUE(Mediation().IsInterstitialReady());
    Seconds(0.1f);
    // The list was filled before the five seconds were up, so the countdown already reads 0 while
    // the offer is still open.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(invitation->notificationTxt->text(), "0");
    EXPECT_EQ(first, std::vector<bool>{true});
    // The dropped offer gets no answer at all, not even false, so a caller cannot count on being
    // called back.
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(Mediation().IsInterstitialReady()) << "the accept showed the interstitial, as OK does";
    Seconds(0.5f);
    EXPECT_FALSE(MissionInvitationUI::IsShowing()) << "slid out and closed";
}

TEST_F(MissionTest, TheAutoAcceptRunsOnGameTimeSoSlowMotionStretchesIt) {
    std::vector<bool> answers;
    MissionInvitationUI::Show(MakeMission(1, 1, 1), [&](bool ok) { answers.push_back(ok); }, true);
    platform::Time::SetTimeScale(0.5f);
    // At half speed 6 s of stepping are 3 s of game time, short of the five. Another 4.5 s make
    // 10.5 s, which is 5.25 s of game time.
    Seconds(6.f);
    EXPECT_TRUE(answers.empty());
    Seconds(4.5f);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(MissionTest, CancelAnswersFalseAndTheNextOfferShowsAgain) {
    std::vector<bool> answers;
    MissionInvitationUI::Show(MakeMission(1, 1, 1), [&](bool ok) { answers.push_back(ok); }, true);
    Seconds(0.5f);  // slid in: the buttons work now
    Tap(*invitation->cancelButton);
    EXPECT_EQ(answers, std::vector<bool>{false});
    Seconds(0.5f);
    EXPECT_FALSE(MissionInvitationUI::IsShowing());
    // Longer than the whole five-second countdown, so one still running would have added a second
    // answer.
    Seconds(6.f);
    EXPECT_EQ(answers.size(), 1u) << "the countdown stopped with the answer";
    // Without a cancel choice the panel uses a separate OK button, so the tap has to go to
    // okButtonWithoutCancel.
    MissionInvitationUI::Show("again", [&](bool ok) { answers.push_back(ok); }, false);
    EXPECT_FALSE(invitation->cancelButton->gameObject().activeSelf());
    EXPECT_TRUE(invitation->okButtonWithoutCancel->gameObject().activeSelf());
    Seconds(0.5f);
    Tap(*invitation->okButtonWithoutCancel);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// The header and shop questions come up from where the last close left the
// panel (off screen, locked) and must slide in and take a tap like the offer.
TEST_F(MissionTest, TheHeaderAndShopQuestionsSlideInAndAnswer) {
    // `show` is a plain function pointer, so the lambdas in the table may not capture anything;
    // the callback reaches them as an argument.
    struct Case {
        const char* what;
        void (*show)(MissionInvitationUI::Callback);
        const char *ok, *no;
    };
    const Case cases[] = {
        {"header", [](MissionInvitationUI::Callback cb) { MissionInvitationUI::Show("HEADER", "text", cb, true); },
         "OK", "Cancel"},
        {"shop", [](MissionInvitationUI::Callback cb) { MissionInvitationUI::ShowWithShop("", "buy?", cb, true); },
         "YES", "NO"},
    };
    // The second case starts from the panel as the first one left it, so the order of the table
    // also tests reopening after a close.
    for (const Case& c : cases) {
        std::vector<bool> answers;
        // The callback refers to this round's `answers`, so the question must be answered before
        // the round ends.
        c.show([&](bool ok) { answers.push_back(ok); });
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(invitation->animatedPanel->anchoredPosition().y, MissionInvitationUI::kShownY) << c.what;
        EXPECT_EQ(invitation->okTextLabel->text(), c.ok) << c.what;
        EXPECT_EQ(invitation->cancelTextLabel->text(), c.no) << c.what;
        Tap(*invitation->cancelButton);
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.what;
        Seconds(0.5f);
        EXPECT_FALSE(MissionInvitationUI::IsShowing()) << c.what;
        EXPECT_FLOAT_EQ(invitation->animatedPanel->anchoredPosition().y, MissionInvitationUI::kHiddenY) << c.what;
    }
}

TEST_F(MissionTest, TheWinScreenShowsTheAmountsAndLeavingPaysTheTotalOnceInTheGarage) {
    // Leaving the win screen loads the garage, and that goes through the level loader, which the
    // fixture does not create.
    ASSERT_NE(platform::Content::Instantiate("ui/LevelLoader"), nullptr);
    MakeAds();
    LevelLoader::SetCurrentScene(LevelLoader::GAME_SCENE);
    // A balance other than zero shows that the reward is added to the money, and gives the loop
    // below a value to watch for change.
    UserProgress::SetMoney(1000);
    Parking m = MakeMission(100, 40, 2);
    hud->ShowWinMission(m);
    WinMissionUI& win = *hud->missionWinUI;
    EXPECT_EQ(win.missionTxt->text(), "PARK IT");
    EXPECT_EQ(win.rewardAmountTxt->text(), "100");
    EXPECT_EQ(win.bounusAmountTxt->text(), "40");
    // 100 + 40 = 140 is what leaving pays; 140 x 2 = 280 is only offered for watching the ad.
    EXPECT_EQ(win.totalAmountTxt->text(), "140");
    EXPECT_EQ(win.multiplyTxt->text(), "X2");
    EXPECT_EQ(win.totalAfterMultiplyTxt->text(), "280");
    EXPECT_TRUE(win.X2Button->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(car->canControl()) << "taken once the screen is in";
    EXPECT_FALSE(hud->controlsBtnsContainerGO->activeSelf());

    Tap(*win.missoutButton);
    EXPECT_FALSE(Mediation().IsInterstitialReady()) << "leaving shows an interstitial";
    Seconds(0.5f);
    Mediation().Close();
    // Steps until the money changes, for ten seconds at most, because the payment comes with the
    // scene change and not with the tap.
    for (int frame = 0; frame < 10 * 60 && UserProgress::Money() == 1000; ++frame) world->Step(1, kFrame);
    EXPECT_EQ(LevelLoader::CurrentScene(), LevelLoader::SHOP_SCENE);
    EXPECT_EQ(UserProgress::Money(), 1140);
    EXPECT_TRUE(log.Has("Mission reward paid: 140 (missout)"));
    // Time for a second payment to arrive, if there were one.
    Seconds(3.f);
    EXPECT_EQ(UserProgress::Money(), 1140) << "once";
}

TEST_F(MissionTest, WatchingTheAdPaysTheMultipliedTotalOnlyAndHidesItsButton) {
    ASSERT_NE(platform::Content::Instantiate("ui/LevelLoader"), nullptr);
    MakeAds();
    ASSERT_TRUE(Mediation().IsRewardedVideoAvailable());
    UserProgress::SetMoney(0);
    Parking m = MakeMission(100, 40, 2);
    hud->ShowWinMission(m);
    WinMissionUI& win = *hud->missionWinUI;
    Seconds(0.5f);
    // Held as a Ref because the HUD goes away with the city: a Ref can be tested for a live
    // object, where a raw pointer would dangle.
    const platform::Ref<platform::GameObject> x2 = win.X2Button;
    Tap(*win.watchAdsButton);
    // Paid when the ad reports back, then the garage loads (and the HUD goes with the city).
    for (int frame = 0; frame < 8 * 60 && UserProgress::Money() == 0; ++frame) world->Step(1, kFrame);
    // (100 + 40) x 2 = 280 replaces the plain total; paying both would give 420.
    EXPECT_EQ(UserProgress::Money(), 280);
    ASSERT_TRUE(x2);
    EXPECT_FALSE(x2->activeSelf());
    // The ad is closed only after the payment was checked, so the reward does not depend on
    // closing it. The 3 s then cover the loading of the garage.
    Mediation().Close();
    Seconds(3.f);
    EXPECT_EQ(UserProgress::Money(), 280) << "and nothing more";
    EXPECT_EQ(LevelLoader::CurrentScene(), LevelLoader::SHOP_SCENE);
}

TEST_F(MissionTest, TheFailScreenShowsAndPaysHalvesThatNeedNotAddUp) {
    struct Case {
        int reward, bonus;
        const char *r, *b, *t;
        int paid;
    } cases[] = {{100, 40, "50", "20", "70", 70}, {101, 41, "50", "20", "71", 71}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        UserProgress::SetMoney(0);
        Parking m = MakeMission(c.reward, c.bonus, 2);
        hud->ShowFailMission(m);
        FailMissionUI& fail = *hud->missionFailUI;
        Seconds(0.5f);
        EXPECT_EQ(fail.rewardAmountTxt->text(), c.r);
        EXPECT_EQ(fail.bounusAmountTxt->text(), c.b);
        EXPECT_EQ(fail.totalAmountTxt->text(), c.t);
        EXPECT_EQ(fail.rewardAmount, c.paid);
        // Restart with no mission running pays and closes the screen.
        Tap(*fail.restartButton);
        Seconds(3.f);
        EXPECT_EQ(UserProgress::Money(), c.paid);
        // The screen has to be down again before the next round opens it with other amounts.
        EXPECT_FALSE(Up(&fail));
    }
}

TEST_F(MissionTest, TheHudsBonusCountdownWaitsWhileAnOfferIsUp) {
    auto* pool = platform::GameObject::Create("BonusPool")->AddComponent<BonusFreeRewardManager>();
    pool->AddBonusReward(40);
    // Well above the time the test runs after the offer closes, so the countdown cannot reach zero
    // and restart.
    hud->autoStartBonusRewardTime = 30.f;
    MissionInvitationUI::Show(MakeMission(1, 1, 1), [](bool) {}, true);
    Seconds(3.f);
    EXPECT_FLOAT_EQ(hud->autoStartBonusRewardTime, 30.f);
    // Six seconds since the offer: five until it accepts itself, and the rest for the panel to
    // slide out.
    Seconds(3.f);  // accepted and slid out
    ASSERT_FALSE(MissionInvitationUI::IsShowing());
    Seconds(1.f);
    // Only a drop is checked, since the exact value depends on the frame in which the offer
    // closed.
    EXPECT_LT(hud->autoStartBonusRewardTime, 30.f);
}
