#pragma once
// What the pose interpolator said about each object during one frame, found
// in constant time: an open-addressed table keyed by the object, emptied at
// the start of a frame by moving to the next stamp rather than clearing.
// Internal to the render folder.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class PoseCache {
public:
    struct Entry {
        const GameObject* object = nullptr;
        uint32_t stamp = 0;  // the frame it belongs to; older means empty
        bool moved = false;  // the interpolator draws it away from its Transform
        Mat4 correction{1.f};  // drawn pose * inverse(Transform pose)
    };

    // Forgets every entry.
    void NextFrame();
    // The entry for `object` this frame; `found` says whether it was there.
    // A new entry is empty apart from its object. The reference lasts until
    // the next call.
    Entry& Find(const GameObject* object, bool& found);
    size_t size() const { return used_; }

private:
    void Grow();

    std::vector<Entry> slots_;
    uint32_t stamp_ = 1;
    size_t used_ = 0;
};

}  // namespace platform
