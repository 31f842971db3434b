/*
 * Drives the yes/no dialog through its static Show calls and its buttons, then checks what the
 * player sees, whether the game is paused and which answer reaches the callback. A question from
 * Show pauses the game, slides the panel in and unlocks it; an answer locks it, restores full
 * speed, runs the callback and slides the panel out. Shop questions skip the pause and the slide
 * in. Several tests ask a new question in the middle of that cycle, where the end of the old one
 * must not close the new one. The last two tests run without the fixture, for a missing dialog and
 * for one that has not had its first frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/YesNoPopup.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using platform::GameObject;
using platform::Time;
using platform::World;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Builds one dialog in its own world and lets it settle closed. The popup pointer belongs to that
// world and is not owned here.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        world = std::make_unique<World>();
        // The capture starts before the dialog is built, so errors from its template are counted
        // too.
        log = std::make_unique<platform::LogCapture>();
        ASSERT_NE(platform::Content::Instantiate("ui/YesNoPopup"), nullptr);
        popup = YesNoPopup::Instance();
        ASSERT_NE(popup, nullptr);
        Seconds(0.05f);  // its first run closes it
    }
    void TearDown() override {
        world.reset();
        // Some tests end with a question still open and the game paused, and the time scale is
        // global, so it is put back here.
        Time::SetTimeScale(1.f);
    }
    // Counts frames, whatever the time scale is: 0.25 s is 15 steps even while the game is paused,
    // which is how the slides can be waited for.
    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // Looks at the button's own active flag. Whether it can be pressed is a separate matter, held
    // by the canvas group.
    bool Shown(const platform::Ref<platform::Button>& b) const { return b && b->gameObject().activeSelf(); }
    bool Interactable() const { return popup->canvasGroup->interactable(); }
    float PanelY() const { return popup->panel->anchoredPosition().y; }
    // Answers as the player would, through the button on screen.
    void Press(const platform::Ref<platform::Button>& b) { b->Press(); }

    std::unique_ptr<World> world;
    std::unique_ptr<platform::LogCapture> log;
    YesNoPopup* popup = nullptr;
    std::vector<std::string> answers;
    YesNoPopup::Callback Record(const std::string& who) {
        // Notes the answer with the time scale at the moment of the call, in whole tenths: 1.0
        // gives "scale 10", a paused game "scale 0". The name is captured by value because the
        // dialog keeps the callback after Show has returned.
        return [this, who](bool yes) {
            answers.push_back(who + (yes ? " yes" : " no") + " at scale " + std::to_string(int(Time::timeScale() * 10)));
        };
    }
};

}  // namespace

TEST_F(PopupTest, StartsClosedAndACopyRemovesItself) {
    EXPECT_FALSE(popup->isOpen());
    GameObject* copy = platform::Content::Instantiate("ui/YesNoPopup");
    ASSERT_NE(copy, nullptr);
    // No frame is stepped in between, so the copy must have switched itself off while it was being
    // built.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(YesNoPopup::Instance(), popup);
    EXPECT_EQ(log->CountErrors(), 0) << "the dialog's template builds cleanly";
}

TEST_F(PopupTest, TheTextOnlyQuestionHasOneOkButtonAndTheBlocker) {
    YesNoPopup::Show("DO YOU WANT TO QUIT MISSION !!!", Record("quit"), false);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->headerObject->activeSelf());
    EXPECT_TRUE(popup->blocker->activeSelf());
    EXPECT_EQ(popup->textLabel->text(), "DO YOU WANT TO QUIT MISSION !!!");
    EXPECT_EQ(popup->okTextLabel->text(), "OK");
    // The cancel label is set even though its button stays hidden in this form.
    EXPECT_EQ(popup->cancelTextLabel->text(), "Cancel");
    EXPECT_TRUE(Shown(popup->okButtonWithoutCancel));
    EXPECT_FALSE(Shown(popup->okButton));
    EXPECT_FALSE(Shown(popup->cancelButton));

    // Locked until the panel has slid in, which happens while the game is paused.
    EXPECT_EQ(Time::timeScale(), 0.f);
    Press(popup->okButtonWithoutCancel);
    EXPECT_TRUE(answers.empty());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY);
    EXPECT_TRUE(Interactable());

    Press(popup->okButtonWithoutCancel);
    EXPECT_EQ(answers, std::vector<std::string>{"quit yes at scale 10"});
    EXPECT_FALSE(Interactable()) << "no second press";
    // The answer locks the panel at once, so a double tap can't run the callback twice while the
    // panel slides out.
    Press(popup->okButtonWithoutCancel);
    EXPECT_EQ(answers.size(), 1u);

    Seconds(0.15f);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->blocker->activeSelf());
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kHiddenY);
}

TEST_F(PopupTest, TheHeaderQuestionSaysOkAndNoAndLeavesTheBlockerAlone) {
    for (bool blockerOn : {false, true}) {
        // Runs with the blocker off and on: this form must leave it as it found it, where the
        // text-only form switches it on.
        popup->blocker->SetActive(blockerOn);
        YesNoPopup::Show("BACK TO GARAGE", "DO YOU WANT BACK TO GARAGE?", Record("garage"), true);
        EXPECT_TRUE(popup->headerObject->activeSelf());
        EXPECT_EQ(popup->headerLabel->text(), "BACK TO GARAGE");
        EXPECT_EQ(popup->textLabel->text(), "DO YOU WANT BACK TO GARAGE?");
        EXPECT_EQ(popup->okTextLabel->text(), "OK");
        EXPECT_EQ(popup->cancelTextLabel->text(), "NO");
        EXPECT_EQ(popup->blocker->activeSelf(), blockerOn);
        EXPECT_TRUE(Shown(popup->okButton));
        EXPECT_TRUE(Shown(popup->cancelButton));
        EXPECT_FALSE(Shown(popup->okButtonWithoutCancel));
        Seconds(0.25f);
        Press(popup->cancelButton);
        Seconds(0.15f);
        EXPECT_FALSE(popup->isOpen());
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"garage no at scale 10", "garage no at scale 10"}));
}

TEST_F(PopupTest, AnAnswerAlwaysRestoresFullSpeedBeforeTheCallbackRuns) {
    for (bool ok : {true, false}) {
        // Starts from half speed to show that the earlier scale is not brought back. If it were,
        // the answer would read "scale 5"; a callback run before the unpause would read "scale 0".
        Time::SetTimeScale(0.5f);
        YesNoPopup::Show("Sure?", Record(ok ? "ok" : "cancel"), true);
        EXPECT_EQ(Time::timeScale(), 0.f);
        Seconds(0.3f);
        EXPECT_EQ(Time::timeScale(), 0.f);
        Press(ok ? popup->okButton : popup->cancelButton);
        EXPECT_EQ(Time::timeScale(), 1.f);
        Seconds(0.2f);
        // Looked at again once the panel has slid out, so the end of the close must not touch the
        // time scale either.
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"ok yes at scale 10", "cancel no at scale 10"}));
}

TEST_F(PopupTest, OpeningAgainBeforeAnAnswerReplacesTheCallback) {
    YesNoPopup::Show("first", Record("first"), true);
    // Six frames in, the first question is still sliding, so the second one takes over a panel on
    // the move.
    Seconds(0.1f);
    YesNoPopup::Show("Header", "second", Record("second"), true);
    Seconds(0.3f);
    Press(popup->okButton);
    Seconds(0.2f);
    EXPECT_EQ(answers, std::vector<std::string>{"second yes at scale 10"});
    // The callback is kept: a press from code calls it again.
    popup->Cancel();
    // Cancel is called on the dialog itself, so the lock that stops button presses after an answer
    // doesn't apply.
    EXPECT_EQ(answers.back(), "second no at scale 10");
}

TEST_F(PopupTest, AQuestionWithoutACallbackStillClosesAndUnpauses) {
    // The null callback must be skipped without skipping the rest of the answer.
    YesNoPopup::Show("Nothing to say back", nullptr, false);
    Seconds(0.3f);
    Press(popup->okButtonWithoutCancel);
    EXPECT_EQ(Time::timeScale(), 1.f);
    Seconds(0.2f);
    EXPECT_FALSE(popup->isOpen());
}

TEST_F(PopupTest, EveryLaterOpenSlidesInFromWhereTheLastCloseLeftThePanel) {
    YesNoPopup::Show("one", nullptr, true);
    Seconds(0.3f);
    Press(popup->okButton);
    Seconds(0.2f);
    // The start of the second slide depends on this: the panel has to rest at its hidden place
    // before the next question.
    ASSERT_FLOAT_EQ(PanelY(), YesNoPopup::kHiddenY);

    YesNoPopup::Show("two", Record("two"), true);
    EXPECT_FALSE(Interactable());
    Seconds(0.1f);
    // Strictly between the two places after six frames, so the panel neither jumps in nor stands
    // still. The hidden place is the higher one.
    EXPECT_GT(PanelY(), YesNoPopup::kShownY);
    EXPECT_LT(PanelY(), YesNoPopup::kHiddenY);
    Press(popup->okButton);
    EXPECT_TRUE(answers.empty()) << "not yet interactable";
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY);
    EXPECT_TRUE(Interactable());
}

TEST_F(PopupTest, AQuestionAskedFromAnAnswerStaysOpen) {
    // The callback opens the next question from inside the answer to the first, so whatever the
    // dialog does after calling back must not close or unpause the new one.
    YesNoPopup::Show("first", [this](bool) { YesNoPopup::Show("Header", "follow-up", Record("follow-up"), true); },
                     true);
    Seconds(0.3f);
    Press(popup->okButton);
    // Thirty frames outlast both the first question's close and the follow-up's slide, so a late
    // close would show here.
    Seconds(0.5f);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->textLabel->text(), "follow-up");
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY);
    Press(popup->okButton);
    EXPECT_EQ(answers, std::vector<std::string>{"follow-up yes at scale 10"});
}

TEST_F(PopupTest, AQuestionAskedWhileTheLastOneSlidesOutStaysOpen) {
    YesNoPopup::Show("first", nullptr, true);
    Seconds(0.3f);
    Press(popup->okButton);
    // Two frames into a close that the other tests give nine or more.
    Seconds(kFrame * 2.f);
    YesNoPopup::Show("second", Record("second"), true);
    Seconds(0.5f);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY);
    EXPECT_TRUE(Interactable());
}

TEST_F(PopupTest, TheShopQuestionSaysYesAndNoAndNeitherSlidesNorPauses) {
    popup->blocker->SetActive(false);
    // An empty header hides the header object, although this call takes the same arguments as the
    // form with a header.
    YesNoPopup::ShowWithShop("", "Buy it?", Record("shop"), true);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(popup->headerObject->activeSelf());
    EXPECT_EQ(popup->okTextLabel->text(), "YES");
    EXPECT_EQ(popup->cancelTextLabel->text(), "NO");
    EXPECT_EQ(popup->textLabel->text(), "Buy it?");
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(popup->blocker->activeSelf());
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY) << "in place at once, no slide";

    YesNoPopup::ShowWithShop("SHOP", "Buy it?", Record("shop"), false);
    EXPECT_TRUE(popup->headerObject->activeSelf());
    EXPECT_EQ(popup->headerLabel->text(), "SHOP");
    EXPECT_TRUE(Shown(popup->okButtonWithoutCancel));
    // Pressed without a single step after the call: a shop question has no slide to wait for, so
    // it must be unlocked at once. Only one answer is recorded, as the first shop question was
    // replaced unanswered.
    Press(popup->okButtonWithoutCancel);
    Seconds(0.2f);
    EXPECT_EQ(answers, std::vector<std::string>{"shop yes at scale 10"});
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kHiddenY);
}

// The panel rests off screen and locked after every close; a shop question
// asked while a close still slides must come up where it can be pressed and
// stay up when that slide lands.
TEST_F(PopupTest, TheShopQuestionIsOnScreenAndAnswerableEvenWhileACloseSlides) {
    YesNoPopup::Show("first", Record("first"), true);
    Seconds(0.3f);
    Press(popup->okButton);
    Seconds(kFrame * 2.f);
    // If the panel were already back in place or had not moved yet, the test would not exercise
    // the overlap it is about.
    ASSERT_GT(PanelY(), YesNoPopup::kShownY) << "the close is under way";

    YesNoPopup::ShowWithShop("SHOP", "Buy it?", Record("shop"), true);
    Seconds(0.5f);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FLOAT_EQ(PanelY(), YesNoPopup::kShownY);
    EXPECT_TRUE(Interactable());
    EXPECT_EQ(Time::timeScale(), 1.f) << "it does not pause";
    Press(popup->cancelButton);
    EXPECT_EQ(answers, (std::vector<std::string>{"first yes at scale 10", "shop no at scale 10"}));
}

// With no dialog in the world each form of the question is dropped: no callback, no pause and not
// one log line.
TEST(PopupWithoutInstance, ShowDoesNothingAndNeverCallsBack) {
    World world;
    platform::LogCapture log;
    int calls = 0;
    ASSERT_EQ(YesNoPopup::Instance(), nullptr);
    YesNoPopup::Show("text", [&](bool) { ++calls; }, true);
    YesNoPopup::Show("header", "text", [&](bool) { ++calls; }, false);
    YesNoPopup::ShowWithShop("header", "text", [&](bool) { ++calls; }, true);
    world.Step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PopupBeforeItsFirstFrame, AQuestionAskedAtOnceIsNotClosedByTheFirstRun) {
    World world;
    ASSERT_NE(platform::Content::Instantiate("ui/YesNoPopup"), nullptr);
    // Asked before any frame has run, when the dialog's first run, which closes it, is still to
    // come. That run must notice the open question.
    YesNoPopup::Show("early", nullptr, false);
    world.Step(30);
    EXPECT_TRUE(YesNoPopup::Instance()->isOpen());
    // The question is left open and has paused the game, and there is no TearDown here to undo it.
    Time::SetTimeScale(1.f);
}
