/*
 * Checks how panels show, hide, animate and stack, mostly by comparing the order in which things
 * happen. ProbeAnimated writes its notifications to g_log, and the callbacks made by the fixture's
 * Note write to the same list, so one comparison covers both. Without animations a show or hide is
 * over when the call returns; with them it needs frames, which Seconds supplies by stepping the
 * world. The later tests push panels onto a plain stack, onto another panel and, for a popup, onto
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/panels/AnimatedPanel.h"
#include "platform/panels/CrossInAnimation.h"
#include "platform/panels/CrossOutAnimation.h"
#include "platform/panels/FadeInAnimation.h"
#include "platform/panels/FadeOutAnimation.h"
#include "platform/panels/PopupPanel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Shared by the probe components and the fixture's callbacks; SetUp empties it so nothing carries
// over from the test before.
std::vector<std::string> g_log;

// Notes every notification and, when told, throws from one of them.
class ProbeAnimated : public AnimatedPanel {
    TARMAQ_COMPONENT(ProbeAnimated)
public:
    void PanelWillShow() override { Note("willShow"); }
    void PanelDidShow() override { Note("didShow"); }
    void PanelWillHide() override { Note("willHide"); }
    // The suffix appears only if the object is still active at this point, so a plain "didHide" in
    // an expected log also proves that deactivation came first.
    void PanelDidHide() override { Note("didHide" + std::string(gameObject().activeSelf() ? " (active)" : "")); }

    std::string throwIn;  // the notification that throws

private:
    void Note(const std::string& what) {
        g_log.push_back(gameObject().name() + "." + what);
        // rfind from position 0 is a prefix test, so "didHide" also matches "didHide (active)". An
        // empty throwIn would match every notification, hence the second condition. The note is
        // logged before the throw.
        if (what.rfind(throwIn, 0) == 0 && !throwIn.empty()) throw std::runtime_error("boom");
    }
};

constexpr float kFrame = 1.f / 60.f;

class AnimatedPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_log.clear();
    }
    // Time scale is global, so it is put back even when a failed assertion leaves a test while
    // time is stopped.
    void TearDown() override { Time::SetTimeScale(1.f); }

    ProbeAnimated* Make(const std::string& name, float alpha, bool active) {
        GameObject* go = CreateUIObject(name);
        auto* p = go->AddComponent<ProbeAnimated>();
        p->SetAlpha(alpha);
        go->SetActive(active);
        return p;
    }
    // Fade animations of `seconds` on the panel's own object.
    static void Fades(AnimatedPanel* p, float seconds) {
        auto* in = p->gameObject().AddComponent<FadeInAnimation>();
        in->to = 1.f;
        in->duration = seconds;
        auto* out = p->gameObject().AddComponent<FadeOutAnimation>();
        out->to = 0.f;
        out->duration = seconds;
        p->showAnimation = in;
        p->hideAnimation = out;
    }
    Panel::Callback Note(const std::string& what) {
        // The text is captured by value because an animated panel calls this frames later, when
        // the argument is gone.
        return [what] { g_log.push_back(what); };
    }
    // Taking the log also empties it, so each check sees only what happened since the last one.
    static std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }
    // Adding 0.5 rounds to the nearest frame: 0.1 s is 6 frames even if the division gives 5.9999.
    void Seconds(float s) { world_.Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    World world_;
    LogCapture capture_;
};

using Lines = std::vector<std::string>;

TEST_F(AnimatedPanelTest, WithoutAnimationsShowAndHideFinishInOneCallInOrder) {
    ProbeAnimated* p = Make("P", 0.f, false);
    p->Show(Note("start"), Note("finish"));
    EXPECT_EQ(TakeLog(), (Lines{"P.willShow", "start", "P.didShow", "finish"}));
    EXPECT_TRUE(p->IsShowing());
    EXPECT_TRUE(p->blocksRaycasts());

    p->Hide(Note("start"), Note("finish"));
    EXPECT_EQ(TakeLog(), (Lines{"P.willHide", "start", "P.didHide", "finish"}))
        << "the object is already inactive when the hide is told it is done";
    EXPECT_FALSE(p->gameObject().activeSelf());
    // Alpha reaches 0 even though no hide animation was there to lower it.
    EXPECT_FLOAT_EQ(p->alpha(), 0.f);
    EXPECT_FALSE(p->blocksRaycasts());
}

TEST_F(AnimatedPanelTest, ShowAndHideRunOnlyWhenThereIsSomethingToChange) {
    struct Case {
        const char* what;
        float alpha;
        bool active;
        bool show;
        bool runs;
    };
    // A show is skipped only when the panel is both active and at alpha 1. A hide looks at alpha
    // alone: at 0 it is skipped though the object is active, and at 1 it runs though the object is
    // inactive.
    for (const Case& c : {
             Case{"show, fully shown", 1.f, true, true, false},
             Case{"show, alpha 1 but inactive", 1.f, false, true, true},
             Case{"show, half faded", 0.5f, true, true, true},
             Case{"hide, alpha 0 but active", 0.f, true, false, false},
             Case{"hide, alpha 0.01", 0.01f, true, false, true},
             Case{"hide, alpha 1 inactive", 1.f, false, false, true},
         }) {
        ProbeAnimated* p = Make("P", c.alpha, c.active);
        int calls = 0;
        auto count = [&calls] { ++calls; };
        if (c.show) p->Show(count, count);
        else p->Hide(count, count);
        // Start and finish share one counter, so a run gives 2. A skipped call gives 0: its finish
        // callback is not called either, and callers must not wait for it.
        EXPECT_EQ(calls, c.runs ? 2 : 0) << c.what;
        EXPECT_EQ(TakeLog().empty(), !c.runs) << c.what;
    }
}

TEST_F(AnimatedPanelTest, AFailingNotificationIsLoggedAndTheShowOrHideStillFinishes) {
    struct Case {
        const char* throwIn;
        bool show;
        const char* logged;  // the start of the one error line
    };
    for (const Case& c : {Case{"willShow", true, "PanelWillShow Failed boom\n "},
                          Case{"didShow", true, "PanelDidShow Failed P"},
                          Case{"willHide", false, "PanelWillHide Failed P"},
                          Case{"didHide", false, "PanelDidHide Failed P"}}) {
        // Each panel starts in the opposite state, since a show or hide with nothing to change
        // would be skipped and never reach the throwing notification.
        ProbeAnimated* p = Make("P", c.show ? 0.f : 1.f, !c.show);
        p->throwIn = c.throwIn;
        capture_.Clear();
        int finished = 0;
        if (c.show) p->Show({}, [&finished] { ++finished; });
        else p->Hide({}, [&finished] { ++finished; });
        // The exception must not escape or cut the sequence short: the finish callback still runs
        // once and the panel ends in the state asked for.
        EXPECT_EQ(finished, 1) << c.throwIn;
        EXPECT_EQ(p->IsShowing(), c.show) << c.throwIn;
        ASSERT_EQ(capture_.CountErrors(), 1) << c.throwIn;
        const std::string& line = capture_.Lines().back().text;
        // Only the start of the line is compared. For willShow that includes the exception's text,
        // for the others the panel's name.
        EXPECT_EQ(line.rfind(c.logged, 0), 0u) << line;
        TakeLog();
    }
}

TEST_F(AnimatedPanelTest, AnAnimatedOpenTakesNoTouchesUntilDoneAndOnlyTheLastCallbacksRun) {
    ProbeAnimated* p = Make("P", 0.f, false);
    Fades(p, 0.3f);
    p->Show(Note("first start"), Note("first finish"));
    EXPECT_EQ(TakeLog(), (Lines{"P.willShow"})) << "the animation starts on the next frame";
    // The panel is not fully shown yet, so this call is not skipped; its callbacks take the place
    // of the first pair.
    p->Show(Note("second start"), Note("second finish"));  // again, before the first has finished
    // 0.1 s into a 0.3 s fade alpha must lie strictly between 0 and 1, and the panel must not take
    // touches yet. The 0.4 s that follow are more than enough to finish.
    Seconds(0.1f);
    EXPECT_FALSE(p->blocksRaycasts());
    EXPECT_GT(p->alpha(), 0.f);
    EXPECT_LT(p->alpha(), 1.f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);
    EXPECT_TRUE(p->blocksRaycasts());
    const Lines log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "first finish"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second finish"), 1)
        << "both animations still finish, but a callback runs once";
}

TEST_F(AnimatedPanelTest, AnimationsStandStillWhilePausedUnlessSetToRealTime) {
    for (bool realTime : {false, true}) {
        ProbeAnimated* p = Make(realTime ? "Real" : "Game", 0.f, false);
        Fades(p, 0.2f);
        p->showAnimation->unscaledTime = realTime;
        // Stopped before Show, so a fade on game time gets no time at all, while one on real time
        // has 0.5 s for its 0.2 s.
        Time::SetTimeScale(0.f);
        p->Show();
        Seconds(0.5f);
        EXPECT_EQ(p->alpha() == 1.f, realTime) << (realTime ? "real time" : "game time");
        Time::SetTimeScale(1.f);
    }
}

TEST_F(AnimatedPanelTest, CrossInSlidesAndFadesInCrossOutOnlyMoves) {
    GameObject* go = CreateUIObject("P");
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchoredPosition({0.f, 500.f});
    auto* p = go->AddComponent<ProbeAnimated>();
    // The object is active, so at alpha 1 the Show below would count as already done and be
    // skipped.
    p->SetAlpha(0.f);
    auto* in = go->AddComponent<CrossInAnimation>();
    in->to = 45.f;
    in->duration = 0.2f;
    auto* out = go->AddComponent<CrossOutAnimation>();
    out->to = 3000.f;
    out->duration = 0.2f;
    p->showAnimation = in;
    p->hideAnimation = out;

    p->Show();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 45.f);
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);

    int finished = 0;
    p->Hide({}, [&finished] { ++finished; });
    // Half way through the 0.2 s move, so a fade would be visible in alpha by now.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(p->alpha(), 1.f) << "the cross-out does not fade";
    Seconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(AnimatedPanelTest, PushShowsTheNewPanelWhenTheOldOneStartsClosing) {
    auto* stack = GameObject::Create("Gui")->AddComponent<PanelStack>();
    ProbeAnimated* home = Make("Home", 0.f, false);
    ProbeAnimated* shop = Make("Shop", 0.f, false);
    // Only home has fades; shop has none, so it is fully shown as soon as its own show begins.
    Fades(home, 0.5f);
    stack->Push(home);
    Seconds(0.6f);
    TakeLog();

    stack->Push(shop);
    EXPECT_FALSE(shop->gameObject().activeSelf()) << "the old panel's close has not started yet";
    // Two frames are enough for home's close to start and bring up shop, yet far short of its 0.5
    // s fade, so both panels are showing at once.
    Seconds(2 * kFrame);
    EXPECT_TRUE(shop->IsShowing());
    EXPECT_TRUE(home->IsShowing()) << "still fading out";
    EXPECT_EQ(stack->Current(), shop);
    Seconds(0.6f);
    EXPECT_FALSE(home->IsShowing());
}

TEST_F(AnimatedPanelTest, APanelHostsAStackOfItsOwn) {
    auto* root = GameObject::Create("Gui")->AddComponent<PanelStack>();
    ProbeAnimated* menu = Make("Menu", 0.f, false);
    ProbeAnimated* page1 = Make("Page1", 0.f, false);
    ProbeAnimated* page2 = Make("Page2", 0.f, false);
    // A panel can be pushed like any other and also take pushes itself. Pages pushed on menu count
    // in menu's stack, so root still holds one panel, and parentStack names the stack a panel was
    // pushed on.
    root->Push(menu);
    menu->Push(page1);
    menu->Push(page2);
    EXPECT_EQ(root->Current(), menu);
    EXPECT_EQ(root->Count(), 1u);
    EXPECT_EQ(menu->Current(), page2);
    EXPECT_EQ(page2->parentStack(), menu);
    EXPECT_EQ(menu->parentStack(), root);
    EXPECT_FALSE(page1->IsShowing());

    menu->Pop();
    EXPECT_TRUE(page1->IsShowing()) << "popping the sub-panel brings the one below it back";
    EXPECT_TRUE(menu->IsShowing()) << "and leaves the host alone";
}

TEST_F(AnimatedPanelTest, APopupIsItsOwnStack) {
    GameObject* go = CreateUIObject("Popup");
    auto* popup = go->AddComponent<PopupPanel>();
    EXPECT_FLOAT_EQ(popup->alpha(), 0.f);
    EXPECT_FALSE(popup->blocksRaycasts());

    // The popup pushes itself onto its own stack, which makes it both parentStack and Current.
    // HidePopup takes it off again and leaves the stack empty. No animations are set, so both are
    // finished when the call returns.
    popup->ShowPopup();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(popup->blocksRaycasts());
    EXPECT_EQ(popup->parentStack(), popup);
    EXPECT_EQ(popup->Current(), popup);

    popup->HidePopup();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->blocksRaycasts());
    EXPECT_EQ(popup->Count(), 0u);
}

}  // namespace
}  // namespace platform

// Placed outside the namespaces; the class is in an unnamed namespace inside platform, whose
// members can still be named through platform:: within this file.
TARMAQ_REGISTER_COMPONENT(platform::ProbeAnimated);
