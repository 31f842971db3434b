/*
 * Checks how GameGui finds panels by name and keeps them on a stack. The tests fill its panels
 * list by hand, push through its button handlers or by name, and read back Current(), Count() and
 * lastPanel. Panels from Make() start hidden, so one that shows was shown by the stack.
 */
#include <gtest/gtest.h>

#include "game/ui/panels/GameGui.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/panels/AnimatedPanel.h"
#include "platform/ui/RectTransform.h"

using namespace game;
using platform::AnimatedPanel;
using platform::GameObject;

namespace {

class GameGuiTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Time::Reset(); }
    // Alpha 0 and an inactive object are the hidden state, set before the panel is handed to the
    // GUI.
    AnimatedPanel* Make(const std::string& name) {
        GameObject* go = platform::CreateUIObject(name);
        auto* p = go->AddComponent<AnimatedPanel>();
        p->SetAlpha(0.f);
        go->SetActive(false);
        return p;
    }
    GameGui* Gui() { return GameObject::Create("GameGui")->AddComponent<GameGui>(); }

    platform::World world_;
    platform::LogCapture log_;
};

TEST_F(GameGuiTest, PanelsAreFoundByTheirExactNameSkippingGapsAndDestroyedOnes) {
    GameGui* gui = Gui();
    AnimatedPanel* dead = Make("Home");
    AnimatedPanel* home = Make("Home");
    // The list holds an empty entry and, after the next line, a destroyed one ahead of the live
    // panel of the same name. The search has to step over both to reach it.
    gui->panels = {platform::Ref<platform::Panel>(), dead, home, Make("Shop")};
    // Destroyed at once and not at the end of a frame, so the lookup right below already meets a
    // dead entry.
    GameObject::DestroyImmediate(&dead->gameObject());
    EXPECT_EQ(gui->GetPanel("Home"), home);
    EXPECT_EQ(gui->GetPanel("home"), nullptr);
    EXPECT_EQ(gui->GetPanel(""), nullptr);
    EXPECT_EQ(gui->GetPanel("Garage"), nullptr);
}

TEST_F(GameGuiTest, PushByNameRemembersAndLogsTheLastPanel) {
    GameGui* gui = Gui();
    AnimatedPanel* home = Make("HomeMenu");
    AnimatedPanel* tasks = Make("DailyTaskMenu");
    gui->panels = {home, tasks};

    gui->OnHomeBttn();
    EXPECT_EQ(gui->Current(), home);
    // Nothing was on the stack before this push, so there is nothing to remember.
    EXPECT_FALSE(gui->lastPanel);
    EXPECT_FALSE(log_.Contains("LAST PANEL")) << "an empty stack has no last panel to name";

    gui->OnDailyTaskBttn();
    EXPECT_EQ(gui->Current(), tasks);
    EXPECT_EQ(gui->lastPanel.Get(), home);
    EXPECT_TRUE(log_.Has("LAST PANEL : HomeMenu"));
    // An ordinary push hides the panel that was shown before, unlike pushPanelOnTop below.
    EXPECT_FALSE(home->IsShowing());

    gui->pushPanelOnTop("HomeMenu");
    EXPECT_TRUE(tasks->IsShowing()) << "on top: the one below stays shown";
    gui->PopPanel("DailyTaskMenu");
    EXPECT_EQ(gui->Count(), 0u) << "the named panel goes with every panel above it";
}

TEST_F(GameGuiTest, TheDefaultPanelIsPushedOnTheFrameAfterItFirstRuns) {
    // The second round adds a newer GameGui while the first is still in the world, and Instance()
    // must move on to it. That round has no default panel, so its stack stays empty.
    for (bool withDefault : {true, false}) {
        GameGui* gui = Gui();
        AnimatedPanel* home = Make("HomeMenu");
        if (withDefault) gui->defaultPanel = home;
        world_.Step(1);
        // The first step is the GUI's first run and pushes nothing yet; the push comes in the
        // second.
        EXPECT_EQ(gui->Count(), 0u);
        world_.Step(1);
        EXPECT_EQ(gui->Current(), withDefault ? home : nullptr);
        EXPECT_EQ(GameGui::Instance(), gui) << "the newest one";
    }
}

}  // namespace
