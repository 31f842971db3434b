// After warm-up, rendering frames of a scene with moving and still objects,
// shadows, lines, particles and overlay text allocates nothing on the heap.
#include <gtest/gtest.h>

#include "app/demo/RenderDemo.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderFixture.h"
#include "support/AllocationCounter.h"

namespace platform {
namespace {

struct Driver : Behaviour {
    void Update() override { transform().Translate(Vec3(0.f, 0.f, -0.05f)); }
};

TEST(RenderAllocation, SteadyFramesAllocateNothing) {
    test::OffscreenRender r;
    ASSERT_TRUE(r.Open(false, 320, 180)) << r.error;
    GameObject* root = app::BuildRenderDemo();
    root->transform().Find("Car")->gameObject().AddComponent<Driver>();
    const Connection overlay = r.renderer->onOverlay.Connect([] {
        Draw2D::Rect(10, 10, 100, 20, Color(0, 0, 0, 0.5f));
        Draw2D::Text("Speed 87 km/h", Vec2(12, 170), 16.f, Color(1));
    });
    r.world->Step(90);
    alloccount::Start();
    r.world->Step(30);
    EXPECT_EQ(alloccount::Stop(), 0);
}

}  // namespace
}  // namespace platform
