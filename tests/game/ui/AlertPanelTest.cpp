/*
 * Asks questions through AlertPanel's static calls and answers them by pressing its buttons,
 * checking which parts are shown and which callbacks run. The alert comes with the settings
 * screen's template, so the fixture builds that screen and opens it before a test begins. Record()
 * makes callbacks that write to a shared list, where a lost, doubled or misdirected answer can be
 * seen. Opening and closing are animated, so tests let about 0.3 seconds pass before they check
 * the settled state. The last test has no alert at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/SettingUI.h"
#include "game/ui/panels/AlertPanel.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace game;
using platform::Time;

namespace {

constexpr float kFrame = 1.f / 60.f;

// The alert as the game ships it, over the open settings screen.
class AlertPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        ASSERT_NE(platform::Content::Instantiate("ui/SettingUI"), nullptr);
        alert = AlertPanel::instance();
        ASSERT_NE(alert, nullptr);
        // Lets the new objects have their first run before the screen is opened.
        Seconds(0.1f);
        SettingUI::Show();
        Seconds(0.3f);
    }
    // The settings screen is left open and one test sets a scale of its own, so the shared time
    // scale goes back to 1.
    void TearDown() override { Time::SetTimeScale(1.f); }
    // Adding 0.5 rounds to the nearest whole frame: 0.3 seconds is 18 frames, and a product just
    // under 18 would otherwise be cut to 17.
    void Seconds(float s) { world.Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->gameObject().activeSelf(); }
    // "?" stands for a missing label, so it fails the comparison with a message instead of
    // crashing.
    std::string Caption(const platform::Ref<platform::Label>& l) const { return l ? l->text() : "?"; }
    // The callback holds this fixture by pointer and adds one entry per call, such as "q yes" or
    // "q no".
    AlertPanel::Answer Record(const std::string& who) {
        return [this, who](bool yes) { answers.push_back(who + (yes ? " yes" : " no")); };
    }

    platform::World world;
    AlertPanel* alert = nullptr;
    std::vector<std::string> answers;
};

TEST_F(AlertPanelTest, EachVariantSetsItsHeaderCaptionsButtonsAndBlocker) {
    struct Case {
        const char* what;
        std::function<void()> open;
        // The cancel flag decides three checks: with it the okButton and cancelButton pair is
        // shown, without it the single okButtonWithoutCancel.
        bool header, cancel, blocker;
        const char *ok, *no;
    };
    const Case cases[] = {
        {"text only", [this] { AlertPanel::Show("Sure?", nullptr, true); }, false, true, true, "OK", "Cancel"},
        {"with header", [this] { AlertPanel::Show("Title", "Text", nullptr, true); }, true, true, false, "OK", "Cancel"},
        {"shop, no header", [this] { AlertPanel::ShowWithShop("", "Buy?", nullptr, true); }, false, true, false, "YES", "NO"},
        {"shop, header, OK only", [this] { AlertPanel::ShowWithShop("SHOP", "Buy?", nullptr, false); }, true, false,
         false, "YES", "NO"},
    };
    for (const Case& c : cases) {
        // Turned off by hand so that the check below sees what this row's call did, not what an
        // earlier row left.
        alert->blocker->SetActive(false);
        c.open();
        Seconds(0.3f);
        EXPECT_TRUE(alert->IsShowing()) << c.what;
        EXPECT_TRUE(alert->blocksRaycasts()) << c.what << ": touches once the open animation is done";
        EXPECT_EQ(alert->headerObject->activeSelf(), c.header) << c.what;
        EXPECT_EQ(Shown(alert->okButton), c.cancel) << c.what;
        EXPECT_EQ(Shown(alert->cancelButton), c.cancel) << c.what;
        EXPECT_EQ(Shown(alert->okButtonWithoutCancel), !c.cancel) << c.what;
        EXPECT_EQ(alert->blocker->activeSelf(), c.blocker) << c.what;
        EXPECT_EQ(Caption(alert->okTextLabel), c.ok) << c.what;
        EXPECT_EQ(Caption(alert->cancelTextLabel), c.no) << c.what;
        (c.cancel ? alert->cancelButton : alert->okButtonWithoutCancel)->Press();
        Seconds(0.3f);
        EXPECT_FALSE(alert->IsShowing()) << c.what;
        EXPECT_FALSE(alert->blocker->activeSelf()) << c.what;
    }
}

TEST_F(AlertPanelTest, AnswersComeOncePerPressWithoutTouchingTheTimeScale) {
    Time::SetTimeScale(0.5f);
    AlertPanel::Show("Title", "Text", Record("q"), true);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "it does not pause the game";
    alert->okButton->Press();
    // Checked with no time passed: the answer comes on the press, not at the end of the close
    // animation.
    EXPECT_EQ(answers, (std::vector<std::string>{"q yes"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Lets the first question finish closing before the next one opens.
    Seconds(0.3f);

    AlertPanel::Show("Text", Record("r"), false);
    Seconds(0.3f);
    alert->okButtonWithoutCancel->Press();
    EXPECT_EQ(answers.back(), "r yes");
}

// The second call comes before any frame has run. The first question's callback is dropped without
// an answer, so the list holds "second no" and nothing for "first".
TEST_F(AlertPanelTest, ANewQuestionReplacesOneNotYetAnswered) {
    AlertPanel::Show("first", Record("first"), true);
    AlertPanel::Show("Header", "second", Record("second"), true);
    Seconds(0.3f);
    alert->cancelButton->Press();
    EXPECT_EQ(answers, (std::vector<std::string>{"second no"}));
    EXPECT_EQ(alert->textLabel->text(), "second");
}

TEST_F(AlertPanelTest, AnAnswerThatAsksAgainLeavesTheNewQuestionUp) {
    // The new question opens inside the first one's answer, while the press is still being
    // handled.
    AlertPanel::Show("first", [this](bool) { AlertPanel::Show("Next", "follow-up", Record("follow-up"), true); }, true);
    Seconds(0.3f);
    alert->okButton->Press();
    // Long enough for the first question's close to have finished, so a close that also hid the
    // follow-up would be seen below.
    Seconds(0.3f);
    EXPECT_TRUE(alert->IsShowing());
    alert->okButton->Press();
    EXPECT_EQ(answers, (std::vector<std::string>{"follow-up yes"}));
}

// A bare world has no alert, and the calls must neither crash nor answer. The callback stays
// uncalled, so a caller cannot count on getting a "no".
TEST(AlertPanelAbsent, CallsDoNothingWithoutAnAlert) {
    platform::World world;
    ASSERT_EQ(AlertPanel::instance(), nullptr);
    bool called = false;
    AlertPanel::Show("Title", "Text", [&called](bool) { called = true; }, true);
    AlertPanel::ShowWithShop("", "Text", [&called](bool) { called = true; }, false);
    EXPECT_FALSE(called);
}

}  // namespace
