/*
 * Sends taps, drags and wheel turns at points on the canvas and checks which control answers.
 * Routing stacks two buttons on canvases of different order and counts the clicks on each, which
 * shows where the pointer ended up; Scrolling puts a list of buttons in a window and follows the
 * content's offset. Pointer input has to arrive inside a frame, at the input step, and two of the
 * tests pin down that rule. Clicks add up over a test, so the expected counts are running totals
 * unless a test resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UITestScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace platform {
namespace {

using test::UITest;

// Holds while a finger is on it, like a throttle pedal.
class HoldPad : public Behaviour, public PointerHandler {
    TARMAQ_COMPONENT(HoldPad)
public:
    // Asks for press events only, the two handled below.
    uint32_t HandledEvents() const override { return kPress; }
    void OnPointerDown(const PointerEvent& e) override { fingers.push_back(e.pointerId); }
    // Removes one finger by its id, so that others on the same pad stay held.
    void OnPointerUp(const PointerEvent& e) override { std::erase(fingers, e.pointerId); }
    std::vector<int64_t> fingers;
};

// Both buttons have the same place and size, so a tap at the centre could go to either and the two
// counters tell which canvas won. The buttons are given the addresses of the counters, which
// therefore live in the fixture.
class Routing : public UITest {
protected:
    // Two canvases with a button each over the same spot at the centre.
    void SetUp() override {
        UITest::SetUp();
        low_ = MakeCanvas("Low", 0);
        high_ = MakeCanvas("High", 1);
        lowButton_ = MakeButton(low_, "LowButton", {}, {200, 100}, &lowClicks_);
        highButton_ = MakeButton(high_, "HighButton", {}, {200, 100}, &highClicks_);
        // Present in every test, though only one changes its flags; as created, it lets taps
        // through to HighButton.
        highGroup_ = high_->AddComponent<CanvasGroup>();
    }
    void TapCentre() { Tap(1, At({0, 0})); }

    GameObject *low_ = nullptr, *high_ = nullptr;
    Button *lowButton_ = nullptr, *highButton_ = nullptr;
    CanvasGroup* highGroup_ = nullptr;
    int lowClicks_ = 0, highClicks_ = 0;
};

TEST_F(Routing, TheHigherCanvasTakesThePointerAndOrderCanChangeAtRunTime) {
    TapCentre();
    EXPECT_EQ(highClicks_, 1);
    EXPECT_EQ(lowClicks_, 0);
    // 2 beats High's 1, and the next tap must already follow the new order.
    low_->GetComponent<Canvas>()->SetSortingOrder(2);
    TapCentre();
    EXPECT_EQ(lowClicks_, 1);
    EXPECT_EQ(highClicks_, 1);
    // Outside both buttons nothing is hit at all.
    Tap(1, At({300, 0}));
    EXPECT_FALSE(UISystem::IsPointOverUI(At({300, 0})));
    EXPECT_EQ(lowClicks_ + highClicks_, 2);
}

TEST_F(Routing, ANestedCanvasTakesItsOwnOrderOnlyWhenItOverridesSorting) {
    // A money panel drawn inside the low canvas, meant to rise above the high one.
    int moneyClicks = 0;
    Button* money = MakeButton(low_, "Money", {}, {100, 50}, &moneyClicks);
    auto* nested = money->gameObject().AddComponent<Canvas>();
    // Order 2 would beat High's 1, but it has no effect yet: until sorting is overridden, the
    // panel counts as part of Low, at 0.
    nested->SetSortingOrder(2);
    TapCentre();
    EXPECT_EQ(highClicks_, 1) << "without overrideSorting it stays inside its parent's order";
    nested->SetOverrideSorting(true);
    TapCentre();
    EXPECT_EQ(moneyClicks, 1);
    // Still overriding, but now with 0 against High's 1, so High is on top again.
    nested->SetSortingOrder(0);
    TapCentre();
    EXPECT_EQ(highClicks_, 2);
    EXPECT_EQ(moneyClicks, 1);
}

// Each case sets both flags and clears both counters, so no case depends on the one before it. The
// centre counts as over the UI in all four, since either High or Low is hit there.
TEST_F(Routing, GroupFlagsDecideWhetherTheTopCanvasStopsOrPassesThePointer) {
    struct Case {
        bool interactable, blocksRaycasts;
        int highClicks, lowClicks;
    };
    // Not interactable: still stops the tap, nobody responds. Not blocking:
    // seen through, the canvas below gets it.
    const Case cases[] = {{true, true, 1, 0}, {false, true, 0, 0}, {true, false, 0, 1}, {false, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << " blocks " << c.blocksRaycasts);
        highGroup_->SetInteractable(c.interactable);
        highGroup_->SetBlocksRaycasts(c.blocksRaycasts);
        highClicks_ = lowClicks_ = 0;
        TapCentre();
        EXPECT_EQ(highClicks_, c.highClicks);
        EXPECT_EQ(lowClicks_, c.lowClicks);
        EXPECT_EQ(UISystem::IsPointOverUI(At({0, 0})), true);
    }
}

TEST_F(Routing, ABlockerStopsEverythingBelowUntilItIsNoRaycastTarget) {
    GameObject* top = MakeCanvas("Modal", 5);
    Image* blocker = CreateUIObject("Blocker", top)->AddComponent<Image>();
    // Fills the whole canvas, which is why a point far from both buttons is over the UI as well.
    blocker->rectTransform().Stretch();
    blocker->SetColor({0, 0, 0, 0});  // clear, yet it catches the tap
    TapCentre();
    EXPECT_EQ(highClicks_ + lowClicks_, 0);
    EXPECT_TRUE(UISystem::IsPointOverUI(At({900, 500})));
    blocker->SetRaycastTarget(false);
    TapCentre();
    EXPECT_EQ(highClicks_, 1);
    // Made a target again before it is disabled, so that the last check depends on the disabling
    // alone.
    blocker->SetRaycastTarget(true);
    blocker->SetEnabled(false);
    TapCentre();
    EXPECT_EQ(highClicks_, 2) << "a disabled image blocks nothing";
}

TEST_F(Routing, LaterSiblingsAndChildrenAreOnTopAndALabelPressesItsButton) {
    int backClicks = 0, frontClicks = 0;
    // Both span 200 to 400 across, clear of HighButton, which ends at 100. They share one canvas,
    // so only sibling order decides between them.
    Button* back = MakeButton(high_, "Back", {300, 0}, {200, 100}, &backClicks);
    Button* front = MakeButton(high_, "Front", {300, 0}, {200, 100}, &frontClicks);
    Tap(1, At({300, 0}));
    EXPECT_EQ(frontClicks, 1);
    back->transform().SetAsLastSibling();
    Tap(1, At({300, 0}));
    EXPECT_EQ(backClicks, 1);

    // The caption covers part of the button and is the raycast hit there.
    Label* caption = MakeRect(&highButton_->gameObject(), "Caption", {0.5f, 0.5f}, {}, {150, 40})
                         ->gameObject()
                         .AddComponent<Label>();
    caption->SetText("GO");
    // The hit is the caption itself, which handles no clicks; the tap below still counts for
    // HighButton, so the press is passed up to the parent.
    EXPECT_EQ(UISystem::RaycastAt(At({0, 0})), caption);
    TapCentre();
    EXPECT_EQ(highClicks_, 1);
    (void)front;
}

// Pointer 1 is pressed, moved to x = 500, well outside the button's 100 half width, and released
// there or back inside. Only where it is let go matters, not the way it took.
TEST_F(Routing, AClickNeedsTheReleaseOverTheSameButtonAndAnInteractableOne) {
    PointerDown(1, At({0, 0}));
    EXPECT_TRUE(highButton_->isPressed());
    PointerMove(1, At({500, 0}));
    PointerUp(1, At({500, 0}));
    EXPECT_EQ(highClicks_, 0);
    EXPECT_FALSE(highButton_->isPressed());

    // Wandering off and back before letting go still clicks.
    PointerDown(1, At({0, 0}));
    PointerMove(1, At({500, 0}));
    PointerMove(1, At({10, 0}));
    PointerUp(1, At({10, 0}));
    EXPECT_EQ(highClicks_, 1);

    // The disabled button swallows the tap: neither its own counter nor that of the button below
    // goes up.
    highButton_->SetInteractable(false);
    TapCentre();
    EXPECT_EQ(highClicks_, 1);
    EXPECT_EQ(lowClicks_, 0) << "a disabled button still covers the one below";
    highButton_->Press();
    EXPECT_EQ(highClicks_, 1) << "nor does it click from code";
}

// Marks the rest of the input step and Update, to place a click in its frame.
class StepMark : public System {
public:
    // Keeps a reference, so the journal must outlive the mark.
    explicit StepMark(std::vector<std::string>& journal) : journal_(journal) {}
    void OnInput() override { journal_.push_back("input step"); }

private:
    std::vector<std::string>& journal_;
};
class UpdateMark : public Behaviour {
public:
    // Must be set before the first Update, which uses it unchecked.
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back("update"); }
};

TEST_F(Routing, AClickRunsInsideTheFrameAtItsInputStep) {
    std::vector<std::string> journal;
    StepMark mark(journal);
    world_.AddSystem(&mark);
    GameObject::Create("Mark")->AddComponent<UpdateMark>()->journal = &journal;
    // Gets the first frame over with; the journal is then cleared, so that it holds the tap's
    // frame alone.
    world_.Step(1);
    long clickFrame = -1;
    const Connection clicked = highButton_->onClick.Connect([&] {
        journal.push_back(World::Current().inFrame() ? "click" : "click outside a frame");
        clickFrame = Time::frameCount();
    });
    journal.clear();
    TapCentre();
    // The UI and Input come before the other systems at the input step.
    EXPECT_EQ(journal, (std::vector<std::string>{"click", "input step", "update"}));
    EXPECT_EQ(clickFrame, Time::frameCount());
    // The world holds a plain pointer to this local, so it has to be taken out before the test
    // returns.
    world_.RemoveSystem(&mark);
}

TEST_F(Routing, ATapQueuedWhileRoutingWaitsForTheNextFrame) {
    bool again = true;
    const Connection clicked = highButton_->onClick.Connect([&] {
        // Only the first click queues another tap. Without this, each click would queue the next
        // and the clicks would never end.
        if (!std::exchange(again, false)) return;
        Input::Get().QueuePointer(2, PointerPhase::Down, At({0, 0}));
        Input::Get().QueuePointer(2, PointerPhase::Up, At({0, 0}));
    });
    // The new tap uses another pointer id and is queued while the first is being routed. The count
    // stays at 1 until the next step, so the queue is not drained again within the same frame.
    TapCentre();
    EXPECT_EQ(highClicks_, 1);
    world_.Step(1);
    EXPECT_EQ(highClicks_, 2);
}

TEST_F(Routing, APointerRoutedOutsideAFrameIsAnErrorAndIsDropped) {
    LogCapture log;
    UISystem::PointerDown(1, At({0, 0}));
    UISystem::PointerUp(1, At({0, 0}));
    EXPECT_FALSE(highButton_->isPressed());
    EXPECT_EQ(highClicks_, 0);
    EXPECT_TRUE(log.HasError("UI pointer down outside a frame: dropped (queue it through Input)"));
    // One error for the press and one for the release: each call is reported by itself.
    EXPECT_EQ(log.CountErrors(), 2);
}

// Throttle, brake and slider lie apart, and each is held by a finger of its own, so a mix-up
// between pointer ids would show up at the wrong control.
TEST_F(Routing, SeveralFingersHoldDifferentControlsAtOnce) {
    GameObject* controls = MakeCanvas("Controls", 3);
    auto* throttle = MakeImage(controls, "Throttle", {700, -300}, {200, 200})->gameObject().AddComponent<HoldPad>();
    auto* brake = MakeImage(controls, "Brake", {450, -300}, {200, 200})->gameObject().AddComponent<HoldPad>();
    Slider* steer = MakeImage(controls, "Steer", {-600, -300}, {400, 100})->gameObject().AddComponent<Slider>();
    steer->SetRange(-1.f, 1.f);

    PointerDown(10, At({700, -300}));
    PointerDown(11, At({-600, -300}));
    // The slider spans -800 to -400, so -500 is 300 of its 400 units along: 0.75, which is 0.5 in
    // the range -1 to 1.
    PointerMove(11, At({-500, -300}));  // three quarters along the slider
    PointerDown(12, At({450, -300}));
    EXPECT_EQ(throttle->fingers, std::vector<int64_t>{10});
    EXPECT_EQ(brake->fingers, std::vector<int64_t>{12});
    EXPECT_NEAR(steer->value(), 0.5f, 1e-4f);
    EXPECT_EQ(UISystem::pointersDown(), 3);
    EXPECT_EQ(UISystem::PressTarget(10), throttle);

    PointerUp(12, At({450, -300}));
    EXPECT_TRUE(brake->fingers.empty());
    EXPECT_EQ(throttle->fingers, std::vector<int64_t>{10}) << "letting go of one leaves the others held";
    PointerMove(11, At({-900, -300}));
    EXPECT_FLOAT_EQ(steer->value(), -1.f) << "dragged past the end it stays at the end";
    // Run within a frame, as a direct press or release outside one is dropped. The pad has no
    // handler for a cancel, so the finger must be taken off through OnPointerUp.
    DuringFrame([] { UISystem::PointerCancel(10); });  // a gesture taken over
    EXPECT_TRUE(throttle->fingers.empty());
    EXPECT_FALSE(UISystem::IsPointerOverUI(10));
    EXPECT_FALSE(UISystem::IsPointerOverUI(11)) << "dragged off the slider, over nothing";
    // The drag is still alive after leaving the slider: a quarter of the way along gives -0.5.
    PointerMove(11, At({-700, -300}));
    EXPECT_TRUE(UISystem::IsPointerOverUI(11));
    EXPECT_NEAR(steer->value(), -0.5f, 1e-4f);
}

class Scrolling : public UITest {
protected:
    // A 300-unit-tall window over a list of ten 100-unit rows (1000 units).
    void SetUp() override {
        UITest::SetUp();
        GameObject* canvas = MakeCanvas("Garage", 0);
        Image* frame = MakeImage(canvas, "Cards", {}, {400, 300});
        scroll_ = frame->gameObject().AddComponent<ScrollRect>();
        // Anchor and pivot both sit at the top edge, so the offset is 0 at the top of the list and
        // grows as the content moves up, as far as 1000 - 300 = 700. The height starts at 0 and is
        // left to the ListLayout.
        content_ = MakeRect(&frame->gameObject(), "Content", {0.5f, 1.f}, {}, {400, 0});
        content_->SetPivot({0.5f, 1.f});
        content_->gameObject().AddComponent<ListLayout>()->SetStretchChildren(true);
        for (int i = 0; i < 10; ++i) rows_.push_back(MakeButton(&content_->gameObject(), "Row", {}, {0, 100}, &clicks_));
        scroll_->SetContent(content_);
        // One frame and a layout pass, so that rows and content have their real sizes before a
        // test points at them.
        world_.Step(1);
        UISystem::UpdateLayout();
    }
    float ContentY() const { return content_->anchoredPosition().y; }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    std::vector<Button*> rows_;
    int clicks_ = 0;
};

TEST_F(Scrolling, DraggingMovesTheListInsteadOfClickingARowAndStopsAtTheEnds) {
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.f) << "starts at the top";
    // The window's top is at 150 and rows are 100 high, so y = 100 is the middle of row 0.
    PointerDown(1, At({0, 100}));
    PointerMove(1, At({0, 130}));
    PointerMove(1, At({0, 250}));
    // The full way from the press at 100 to 250, including the part covered before the drag took
    // over.
    EXPECT_NEAR(ContentY(), 150.f, 1e-3f);
    EXPECT_FALSE(rows_[0]->isPressed()) << "the drag took the pointer from the row";
    PointerMove(1, At({0, 2000}));
    EXPECT_NEAR(ContentY(), 700.f, 1e-3f) << "the last row rests on the bottom edge";
    PointerUp(1, At({0, 2000}));
    EXPECT_EQ(clicks_, 0);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0.f);

    // 1 is the top and 0 the bottom, the reverse of the way the offset grows.
    scroll_->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(ContentY(), 0.f, 1e-3f);
    Tap(1, At({0, 100}));
    EXPECT_EQ(clicks_, 1) << "a tap without a drag still clicks";
}

TEST_F(Scrolling, TheWheelScrollsAndRowsOutsideTheWindowCannotBeHit) {
    // Two notches move the list 80 units, so 40 each. The ten notches back would be 400, but the
    // list stops at the top.
    Scroll(At({0, 0}), {0.f, -2.f});  // towards the user: further down the list
    EXPECT_NEAR(ContentY(), 80.f, 1e-3f);
    Scroll(At({0, 0}), {0.f, 10.f});
    EXPECT_NEAR(ContentY(), 0.f, 1e-3f);

    // Row 4 hangs below the window: its place on screen hits nothing.
    const Vec2 row4 = rows_[4]->GetComponent<RectTransform>()->screenRect().center();
    ASSERT_LT(row4.y, At({0, -150}).y);
    EXPECT_EQ(UISystem::RaycastAt(row4), nullptr);
    Tap(1, row4);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(Scrolling, AFlingGlidesOnAndSlowsDown) {
    PointerDown(1, At({0, -100}));
    // Six moves of 40 units end at y = 140, where the finger is lifted. That is 240 of the 700
    // units the list can travel, which leaves it room to glide.
    for (int i = 1; i <= 6; ++i) {
        PointerMove(1, At({0, -100.f + 40.f * i}));
    }
    PointerUp(1, At({0, 140}));
    const float released = ContentY();
    const float v0 = scroll_->velocity().y;
    ASSERT_GT(v0, 0.f);
    world_.Step(10);
    EXPECT_GT(ContentY(), released);
    EXPECT_LT(scroll_->velocity().y, v0);
    // Long enough for the glide to reach the bottom, where the speed must be exactly 0 and not
    // merely small.
    world_.Step(600);
    EXPECT_NEAR(ContentY(), 700.f, 1e-3f);
    EXPECT_EQ(scroll_->velocity().y, 0.f);
}

}  // namespace
}  // namespace platform
