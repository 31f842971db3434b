/*
 * Draws 2D shapes and text into an offscreen target opened at 200 x 100 and checks the resulting
 * pixels. Each test passes its drawing calls to Draw, which runs them as an overlay callback and
 * stores the finished frame. At and Lit read that stored frame, so they need a Draw first and
 * describe only the latest one. The camera clears to opaque black, so a lit pixel means something
 * was drawn there.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

using test::Near;
using test::PixelAt;

class Draw2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(r_.Open(false, 200, 100)) << r_.error;
        GameObject::Create("Camera")->AddComponent<Camera>()->clearMode = Camera::ClearMode::SolidColor;
        Camera::main()->backgroundColor = Color(0, 0, 0, 1);
    }
    // Draws `fn` in the overlay pass and keeps the frame.
    template <class Fn>
    void Draw(Fn fn) {
        // Held in a local until Frame returns, since the callback must be connected while the
        // frame renders.
        const Connection drawing = r_.renderer->onOverlay.Connect(fn);  // this frame only
        frame_ = r_.Frame(w_, h_);
    }
    Color At(int x, int y) const { return PixelAt(frame_, w_, h_, x, y); }
    // Anything within 0.02 of the clear colour counts as unlit, so tests need clearly brighter
    // colours.
    bool Lit(int x, int y) const { return !Near(At(x, y), Color(0, 0, 0, 1), 0.02f); }

    test::OffscreenRender r_;
    std::vector<uint8_t> frame_;
    int w_ = 0, h_ = 0;
};

TEST_F(Draw2DTest, RectsUseBottomLeftPixelCoordinatesAndClipCutsThem) {
    Draw([] {
        Draw2D::Rect(10, 10, 40, 30, Color(1, 0, 0, 1));
        Draw2D::PushClip(100, 0, 20, 100);
        // Spans x 90 to 150 while the clip keeps 100 to 120, so only clipping can darken the
        // probes at 95 and 125.
        Draw2D::Rect(90, 10, 60, 30, Color(0, 1, 0, 1));
        Draw2D::PopClip();
    });
    EXPECT_TRUE(Near(At(12, 12), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(48, 38), Color(1, 0, 0, 1)));
    EXPECT_FALSE(Lit(52, 20));
    EXPECT_FALSE(Lit(20, 45)) << "y grows upwards";
    EXPECT_TRUE(Near(At(110, 20), Color(0, 1, 0, 1)));
    EXPECT_FALSE(Lit(95, 20)) << "left of the clip";
    EXPECT_FALSE(Lit(125, 20)) << "right of the clip";
}

TEST_F(Draw2DTest, FillAmountCoversOnlyItsShare) {
    struct Case {
        FillMethod method;
        int origin;
        Vec2 inside, outside;
    };
    // A 100 x 80 rect at (50, 10), filled a quarter.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {55, 50}, {90, 50}},
        {FillMethod::Horizontal, 1, {145, 50}, {110, 50}},
        {FillMethod::Vertical, 0, {100, 15}, {100, 40}},
        {FillMethod::Radial360, 2, {110, 80}, {90, 80}},  // from the top, clockwise: the top-right
    };
    // A quarter is 25 px across (x 50 to 75, or 125 to 150 from the other side) or 20 px up (y 10
    // to 30).
    for (const Case& c : cases) {
        Draw([&] { Draw2D::FilledRect(50, 10, 100, 80, Color(1, 1, 1, 1), c.method, 0.25f, c.origin); });
        EXPECT_TRUE(Lit(int(c.inside.x), int(c.inside.y))) << int(c.method) << "/" << c.origin;
        EXPECT_FALSE(Lit(int(c.outside.x), int(c.outside.y))) << int(c.method) << "/" << c.origin;
    }
    Draw([] { Draw2D::FilledRect(50, 10, 100, 80, Color(1, 1, 1, 1), FillMethod::Radial360, 0.f); });
    EXPECT_FALSE(Lit(110, 80));
}

TEST_F(Draw2DTest, TextStaysInsideItsMeasuredBoxAndBatchesWithRects) {
    const float size = 20.f;
    const Vec2 pos(20.f, 80.f);
    const Vec2 box = Draw2D::MeasureText("Tarmaq $90", size);
    Draw([&] {
        for (int i = 0; i < 20; ++i) Draw2D::Rect(float(i), 0, 1, 2, Color(0, 0, 1, 1));
        Draw2D::Text("Tarmaq $90", pos, size, Color(1, 1, 1, 1));
        Draw2D::Rect(150, 0, 10, 2, Color(0, 0, 1, 1));
    });
    int inside = 0, outside = 0;
    // Starts above the blue rects, which end at y = 2, so only text pixels are counted.
    for (int y = 3; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (!Lit(x, y)) continue;
            // The text hangs down from pos, its top-left corner, with one pixel of slack per side.
            const bool in = x >= pos.x - 1 && x <= pos.x + box.x + 1 && y <= pos.y + 1 && y >= pos.y - box.y - 1;
            (in ? inside : outside)++;
        }
    // Without this, text that drew nothing would pass the outside check.
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(r_.renderer->stats().overlayDrawCalls, 1) << "plain rects share the text's batch";
}

TEST_F(Draw2DTest, TexturedRectSamplesItsTexture) {
    const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
    Texture tex(2, 1, px.data(), Texture::Wrap::Clamp, false);
    Draw([&] { Draw2D::Rect(0, 0, 200, 100, Color(1, 1, 1, 1), &tex); });
    // x = 20 and 180 map to u = 0.1 and 0.9, beyond the texel centres at 0.25 and 0.75, so
    // clamping gives pure colours even under linear filtering.
    EXPECT_TRUE(Near(At(20, 50), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(180, 50), Color(0, 1, 0, 1)));
}

}  // namespace
}  // namespace platform
