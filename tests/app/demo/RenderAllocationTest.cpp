// After warm-up, rendering frames of a scene with moving and still objects,
// shadows, lines, particles and overlay text allocates nothing on the heap,
// even while the car on its body stops (as at a red light) and drives on.
#include <gtest/gtest.h>

#include "app/demo/RenderDemo.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderFixture.h"
#include "support/AllocationCounter.h"

namespace platform {
namespace {

struct Driver : Behaviour {
    int frame = 0;
    bool Stopped() const { return frame % 160 >= 100; }  // 60 frames standing, twice what joins a static cell
    void Update() override {
        if (!Stopped()) transform().Translate(Vec3(0.f, 0.f, -0.05f));
        ++frame;
    }
};

TEST(RenderAllocation, SteadyFramesAllocateNothing) {
    test::OffscreenRender r;
    ASSERT_TRUE(r.Open(false, 320, 180)) << r.error;
    GameObject* root = app::BuildRenderDemo();
    GameObject* car = &root->transform().Find("Car")->gameObject();
    car->AddComponent<Driver>();
    // The car is a body: the renderer draws it where physics would.
    r.renderer->SetPoseInterpolator([car](const GameObject& go, float, Vec3& p, Quat& q) {
        if (&go != car) return false;
        p = go.transform().position();
        q = go.transform().rotation();
        return true;
    });
    const Connection overlay = r.renderer->onOverlay.Connect([] {
        Draw2D::Rect(10, 10, 100, 20, Color(0, 0, 0, 0.5f));
        Draw2D::Text("Speed 87 km/h", Vec2(12, 170), 16.f, Color(1));
    });
    r.world->Step(170);  // a stop and a start already behind it
    alloccount::Start();
    r.world->Step(160);
    EXPECT_EQ(alloccount::Stop(), 0);
    EXPECT_EQ(r.renderer->stats().staticRebuilds, 0);
}

}  // namespace
}  // namespace platform
