/*
 * Renders small canvases to a 200 x 100 offscreen image and compares single pixels with expected
 * colours. Each test builds its objects, calls Render to step the world and capture a frame, then
 * samples that frame through At. The sample points are chosen inside one box, inside an overlap or
 * on bare background, so each pixel answers one question about order, alpha, fill or clipping.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

using test::Near;
using test::PixelAt;

// Canvases drawn by the overlay pass of a real renderer, one pixel a unit.
class UIDraw : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so nothing draws through a renderer
    // that did not open. The opaque black clear colour is what the blending checks and the
    // lit-pixel count rely on.
    void SetUp() override {
        ASSERT_TRUE(r_.Open(false, 200, 100)) << r_.error;
        GameObject::Create("Camera")->AddComponent<Camera>()->clearMode = Camera::ClearMode::SolidColor;
        Camera::main()->backgroundColor = Color(0, 0, 0, 1);
    }
    static GameObject* MakeCanvas(int order) {
        GameObject* go = CreateUIObject("Canvas");
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        return go;
    }
    // A rect from (x, y) of the given size, in screen pixels.
    static Image* Box(GameObject* parent, float x, float y, float w, float h, Color c) {
        GameObject* go = CreateUIObject("Box", parent);
        go->GetComponent<RectTransform>()->AnchorAt({0.f, 0.f}, {x, y}, {w, h});
        auto* img = go->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // Has to run before At: until then the frame is empty and its size zero. After a scene change
    // it must be called again, as At reads the stored copy.
    void Render() {
        r_.world->Step(1);
        frame_ = r_.Frame(w_, h_);
    }
    Color At(int x, int y) const { return PixelAt(frame_, w_, h_, x, y); }

    test::OffscreenRender r_;
    std::vector<uint8_t> frame_;
    int w_ = 0, h_ = 0;
};

TEST_F(UIDraw, CanvasesDrawInSortingOrderWithGroupAlphaAndFill) {
    GameObject* front = MakeCanvas(1);
    GameObject* back = MakeCanvas(0);  // enabled later, still underneath
    // Red spans x 10 to 70 and green 40 to 100, so x = 20 sees only red, 55 lies in the overlap
    // and 90 sees only green.
    Box(back, 10, 10, 60, 40, Color(1, 0, 0, 1));
    Box(front, 40, 10, 60, 40, Color(0, 1, 0, 1));
    Image* faded = Box(front, 120, 10, 30, 30, Color(0, 0, 1, 1));
    faded->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* gauge = Box(front, 120, 60, 60, 20, Color(1, 1, 1, 1));
    // A quarter of 60 pixels is 15, so the gauge covers x 120 to 135: the sample at 125 is lit and
    // the one at 160 is not.
    gauge->SetFillAmount(0.25f);
    Render();

    EXPECT_TRUE(Near(At(20, 30), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(55, 30), Color(0, 1, 0, 1))) << "the higher canvas covers the lower";
    EXPECT_TRUE(Near(At(90, 30), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(135, 25), Color(0, 0, 0.5f, 1))) << "half alpha over black";
    EXPECT_TRUE(Near(At(125, 70), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(At(160, 70), Color(0, 0, 0, 1))) << "a quarter filled from the left";

    // Order 2 now beats the front canvas's 1, which turns the overlap from green to red without
    // rebuilding anything.
    back->GetComponent<Canvas>()->SetSortingOrder(2);
    faded->gameObject().SetActive(false);
    Render();
    EXPECT_TRUE(Near(At(55, 30), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(135, 25), Color(0, 0, 0, 1)));
}

TEST_F(UIDraw, ALabelDrawsInsideItsRect) {
    GameObject* canvas = MakeCanvas(0);
    GameObject* go = CreateUIObject("Caption", canvas);
    go->GetComponent<RectTransform>()->AnchorAt({0.f, 0.f}, {20, 20}, {160, 60});
    auto* label = go->AddComponent<Label>();
    label->SetText("MMMM");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::MiddleCenter);
    Render();
    int lit = 0, outside = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // The tolerance keeps near-black pixels from counting as text.
            const bool on = !Near(At(x, y), Color(0, 0, 0, 1), 0.1f);
            const bool in = x >= 20 && x < 180 && y >= 20 && y < 80;
            (in ? lit : outside) += on;
        }
    // A low floor rather than an exact count, so the check does not depend on the exact glyph
    // shapes.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace platform
