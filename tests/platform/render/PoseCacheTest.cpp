/*
 * Checks a per-frame cache keyed by object. Find() returns the object's entry, making a fresh one
 * if this frame has none yet, and reports which through found. NextFrame() makes the entries of
 * the previous frame count as absent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/PoseCache.h"

namespace platform {
namespace {

TEST(PoseCache, FindsWhatItWasToldThisFrameAndForgetsItOnTheNext) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1500; ++i) objects.push_back(GameObject::Create("o"));  // past several growths
    PoseCache cache;
    for (int frame = 0; frame < 3; ++frame) {
        cache.NextFrame();
        for (size_t i = 0; i < objects.size(); ++i) {
            // Set to the opposite of the expected answer, so a Find() that left it untouched would
            // fail.
            bool found = true;
            PoseCache::Entry& e = cache.Find(objects[i], found);
            ASSERT_FALSE(found) << "frame " << frame << ", object " << i;
            EXPECT_FALSE(e.moved);
            e.moved = i % 3 == 0;
            // The value depends on the frame too, so a matrix kept from an earlier frame cannot
            // pass.
            e.correction = glm::translate(Mat4(1.f), Vec3(float(i + frame), 0.f, 0.f));
        }
        EXPECT_EQ(cache.size(), objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            bool found = false;
            const PoseCache::Entry& e = cache.Find(objects[i], found);
            ASSERT_TRUE(found);
            EXPECT_EQ(e.object, objects[i]);
            EXPECT_EQ(e.moved, i % 3 == 0);
            EXPECT_EQ(e.correction[3].x, float(i + frame));
        }
    }
}

}  // namespace
}  // namespace platform
