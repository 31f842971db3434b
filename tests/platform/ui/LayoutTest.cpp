/*
 * Checks where rects end up on screen and how inherited state reaches them: anchors through the
 * canvas scaler, screen positions through parent scale, alpha and flags through nested groups, and
 * list stacking. Further tests run tweens over stepped time and search for a fitting font size.
 * Most expected numbers are worked out by hand from a 1920 x 1080 reference, and a canvas unit
 * becomes scale-factor pixels at other sizes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/UITween.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

using test::UITest;

// Compares in screen pixels, with a tolerance wide enough for the scale factor of the wide case,
// which is given to five decimals. The label tells which rect failed.
void ExpectRect(const UIRect& r, float x, float y, float w, float h, const char* what) {
    constexpr float kTol = 0.05f;
    EXPECT_NEAR(r.x, x, kTol) << what;
    EXPECT_NEAR(r.y, y, kTol) << what;
    EXPECT_NEAR(r.width, w, kTol) << what;
    EXPECT_NEAR(r.height, h, kTol) << what;
}

class Layout : public UITest {};

TEST_F(Layout, AnchorsAndPivotFollowTheScreenThroughTheScaler) {
    GameObject* canvas = MakeCanvas("HUD", 0);
    // Top-right corner button, 20 units in from both edges.
    RectTransform* corner = MakeRect(canvas, "Corner", {1.f, 1.f}, {-20.f, -20.f}, {200.f, 100.f});
    // A bar along the bottom, 10 units in at the sides, 80 units tall.
    RectTransform* bar = CreateUIObject("Bar", canvas)->GetComponent<RectTransform>();
    bar->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar->SetPivot({0.5f, 0.f});
    // With both anchors on the bottom edge, the two offsets are the bar's corners: its lower left
    // 10 units in, its upper right 10 units in and 80 up.
    bar->SetOffsetMin({10.f, 0.f});
    bar->SetOffsetMax({-10.f, 80.f});
    // Off the centre, turned a quarter and grown twice: its child grows with it.
    RectTransform* centre = MakeRect(canvas, "Centre", {0.5f, 0.5f}, {100.f, 50.f}, {40.f, 40.f});
    centre->transform().SetLocalScale({2.f, 2.f, 1.f});
    centre->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    RectTransform* child = MakeRect(&centre->gameObject(), "Child", {0.5f, 0.5f}, {10.f, 0.f}, {10.f, 10.f});

    struct Case {
        int w, h;
        float scale;  // 2^(mean of the log ratios)
    };
    // The third case changes the width only: the ratios are 2560 / 1920 = 1.3333 and 1, and the
    // mean of their logs gives the square root of 1.3333, or 1.1547.
    for (const Case c : {Case{1920, 1080, 1.f}, Case{960, 540, 0.5f}, Case{2560, 1080, 1.15470f}}) {
        Screen::Set(c.w, c.h);
        const float s = c.scale, W = float(c.w), H = float(c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s, 1e-4f);
        // The pivot is the top-right corner, so the left edge lies 20 + 200 = 220 units in from
        // the right and the bottom 20 + 100 = 120 down from the top.
        ExpectRect(corner->screenRect(), W - 220.f * s, H - 120.f * s, 200.f * s, 100.f * s, "corner");
        ExpectRect(bar->screenRect(), 10.f * s, 0.f, W - 20.f * s, 80.f * s, "bar");
        // 40 units doubled is 80, and a quarter turn leaves a square's bounds unchanged. Half of
        // 80 off the pivot at (100, 50) gives the lower corner (60, 10).
        ExpectRect(centre->screenRect(), W / 2 + 60.f * s, H / 2 + 10.f * s, 80.f * s, 80.f * s, "centre");
        // Local +x of the turned parent points up the screen, twice as long.
        ExpectRect(child->screenRect(), W / 2 + 90.f * s, H / 2 + 60.f * s, 20.f * s, 20.f * s, "child");
        EXPECT_NEAR(corner->rect().width, 200.f, 1e-3f) << "local sizes stay in canvas units";
    }
}

TEST_F(Layout, ScreenPositionMovesThePivotThroughParentScale) {
    Screen::Set(960, 540);
    GameObject* canvas = MakeCanvas("HUD", 0);
    RectTransform* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 400.f});
    panel->transform().SetLocalScale({2.f, 2.f, 1.f});
    RectTransform* item = MakeRect(&panel->gameObject(), "Item", {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    // The screen centre is (480, 270) here, so the target is 100 pixels away on both axes.
    item->SetScreenPosition({580.f, 370.f});
    EXPECT_NEAR(item->screenPosition().x, 580.f, 1e-3f);
    EXPECT_NEAR(item->screenPosition().y, 370.f, 1e-3f);
    // 100 px right at 0.5 px a unit, inside a parent scaled 2: 100 units.
    EXPECT_NEAR(item->anchoredPosition().x, 100.f, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, 100.f, 1e-3f);
}

TEST_F(Layout, CanvasGroupAlphaMultipliesDownAndStopsAtAGroupThatIgnoresItsParents) {
    GameObject* canvas = MakeCanvas("HUD", 0);
    auto* outer = MakeRect(canvas, "Outer", {0.5f, 0.5f}, {}, {100, 100})->gameObject().AddComponent<CanvasGroup>();
    auto* inner = MakeRect(&outer->gameObject(), "Inner", {0.5f, 0.5f}, {}, {100, 100})
                      ->gameObject()
                      .AddComponent<CanvasGroup>();
    Image* leaf = MakeImage(&inner->gameObject(), "Leaf", {}, {10, 10});
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.4f);
    // 0.5 * 0.4 = 0.2: each group on the way up multiplies in.
    EXPECT_FLOAT_EQ(leaf->inheritedAlpha(), 0.2f);

    leaf->SetColor({1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(leaf->DrawColor(leaf->inheritedAlpha()).w, 0.1f) << "its own alpha multiplies in too";

    outer->SetInteractable(false);
    outer->SetBlocksRaycasts(false);
    CanvasGroup::State s = CanvasGroup::Resolve(leaf->gameObject());
    EXPECT_FALSE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);

    // Resolving now stops at the inner group, so the outer one's alpha and both of its cleared
    // flags no longer reach the leaf.
    inner->SetIgnoreParentGroups(true);
    s = CanvasGroup::Resolve(leaf->gameObject());
    EXPECT_FLOAT_EQ(s.alpha, 0.4f);
    EXPECT_TRUE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);

    inner->SetIgnoreParentGroups(false);
    // Only the outer 0.5 is left, now that the inner group is skipped and passes its parents
    // through again.
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(leaf->inheritedAlpha(), 0.5f) << "a disabled group counts for nothing";
}

TEST_F(Layout, ListStacksActiveChildrenAndGrowsToHoldThem) {
    GameObject* canvas = MakeCanvas("HUD", 0);
    RectTransform* list = MakeRect(canvas, "List", {0.f, 1.f}, {0.f, 0.f}, {300.f, 0.f});
    auto* layout = list->gameObject().AddComponent<ListLayout>();
    layout->SetSpacing(10.f);
    layout->SetPadding({5.f, 5.f, 20.f, 30.f});
    layout->SetStretchChildren(true);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MakeRect(&list->gameObject(), "Item", {0.5f, 0.5f}, {}, {50.f, 100.f}));
    items[1]->gameObject().SetActive(false);
    // Rows and list height are brought up to date here, after the middle item was switched off, so
    // the reads below see the final stacking.
    UISystem::UpdateLayout();

    // 20 top + 100 + 10 + 100 + 30 bottom; the inactive one takes no room.
    EXPECT_NEAR(list->rect().height, 260.f, 1e-3f);
    const UIRect listBox = list->screenRect();
    const UIRect first = items[0]->screenRect(), third = items[2]->screenRect();
    // Screen y grows upwards, so the top edge is y + height and the top padding is subtracted from
    // it.
    EXPECT_NEAR(first.y + first.height, listBox.y + listBox.height - 20.f, 1e-3f);
    // One spacing below the first item, with no gap left for the inactive one between them.
    EXPECT_NEAR(third.y + third.height, first.y - 10.f, 1e-3f);
    EXPECT_NEAR(first.x, listBox.x + 5.f, 1e-3f);
    // 300 - 5 - 5 = 290, replacing the item's own width of 50.
    EXPECT_NEAR(first.width, 290.f, 1e-3f) << "stretched across inside the padding";
}

TEST_F(Layout, TweensSlideAndFadeAndStopWithTheirObject) {
    GameObject* canvas = MakeCanvas("HUD", 0);
    RectTransform* dialog = MakeRect(canvas, "Dialog", {0.5f, 0.f}, {0.f, 2000.f}, {600.f, 300.f});
    auto* group = dialog->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The time scale is shared state, so it is set back to 1 below before the scaled tweens are
    // expected to move.
    Time::SetTimeScale(0.f);  // paused under the dialog
    UITween::AnchorPosY(*dialog, 45.f, 0.2f).SetUnscaled().OnComplete([group] { group->SetInteractable(true); });
    UITween::Fade(*group, 0.f, 0.2f);  // on the scaled clock: held while paused
    // Six steps end partway through the slide and ten more carry it past its end, so both the
    // motion and the completion callback are seen.
    world_.Step(6);
    EXPECT_GT(dialog->anchoredPosition().y, 45.f);
    EXPECT_LT(dialog->anchoredPosition().y, 2000.f);
    world_.Step(10);
    EXPECT_FLOAT_EQ(dialog->anchoredPosition().y, 45.f);
    EXPECT_TRUE(group->interactable());
    // The fade has not moved at all, although the same steps finished the unscaled slide.
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    Time::SetTimeScale(1.f);

    UITween::ScreenPosY(*dialog, 100.f, 0.1f);
    world_.Step(10);
    EXPECT_NEAR(dialog->screenPosition().y, 100.f, 1e-3f);
    UITween::AnchorPosX(*dialog, 500.f, 1.f);
    world_.Step(2);
    // Destroyed two steps into a one-second tween, so the tween is certain to be unfinished when
    // its target goes.
    GameObject::DestroyImmediate(&dialog->gameObject());
    world_.Step(5);  // the tween of the gone rect stops quietly
    // Counts all running tweens, so it also covers the fade, whose group was on the destroyed
    // object.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(LabelFit, BestFitPicksTheLargestSizeThatFitsTheBox) {
    World world;
    GameObject* go = CreateUIObject("Caption");
    auto* label = go->AddComponent<Label>();
    label->SetText("A long caption that has to wrap over lines");
    label->SetBestFit(true);
    label->SetBestFitRange(8.f, 60.f);
    const Vec2 box(200.f, 60.f);
    const float size = label->FittedFontSize(box);
    // Strictly inside the range, so the size comes from fitting the text and not from either
    // limit.
    ASSERT_GT(size, 8.f);
    ASSERT_LT(size, 60.f);
    const Font& f = label->font();
    const Vec2 fits = f.MeasureText(label->text(), size, box.x);
    const Vec2 tooBig = f.MeasureText(label->text(), size + 1.f, box.x);
    EXPECT_LE(fits.y, box.y + 0.5f);
    // One size larger must overflow in height or width by more than the half-unit tolerance.
    // Together with the check above, this brackets the largest fitting size to within one.
    EXPECT_TRUE(tooBig.y > box.y + 0.5f || tooBig.x > box.x + 0.5f);

    label->SetText("OK");
    EXPECT_GT(label->FittedFontSize(box), size) << "a short text gets a larger size";
    // Without best fit the box no longer matters and the label's own font size is returned.
    label->SetBestFit(false);
    EXPECT_FLOAT_EQ(label->FittedFontSize(box), label->fontSize());
}

}  // namespace
}  // namespace platform
