// The bonus offer dialog, answered the player's way: taps on its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/driving/rewards/BonusFreeRewardUI.h"
#include "game/services/ManagerAds.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/LocalMediationSdk.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITestScene.h"

using namespace game;
using platform::GameObject;
using platform::Time;

namespace {

// `answers` keeps each reply in order, so the tests can tell a second or missing reply from a
// wrong one. The dialog is driven through its static Show and through real taps on its buttons.
class BonusOffer : public platform::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Time::SetTimeScale(1.f);
        // The ads manager as the boot scene makes it, kept from starting its
        // network: every interstitial asked for shows up as a load request.
        GameObject* ads = GameObject::Create("ManagerAds");
        // The object is switched off before the component is added, so the manager never gets to
        // run on an active object.
        ads->SetActive(false);
        ads->AddComponent<ManagerAds>();
        ASSERT_NE(platform::Content::Instantiate("ui/BonusFreeRewardUI"), nullptr);
        ui = BonusFreeRewardUI::Instance();
        ASSERT_NE(ui, nullptr);
        world_.Step(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1.f);
        UITest::TearDown();
    }

    // Counts 60 steps to a second, rounded to the nearest: 0.45 s is 27 steps.
    void Seconds(float s) { world_.Step(static_cast<int>(s * 60.f + 0.5f)); }
    void TapOn(const platform::Ref<platform::Button>& b) {
        // Takes the button's rectangle at the moment of the tap, so it hits the right spot even
        // while the panel is sliding.
        Tap(platform::UISystem::kMousePointer, b->gameObject().GetComponent<platform::RectTransform>()->screenRect().center());
    }
    static int InterstitialsAsked() {
        return platform::Services::Get().localMediation().LoadRequests(platform::AdFormat::Interstitial);
    }
    BonusFreeRewardUI::Callback Record() {
        // The callback captures the fixture, so it must not be called after the test has ended.
        return [this](bool yes) { answers.push_back(yes); };
    }

    BonusFreeRewardUI* ui = nullptr;
    std::vector<bool> answers;
    platform::LogCapture log;
};

}  // namespace

TEST_F(BonusOffer, StartsHiddenAndACopyRemovesItself) {
    EXPECT_FALSE(ui->isOpen());
    GameObject* copy = platform::Content::Instantiate("ui/BonusFreeRewardUI");
    ASSERT_NE(copy, nullptr);
    // The copy gets a frame in which to remove itself; the first dialog must still be the instance
    // afterwards.
    world_.Step(1);
    EXPECT_EQ(BonusFreeRewardUI::Instance(), ui);
    EXPECT_EQ(log.CountErrors(), 0) << "the dialog's template builds cleanly";
}

TEST_F(BonusOffer, ShowsThePoolAndTakesAYesOnceThePanelHasArrived) {
    BonusFreeRewardUI::Show(340, Record(), true);
    EXPECT_TRUE(ui->isOpen());
    EXPECT_EQ(ui->textLabel->text(), "340");
    EXPECT_EQ(ui->okTextLabel->text(), "Yes");
    EXPECT_EQ(ui->cancelTextLabel->text(), "No");
    EXPECT_EQ(ui->okButton->gameObject().name(), "OkButton");
    EXPECT_EQ(ui->cancelButton->gameObject().name(), "CancelButton");
    EXPECT_TRUE(ui->header->activeSelf());
    EXPECT_EQ(ui->notificationTxt->text(), "5");
    int avatarsShown = 0;
    // Exactly one avatar is shown per offer. Which one is left open, so the test counts them and
    // names none.
    for (const auto& a : ui->avatars) avatarsShown += a->activeSelf();
    EXPECT_EQ(avatarsShown, 1);
    EXPECT_TRUE(log.Has("Free ride: bonus 340 offered"));

    TapOn(ui->okButton);  // still sliding in: the buttons do not answer yet
    EXPECT_TRUE(answers.empty());
    Seconds(0.4f);
    // The panel rests at y 0 when open and at y -1000 when hidden. Taps count only once it has
    // come to rest.
    EXPECT_FLOAT_EQ(ui->animatedPanel->anchoredPosition().y, 0.f);
    TapOn(ui->okButton);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(log.Has("Free ride: bonus answered yes"));
    EXPECT_EQ(InterstitialsAsked(), 1);
    // The answer locks the buttons at once, before the slide out begins to show, so the tap on
    // cancel below cannot add a second reply or a second ad request.
    EXPECT_FALSE(ui->blocker->interactable());

    TapOn(ui->cancelButton);  // on its way out
    Seconds(0.45f);
    EXPECT_FALSE(ui->isOpen());
    EXPECT_FLOAT_EQ(ui->animatedPanel->anchoredPosition().y, -1000.f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "one answer per offer";
    EXPECT_EQ(InterstitialsAsked(), 1);
}

TEST_F(BonusOffer, NoAnswerInFiveSecondsOfGameTimeIsANo) {
    // The slides run on the real clock, the countdown on the game's.
    Time::SetTimeScale(0.f);
    BonusFreeRewardUI::Show(120, Record(), true);
    // With game time stopped, a second is enough for the panel to arrive, but the countdown must
    // still read 5.
    Seconds(1.f);
    EXPECT_FLOAT_EQ(ui->animatedPanel->anchoredPosition().y, 0.f);
    EXPECT_TRUE(ui->blocker->interactable());
    EXPECT_EQ(ui->notificationTxt->text(), "5");
    Time::SetTimeScale(1.f);

    // 3.5 of the 5 s are used up, and the 1.5 s left read as 2. Another 1.4 s makes 4.9, still no
    // answer; 0.2 more makes 5.1, and the no is given.
    Seconds(3.5f);
    EXPECT_EQ(ui->notificationTxt->text(), "2");
    Seconds(1.4f);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ui->isOpen());
    Seconds(0.2f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Has("Free ride: bonus answered no"));
    // A no by timeout asks for an interstitial just as a tapped yes does.
    EXPECT_EQ(InterstitialsAsked(), 1);
    Seconds(0.5f);
    EXPECT_FALSE(ui->isOpen());
}

TEST_F(BonusOffer, AnOfferWhileOneIsUpIsLostAndTheNextOneAfterItShows) {
    BonusFreeRewardUI::Show(50, Record(), true);
    Seconds(0.5f);
    std::vector<bool> lost;
    // The refused offer has its own callback, which must never be called, not even with a no.
    BonusFreeRewardUI::Show(70, [&](bool yes) { lost.push_back(yes); }, true);
    EXPECT_EQ(ui->textLabel->text(), "50");
    TapOn(ui->cancelButton);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(lost.empty());
    // An offer sliding out still counts as up, so this one is dropped too. The same offer made
    // half a second later goes through.
    BonusFreeRewardUI::Show(90, Record(), true);  // still sliding out
    EXPECT_EQ(ui->textLabel->text(), "50");

    Seconds(0.5f);
    BonusFreeRewardUI::Show(90, Record(), true);
    EXPECT_TRUE(ui->isOpen());
    EXPECT_EQ(ui->textLabel->text(), "90");
    Seconds(0.5f);
    TapOn(ui->okButton);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(lost.empty());
    // One request for each of the two answered offers, none for the two that were refused.
    EXPECT_EQ(InterstitialsAsked(), 2);
}
