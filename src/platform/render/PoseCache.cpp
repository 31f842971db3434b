/*
 * Stores one entry per object for the current frame in a linearly probed table. NextFrame empties
 * it by changing the stamp, and Find claims the first stale slot it meets.
 */
#include "platform/render/PoseCache.h"

namespace platform {

namespace {

size_t Slot(const GameObject* object, size_t mask) {
    // Objects are at least 16-byte aligned: the low bits carry nothing.
    const uint64_t p = reinterpret_cast<uintptr_t>(object) >> 4;
    // The mask works as a modulo only because the table size is a power of two: 256, then doubled.
    return size_t((p * 0x9e3779b97f4a7c15ULL) >> 17) & mask;
}

}  // namespace

void PoseCache::NextFrame() {
    used_ = 0;
    if (++stamp_ != 0) return;
    // The stamp wrapped: old entries could pass for new ones.
    for (Entry& e : slots_) e.stamp = 0;
    stamp_ = 1;
}

PoseCache::Entry& PoseCache::Find(const GameObject* object, bool& found) {
    // Growing past half full guarantees a free slot, which is what ends the probe below; 256 slots
    // grow at the 129th entry.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = Slot(object, mask);; i = (i + 1) & mask) {
        Entry& e = slots_[i];
        if (e.stamp != stamp_) {
            found = false;
            e = Entry{object, stamp_, false, Mat4(1.f)};
            ++used_;
            return e;
        }
        if (e.object == object) {
            found = true;
            return e;
        }
    }
}

void PoseCache::Grow() {
    std::vector<Entry> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 256 : old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (const Entry& e : old) {
        // Stale entries are left behind, so used_ stays right.
        if (e.stamp != stamp_) continue;
        size_t i = Slot(e.object, mask);
        while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
        slots_[i] = e;
    }
}

}  // namespace platform
