// Counts heap allocations while a HUD is laid out, hit and drawn every
// frame and fingers press, drag and release: after warm-up, none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIDemo.h"
#include "platform/ui/UISystem.h"

namespace {
// Both are constant-initialised, so allocations made before main can already use them. Relaxed
// order is enough: only the total matters, not its order against other memory.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Replaces the allocator for the whole test program, not just this test. A request for zero bytes
// asks malloc for one, because malloc(0) may return null and that would be taken for running out
// of memory.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace platform {
namespace {

TEST(UIAllocation, SteadyFramesWithPointersAllocateNothing) {
    World world;
    GameObject* hud = BuildUIDemo();
    Slider* music = hud->transform().Find("Music/Track")->gameObject().GetComponent<Slider>();
    const Vec2 drive = hud->transform().Find("Drive")->gameObject().GetComponent<RectTransform>()->screenRect().center();
    const UIRect track = music->GetComponent<RectTransform>()->screenRect();
    auto frame = [&](int i) {
        UISystem::PointerDown(1, drive);
        UISystem::PointerDown(2, track.center());
        UISystem::PointerMove(2, track.center() + Vec2(float(i % 50), 0.f));
        UISystem::PointerMove(UISystem::kMousePointer, drive + Vec2(float(i % 7), 0.f));
        UISystem::Scroll(drive, {0.f, 1.f});
        UISystem::PointerUp(2, track.center());
        UISystem::PointerUp(1, drive);
        world.Frame(1.f / 60.f);
        UISystem::Draw();
    };
    // Sixty frames run through every offset that i % 50 and i % 7 can give, so the counted frames
    // repeat positions already seen.
    for (int i = 0; i < 60; ++i) frame(i);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) frame(i);
    // Switched off before the checks, so that whatever the test framework allocates is not
    // counted.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0) << "heap allocations in 600 steady frames";
    EXPECT_GT(music->value(), 0.5f);
}

}  // namespace
}  // namespace platform
