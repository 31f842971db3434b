// Steady frames of the ads manager, the service stand-ins and their overlay
// allocate nothing: the banner up, and a rewarded ad counting down between
// two of its whole seconds.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/sdk/ServiceOverlay.h"
#include "support/AllocationCounter.h"

class ServicesAllocationTest : public adstest::AdsFixture {
protected:
    long CountFrames(int frames) {
        alloccount::Start();
        world_->Step(frames);
        return alloccount::Stop();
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
