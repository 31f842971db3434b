/*
 * Checks toggles with their group, sliders with the fill they drive, and the shapes an image
 * fills. The toggle tests share a fixture that puts three toggles in one group and writes their
 * notifications to a text log; a test acts by click or by call, then takes the log and compares
 * the order of the entries and the states left behind. The slider tests drive one slider from code
 * and collect the values it announces. The triangle tests need no world: they measure a plain
 * triangle list in the unit square with two small geometry helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {
namespace {

using test::UITest;

// The toggles are 200 wide and centred 300 apart, which leaves a gap of 100 between neighbours, so
// a click at one centre cannot touch another.
class Toggles : public UITest {
protected:
    // The base set-up has to run as well: it sets the 1920 x 1080 screen that At() assumes when it
    // turns an offset into a screen point.
    void SetUp() override {
        UITest::SetUp();
        GameObject* canvas = MakeCanvas("Tabs", 0);
        group_ = canvas->AddComponent<ToggleGroup>();
        const char* names[] = {"cars", "rims", "paints"};
        for (int i = 0; i < 3; ++i) {
            Image* img = MakeImage(canvas, names[i], {-300.f + 300.f * i, 0.f}, {200, 100});
            Image* check = MakeImage(&img->gameObject(), "Check", {}, {20, 20});
            // The check mark covers the middle of its toggle, exactly where Click taps. Keeping it
            // out of hit testing lets the tap meet the toggle's own image.
            check->SetRaycastTarget(false);
            auto* t = img->gameObject().AddComponent<Toggle>();
            t->SetGraphic(check);
            t->SetGroup(group_);
            hooks_.Add(t->onValueChanged.Connect([this, name = std::string(names[i])](bool on) {
                log_.push_back(name + (on ? ":on" : ":off"));
            }));
            toggles_.push_back(t);
        }
    }
    // The taps land at screen x = 660, 960 and 1260 for i = 0, 1 and 2, all at y = 540. Pointer 1
    // stands for a finger, and down and up share one frame.
    void Click(int i) { Tap(1, At({-300.f + 300.f * i, 0.f})); }
    // Hands over the entries and leaves the log empty, so the next check sees only what happened
    // since this call.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    ToggleGroup* group_ = nullptr;
    std::vector<Toggle*> toggles_;
    std::vector<std::string> log_;
    // Declared after log_ and therefore destroyed before it, so the log outlives the hooks that
    // write to it.
    Connections hooks_;
};

TEST_F(Toggles, TurningOneOnTurnsThePreviousOffAndBothAreTold) {
    toggles_[0]->SetIsOn(true);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"cars:on"});
    Click(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"cars:off", "rims:on"})) << "the previous one hears first";
    EXPECT_FALSE(toggles_[0]->isOn());
    EXPECT_TRUE(toggles_[1]->isOn());
    EXPECT_FALSE(toggles_[0]->graphic()->enabled());
    EXPECT_TRUE(toggles_[1]->graphic()->enabled());
    EXPECT_EQ(group_->ActiveToggle(), toggles_[1]);

    toggles_[2]->SetIsOn(true);  // from code: the same path
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"rims:off", "paints:on"}));
    // The silence covers both sides: paints goes off without an entry, just as cars goes on
    // without one.
    toggles_[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(toggles_[2]->isOn()) << "exclusive even without notifications";
}

TEST_F(Toggles, TheOneThatIsOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    Click(2);
    TakeLog();
    // Paints is on and the group forbids switching off, so the click and the direct call below are
    // both refused, and neither leaves an entry.
    Click(2);
    toggles_[2]->SetIsOn(false);
    EXPECT_TRUE(toggles_[2]->isOn());
    EXPECT_TRUE(TakeLog().empty());

    group_->SetAllowSwitchOff(true);
    Click(2);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"paints:off"});
    EXPECT_FALSE(group_->AnyTogglesOn());

    // A toggle outside any group just flips.
    toggles_[0]->SetGroup(nullptr);
    Click(0);
    Click(0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"cars:on", "cars:off"}));
    EXPECT_EQ(group_->toggleCount(), 2u);
}

TEST_F(Toggles, AToggleThatJoinsWhileOnWinsAndALeavingOneIsForgotten) {
    toggles_[0]->SetIsOn(true);
    TakeLog();
    toggles_[1]->gameObject().SetActive(false);
    // Set silently while inactive, so rims is already on when it joins the group below and cars is
    // untouched until then.
    toggles_[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles_[0]->isOn()) << "an inactive toggle is not in the group";
    toggles_[1]->gameObject().SetActive(true);
    // Rims has no entry of its own: its value was already on before it became active, so only cars
    // changed.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"cars:off"});
    EXPECT_EQ(group_->ActiveToggle(), toggles_[1]);
    // Destroying the active toggle promotes no successor: two members remain and both are off.
    GameObject::DestroyImmediate(&toggles_[1]->gameObject());
    EXPECT_EQ(group_->toggleCount(), 2u);
    EXPECT_FALSE(group_->AnyTogglesOn());
}

TEST(SliderRange, ValueIsClampedRoundedAndToldOnlyWhenItChanges) {
    World world;
    struct Case {
        float min, max;
        bool whole;
        float set, expect;
    };
    // EXPECT_FLOAT_EQ fails on NaN, so a NaN that slipped through as the slider's value would be
    // caught. The row that uses it expects 0, the lower end of its range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Whole numbers round to the nearest, so 3.4 gives 3 and 3.6 gives 4. Rows with min above max
    // still work as a range: from 1 to 0, 0.75 is kept and 2 is pulled back to 1.
    const Case cases[] = {
        {0.f, 1.f, false, 0.25f, 0.25f},  {0.f, 1.f, false, -3.f, 0.f},     {0.f, 1.f, false, 7.f, 1.f},
        {0.5f, 1.f, false, 0.2f, 0.5f},   {-10.f, 10.f, true, 3.4f, 3.f},   {-10.f, 10.f, true, 3.6f, 4.f},
        {0.f, 2.5f, true, 2.4f, 2.f},     {1.f, 0.f, false, 0.75f, 0.75f},  {1.f, 0.f, false, 2.f, 1.f},
        {0.f, 1.f, false, nan, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] whole " << c.whole << " set " << c.set);
        Slider* s = CreateUIObject("Slider")->AddComponent<Slider>();
        s->SetRange(c.min, c.max);
        s->SetWholeNumbers(c.whole);
        std::vector<float> told;
        Connection heard = s->onValueChanged.Connect([&](float v) { told.push_back(v); });
        // Read after the range and rounding are set, since those may already have moved the value.
        // A row whose expected value equals this one must announce nothing.
        const float before = s->value();
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect);
        EXPECT_EQ(told.size(), c.expect == before ? 0u : 1u);
        s->SetValue(c.set);
        EXPECT_EQ(told.size(), c.expect == before ? 0u : 1u) << "the same value again is no change";
    }
}

TEST(SliderRange, ANewRangePullsTheValueInAndTheFillFollows) {
    World world;
    GameObject* go = CreateUIObject("Volume");
    auto* s = go->AddComponent<Slider>();
    RectTransform* fill = CreateUIObject("Fill", go)->GetComponent<RectTransform>();
    s->SetFillRect(fill);
    s->SetRange(0.f, 10.f);
    s->SetValue(8.f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    std::vector<float> told;
    Connection heard = s->onValueChanged.Connect([&](float v) { told.push_back(v); });
    // The value 8 no longer fits in 0 to 4, so it drops to 4. That counts as a change and is
    // announced, and the fill becomes full.
    s->SetMaxValue(4.f);
    EXPECT_FLOAT_EQ(s->value(), 4.f);
    EXPECT_EQ(told, std::vector<float>{4.f});
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);
    // The range is now 2 to 4 with the value still 4, hence a normalized value of 1. Setting 0.5
    // then gives 2 + 0.5 * 2 = 3.
    s->SetMinValue(2.f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1.f);
    s->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s->value(), 3.f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    // Reversing the direction keeps the value but moves the fill to the other side: it now spans
    // 0.5 to 1 instead of starting at the left edge.
    s->SetDirection(SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);
}

// ---- fill geometry -----------------------------------------------------

float Area(const std::vector<Vec2>& tris) {
    // Adds half the cross product of two edges per triangle: (0,0), (1,0), (1,1) gives 0.5. A
    // clockwise triangle subtracts and an overlap counts twice, so wrong winding or overlap shifts
    // the sum. An empty list gives 0.
    float a = 0.f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += 0.5f * (u.x * v.y - u.y * v.x);  // signed: counter-clockwise is positive
    }
    return a;
}

// True if p is on the left of, or exactly on, all three edges of some triangle. This relies on
// counter-clockwise winding: a point inside a clockwise triangle is not found.
bool Covers(const std::vector<Vec2>& tris, Vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        auto side = [&](Vec2 p0, Vec2 p1) { return (p1.x - p0.x) * (p.y - p0.y) - (p1.y - p0.y) * (p.x - p0.x); };
        if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0) return true;
    }
    return false;
}

TEST(ImageFill, CoversItsShareFromTheChosenOriginAndDirection) {
    struct Case {
        FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        float area;
        Vec2 inside, outside;
    };
    // Origins 0 and 1 are left and right for Horizontal, bottom and top for Vertical; for
    // Radial360, 0 to 3 are bottom, right, top and left. The radial amounts are multiples of an
    // eighth because the wedge from an edge's midpoint to a corner, seen from the centre, has area
    // 0.5 * 0.5 * 0.5 = 0.125, so area and amount agree.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.3f, 0, true, 0.3f, {0.25f, 0.9f}, {0.35f, 0.5f}},
        {FillMethod::Horizontal, 0.3f, 1, true, 0.3f, {0.75f, 0.1f}, {0.65f, 0.5f}},
        {FillMethod::Vertical, 0.6f, 0, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
        {FillMethod::Vertical, 0.6f, 1, true, 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}},
        // From the bottom, clockwise (on screen) runs to the left first.
        {FillMethod::Radial360, 0.25f, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {FillMethod::Radial360, 0.25f, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {FillMethod::Radial360, 0.125f, 0, true, 0.125f, {0.4f, 0.1f}, {0.1f, 0.4f}},
        {FillMethod::Radial360, 0.5f, 2, true, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {FillMethod::Radial360, 0.75f, 1, true, 0.75f, {0.1f, 0.9f}, {0.9f, 0.9f}},
        {FillMethod::Radial360, 0.625f, 3, false, 0.625f, {0.9f, 0.1f}, {0.6f, 0.9f}},
        {FillMethod::Radial360, 1.f, 0, true, 1.f, {0.99f, 0.01f}, {1.5f, 0.5f}},
        {FillMethod::Radial360, 0.f, 0, true, 0.f, {-1.f, -1.f}, {0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " amount " << c.amount << " origin "
                                        << c.origin << " cw " << c.clockwise);
        std::vector<Vec2> tris;
        Image::FillTriangles(c.method, c.amount, c.origin, c.clockwise, tris);
        EXPECT_NEAR(Area(tris), c.area, 1e-4f) << "every triangle counter-clockwise, no overlap";
        // A negative x marks a row with no inside point, as for amount 0, where nothing is
        // covered.
        if (c.inside.x >= 0.f) {
            EXPECT_TRUE(Covers(tris, c.inside));
        }
        EXPECT_FALSE(Covers(tris, c.outside));
    }
}

TEST(ImageFill, RadialSweepGrowsWithTheAmountAndNeverLeavesTheRect) {
    float last = 0.f;
    for (int i = 1; i <= 40; ++i) {
        std::vector<Vec2> tris;
        // Origin and direction change on each pass while the amount rises by 1/40. Areas from
        // different origins can still be compared because the square looks the same from all four
        // sides.
        Image::FillTriangles(FillMethod::Radial360, i / 40.f, i % 4, i % 2 == 0, tris);
        const float a = Area(tris);
        EXPECT_GT(a, last);
        last = a;
        for (const Vec2& p : tris) {
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1.f + 1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.y, 1.f + 1e-5f);
        }
    }
}

TEST(ImageFill, FillAmountIsClampedAndPreserveAspectCentresThePicture) {
    World world;
    auto* img = CreateUIObject("Gauge")->AddComponent<Image>();
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    img->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);

    img->SetSprite("DollarNote");
    // Fatal on failure, because the aspect below is computed through this pointer.
    ASSERT_NE(img->texture(), nullptr);
    img->SetPreserveAspect(true);
    const float aspect = float(img->texture()->width()) / float(img->texture()->height());
    // The box is a 200 x 200 square around the origin, so the drawn rectangle has to take the
    // texture's proportions and still be centred on (0, 0).
    const UIRect r = img->DrawnRect({-100.f, -100.f, 200.f, 200.f});
    EXPECT_NEAR(r.width / r.height, aspect, 1e-3f);
    EXPECT_NEAR(r.center().x, 0.f, 1e-3f);
    EXPECT_NEAR(r.center().y, 0.f, 1e-3f);

    LogCapture log;
    // An unknown name also drops the sprite that was showing, and the error names the object as
    // well as the missing sprite.
    img->SetSprite("NoSuchPicture");
    EXPECT_EQ(img->texture(), nullptr);
    EXPECT_TRUE(log.HasError("image 'Gauge': no sprite named 'NoSuchPicture'"));
}

}  // namespace
}  // namespace platform
