// Steady frames of the ads manager, the service stand-ins and their overlay
// allocate nothing: the banner up, and a rewarded ad counting down between
// two of its whole seconds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AdsFixture.h"
#include "platform/sdk/ServiceOverlay.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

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

class ServicesAllocationTest : public adstest::AdsFixture {
protected:
    long CountFrames(int frames) {
        g_allocations = 0;
        g_counting = true;
        world_->Step(frames);
        g_counting = false;
        return g_allocations.load();
    }
};

TEST_F(ServicesAllocationTest, SteadyFramesAllocateNothing) {
    game::ManagerAds& ads = Start();
    Run(0.5);
    ads.ShowBanner();
    Run(0.5);
    ASSERT_TRUE(platform::ServiceOverlay::Current()->banner()->activeSelf());
    EXPECT_EQ(CountFrames(30), 0);

    ads.ShowRewarded([](bool) {});
    world_->Step(10);  // into the first whole second of the countdown
    ASSERT_TRUE(house().FullScreen());
    EXPECT_EQ(CountFrames(30), 0);
}
