/*
 * Gives each object a slot in one table and a handle made of the slot's index and generation.
 * Destruction frees the slot for reuse and raises its generation, and Resolve compares generations
 * to tell an old handle from a current one.
 */
#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1, so the generation 0 of a default handle does not match a fresh slot.
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = GetTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = GetTable();
    Slot& s = t.slots[handle_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Handles given out earlier keep the old number: {3, 1} resolves to null once slot 3 is at
    // generation 2, even with a new object in it.
    ++s.generation;
    t.free.push_back(handle_.index);
    --t.live;
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) return nullptr;
    const Table& t = GetTable();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return GetTable().live; }

}  // namespace platform
