// Steady frames of the garage allocate nothing: the turntable turning the
// shown car, the repair button's check and the keys read every frame.
#include "game/garage/GarageFixture.h"
#include "support/AllocationCounter.h"

namespace game::test {

TEST_F(GarageTest, SteadyFramesAllocateNothing) {
    GarageUI* g = Open();
    ASSERT_NE(g, nullptr);
    Seconds(1.f);  // the money label has counted up, the car has settled
    const platform::Quat before = Shown()->transform().rotation();
    alloccount::Start();
    world->Step(60, kFrame);
    EXPECT_EQ(alloccount::Stop(), 0);
    EXPECT_LT(std::abs(glm::dot(before, Shown()->transform().rotation())), 0.9999f) << "the turntable turns";
}

}  // namespace game::test
