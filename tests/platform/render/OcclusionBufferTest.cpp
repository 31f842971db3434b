/*
 * Checks the buffer that decides whether a box is hidden behind others. Begin() starts a frame
 * with a projection, AddBox() offers occluders, and Visible() then answers for bounds. In doubt
 * the answer is visible, so false means hidden by an occluder and not merely out of view.
 */
#include <gtest/gtest.h>

#include "platform/render/OcclusionBuffer.h"

namespace platform {
namespace {

// The scale applies first, then the move, so size is in metres about the centre.
Mat4 BoxAt(const Vec3& centre, const Vec3& size) { return glm::scale(glm::translate(Mat4(1.f), centre), size); }

// A camera at the origin looking down -z at a wall 10 m away, 10 m wide and
// 6 m tall, standing on y = -1.
class Occlusion : public ::testing::Test {
protected:
    void SetUp() override {
        const Mat4 proj = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
        buffer_.Begin(proj);
        buffer_.AddBox(BoxAt({0.f, 2.f, -10.f}, {10.f, 6.f, 1.f}));
    }
    OcclusionBuffer buffer_;
};

TEST_F(Occlusion, HidesOnlyWhatIsWhollyBehindTheWall) {
    struct Case {
        const char* what;
        Vec3 centre, size;
        bool visible;
    };
    // The wall's front edge is at x = 5, z = -9.5, so at z = -18 it hides out to 5 * 18 / 9.5 =
    // 9.5. The car at x = 8 ends at 9 and is hidden; the one at 12 ends at 13 and shows.
    const Case cases[] = {
        {"a car behind the wall", {0.f, 0.f, -20.f}, {2.f, 1.5f, 4.f}, false},
        {"a tower far behind it", {-1.f, 1.f, -200.f}, {20.f, 30.f, 20.f}, false},
        {"a tower whose top shows over it", {0.f, 10.f, -30.f}, {10.f, 30.f, 10.f}, true},
        {"a car behind one end", {8.f, 0.f, -20.f}, {2.f, 1.5f, 4.f}, false},
        {"a car past its end", {12.f, 0.f, -20.f}, {2.f, 1.5f, 4.f}, true},
        {"a car in front of it", {0.f, 0.f, -6.f}, {2.f, 1.5f, 4.f}, true},
        {"the wall itself", {0.f, 2.f, -10.f}, {10.f, 6.f, 1.f}, true},
        {"a box round the camera", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, true},
        {"a box behind the camera", {0.f, 0.f, 20.f}, {2.f, 2.f, 2.f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buffer_.Visible(Bounds(c.centre, c.size)), c.visible) << c.what;
    EXPECT_EQ(buffer_.occluders(), 1);
}

TEST_F(Occlusion, AWallBesideTheCameraStillHidesWhatIsBehindIt) {
    // A long wall from behind the camera to far ahead, on its left: part of
    // it is behind the near plane.
    buffer_.Begin(glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f));
    // The wall runs from z = 10 to -90, so it must be cut at the near plane, not dropped.
    buffer_.AddBox(BoxAt({-4.f, 5.f, -40.f}, {1.f, 12.f, 100.f}));
    EXPECT_FALSE(buffer_.Visible(Bounds({-30.f, 0.f, -30.f}, {10.f, 8.f, 10.f}))) << "a house behind the wall";
    EXPECT_TRUE(buffer_.Visible(Bounds({0.f, 0.f, -30.f}, {2.f, 2.f, 4.f}))) << "a car on the road";
}

TEST_F(Occlusion, SmallBoxesAreNoOccluders) {
    buffer_.Begin(glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f));
    buffer_.AddBox(BoxAt({0.f, 0.f, -200.f}, {1.f, 1.f, 1.f}));
    // The box fills about 1 / (2 * 200 * tan 30°) = 0.4% of the view's height, too little to be
    // taken. Begin() has also dropped the wall from SetUp, or the count would be 1.
    EXPECT_EQ(buffer_.occluders(), 0);
    EXPECT_TRUE(buffer_.Visible(Bounds({0.f, 0.f, -400.f}, {0.2f, 0.2f, 0.2f})));
}

}  // namespace
}  // namespace platform
