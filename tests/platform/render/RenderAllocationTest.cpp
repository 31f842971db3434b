// After warm-up, rendering frames of a scene with moving and still objects,
// shadows, lines, particles and overlay text allocates nothing on the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDemo.h"

// The counting operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace platform {
namespace {

struct Driver : Behaviour {
    void Update() override { transform().Translate(Vec3(0.f, 0.f, -0.05f)); }
};

TEST(RenderAllocation, SteadyFramesAllocateNothing) {
    test::OffscreenRender r;
    ASSERT_TRUE(r.Open(false, 320, 180)) << r.error;
    GameObject* root = BuildRenderDemo();
    root->transform().Find("Car")->gameObject().AddComponent<Driver>();
    r.renderer->onOverlay.Connect([] {
        Draw2D::Rect(10, 10, 100, 20, Color(0, 0, 0, 0.5f));
        Draw2D::Text("Speed 87 km/h", Vec2(12, 170), 16.f, Color(1));
    });
    r.world->Step(90);
    g_allocations = 0;
    g_counting = true;
    r.world->Step(30);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
}  // namespace platform
