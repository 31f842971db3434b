/*
 * Checks how a stack of panels opens and closes its members, chiefly by the order in which their
 * hooks run. A probe panel writes each hook call to a shared log, and the tests take that log
 * after each step and compare it with the expected sequence. The probe can also hold back its hide
 * until told, standing in for a closing animation, which shows what the stack waits for before it
 * opens the next panel. The log outlives a single test, so the fixture clears it before each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/panels/Panel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

std::vector<std::string> g_log;

// Notes every hook; with `deferHide` its hide starts only when told (an
// animation that begins on a later frame).
class ProbePanel : public Panel {
    TARMAQ_COMPONENT(ProbePanel)
public:
    void PanelWillShow() override { g_log.push_back(Name() + ".willShow"); }
    void PanelDidShow() override { g_log.push_back(Name() + ".didShow"); }
    void PanelWillHide() override { g_log.push_back(Name() + ".willHide"); }
    void PanelDidHide() override { g_log.push_back(Name() + ".didHide"); }

    // Without deferHide this is the ordinary hide. With it, nothing happens yet: no hook or
    // callback runs until StartPendingHide, and a second deferred call replaces the first.
    void Hide(Callback onStart = {}, Callback onFinish = {}) override {
        if (!deferHide) return Panel::Hide(std::move(onStart), std::move(onFinish));
        // Keeps copies of both callbacks, since the caller's are gone by the time this runs. The
        // qualified call goes straight to the base class; a plain Hide would come back here and be
        // deferred again.
        pendingStart = [this, onStart, onFinish] { Panel::Hide(onStart, onFinish); };
    }
    // Needs a pending hide, as calling an empty std::function throws. The exchange empties the
    // member before the stored call runs, so a hide asked for during that call can be stored
    // without being wiped afterwards.
    void StartPendingHide() { std::exchange(pendingStart, {})(); }

    std::string Name() const { return gameObject().name(); }
    bool deferHide = false;
    std::function<void()> pendingStart;
};

class PanelStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        stack_ = GameObject::Create("Gui")->AddComponent<PanelStack>();
    }
    ProbePanel* Make(const std::string& name, bool shown = false) {
        GameObject* go = CreateUIObject(name);
        auto* p = go->AddComponent<ProbePanel>();
        // Alpha and the active flag are set together because a panel counts as showing only when
        // it is both visible and active.
        p->SetAlpha(shown ? 1.f : 0.f);
        go->SetActive(shown);
        return p;
    }
    // Returns the log and leaves it empty, so each check sees only what happened since the last
    // one.
    static std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }

    World world_;
    PanelStack* stack_ = nullptr;
};

TEST_F(PanelStackTest, PushHidesTheCurrentPanelAndPopBringsItBack) {
    ProbePanel* home = Make("Home");
    ProbePanel* shop = Make("Shop");
    stack_->Push(home);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Home.willShow", "Home.didShow"}));
    EXPECT_EQ(home->parentStack(), stack_);
    stack_->Push(shop);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Home.willHide", "Shop.willShow", "Shop.didShow", "Home.didHide"}))
        << "the new panel opens as the old one starts to close";
    EXPECT_EQ(stack_->Current(), shop);
    EXPECT_FALSE(home->IsShowing());
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(home->alpha(), 0.f);
    EXPECT_TRUE(shop->IsShowing());

    stack_->Pop();
    // The mirror of a push: the panel below starts to open once the top one begins to close, and
    // the closing one finishes last.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Shop.willHide", "Home.willShow", "Home.didShow", "Shop.didHide"}));
    EXPECT_EQ(stack_->Current(), home);
    EXPECT_TRUE(home->IsShowing());
    stack_->Pop();
    EXPECT_EQ(stack_->Current(), nullptr);
    stack_->Pop();  // empty: nothing happens
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Home.willHide", "Home.didHide"}));
}

TEST_F(PanelStackTest, PushOnTopKeepsTheOneBelowShownAndPopOfAPanelTakesEverythingAboveIt) {
    ProbePanel* a = Make("A");
    ProbePanel* b = Make("B");
    ProbePanel* c = Make("C");
    stack_->Push(a);
    stack_->PushOnTop(b);
    stack_->PushOnTop(c);
    EXPECT_TRUE(a->IsShowing());
    EXPECT_TRUE(b->IsShowing());
    ASSERT_EQ(stack_->Count(), 3u);
    EXPECT_EQ(stack_->At(0), a);
    EXPECT_EQ(stack_->At(2), c);
    TakeLog();

    ProbePanel* stranger = Make("Stranger");
    stack_->Pop(stranger);
    EXPECT_EQ(stack_->Count(), 3u) << "a panel the stack does not hold pops nothing";

    stack_->Pop(b);
    // Panels close from the top down, C finishing before B starts. A was never hidden by
    // PushOnTop, so it gets no show hooks.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"C.willHide", "C.didHide", "B.willHide", "B.didHide"}));
    EXPECT_EQ(stack_->Current(), a);
    EXPECT_TRUE(a->IsShowing());
}

TEST_F(PanelStackTest, AnAnimatedCloseDelaysTheNextPanelUntilItStarts) {
    ProbePanel* home = Make("Home");
    ProbePanel* menu = Make("Menu");
    stack_->Push(home);
    // Set only after Home is up, so the next push is the first thing to meet the delayed hide.
    home->deferHide = true;
    TakeLog();
    stack_->Push(menu);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(stack_->Current(), home) << "not added before the close begins";
    // Starting the hide is what lets the waiting push go on: Menu is added and shown between
    // Home's willHide and didHide.
    home->StartPendingHide();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Home.willHide", "Menu.willShow", "Menu.didShow", "Home.didHide"}));
    EXPECT_EQ(stack_->Current(), menu);
    EXPECT_EQ(menu->parentStack(), stack_);
}

TEST_F(PanelStackTest, AHiddenCurrentPanelDoesNotHoldUpAPushAndDeadPanelsAreSkipped) {
    ProbePanel* home = Make("Home");
    ProbePanel* menu = Make("Menu");
    ProbePanel* shop = Make("Shop");
    stack_->Push(home);
    // Hiding an already hidden panel runs no callbacks, so a push that waited for this one to
    // start closing would never finish.
    home->Hide();  // closed behind the stack's back
    stack_->Push(menu);
    EXPECT_EQ(stack_->Current(), menu);
    EXPECT_TRUE(menu->IsShowing());

    stack_->PushOnTop(shop);
    // Destroyed without a pop, so the stack is not told; Current() has to pass over it and find
    // Menu.
    GameObject::DestroyImmediate(&shop->gameObject());
    EXPECT_EQ(stack_->Current(), menu);
    stack_->Push(home);  // already held lower down: it moves to the top
    // Home and Menu were held with the dead Shop above them. Moving Home up and leaving Shop out
    // gives Menu, Home.
    EXPECT_EQ(stack_->Count(), 2u);
    EXPECT_EQ(stack_->Current(), home);
    EXPECT_EQ(stack_->At(0), menu);
}

TEST_F(PanelStackTest, ShowAndHideDoNothingWhenAlreadyThereAndCallBackInOrder) {
    ProbePanel* p = Make("P", true);
    std::vector<std::string> calls;
    p->Show([&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); });
    // The panel is already shown, so even the callbacks are skipped; a caller cannot count on them
    // to run.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(TakeLog().empty());
    p->Hide([&] { calls.push_back("start"); }, [&] { calls.push_back("finish"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(p->IsShowing());
    p->Hide([&] { calls.push_back("again"); }, {});
    // Still the two entries from the first hide, so hiding again did not call back.
    EXPECT_EQ(calls.size(), 2u);

    p->SetAlpha(1.f);  // fully opaque but inactive: not shown yet
    EXPECT_FALSE(p->IsShowing());
    p->Show();
    EXPECT_TRUE(p->IsShowing());
}

}  // namespace
}  // namespace platform
