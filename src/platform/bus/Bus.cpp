/*
 * Stores listeners per event name and defers their removal while a broadcast is running. Removing
 * a listener sets its id to 0, which Dispatch skips; the entry itself is erased once the channel's
 * depth is back at zero. Handlers can therefore remove themselves or others without shifting the
 * list being walked. All state is static and has no locking, so calls belong on one thread.
 */
#include "platform/bus/Bus.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

std::unordered_map<std::string, Bus::Channel, Bus::Hash, std::equal_to<>>& Bus::Channels() {
    // Built on first use, so static initialisers elsewhere can already add listeners.
    static std::unordered_map<std::string, Channel, Hash, std::equal_to<>> channels;
    return channels;
}

namespace {
// Incremented before use, so the first id is 1 and 0 stays free to mark a removed listener.
ListenerId g_lastId = 0;
}

Bus::Channel* Bus::Find(std::string_view event) {
    auto& all = Channels();
    auto it = all.find(event);
    // Map elements keep their address when the table grows, so Dispatch can hold this pointer
    // while handlers add new events.
    return it == all.end() ? nullptr : &it->second;
}

ListenerId Bus::Add(std::string_view event, std::unique_ptr<ListenerBase> l, std::type_index sig,
                    const void* owner) {
    auto& all = Channels();
    auto it = all.find(event);
    if (it == all.end()) it = all.emplace(std::string(event), Channel{}).first;
    l->type = sig;
    l->owner = owner;
    l->id = ++g_lastId;
    const ListenerId id = l->id;
    // Growing the vector moves the owning pointers, not the listeners, so a handler that is
    // running stays in place.
    it->second.listeners.push_back(std::move(l));
    return id;
}

void Bus::EndDispatch(Channel& c) {
    // In a nested broadcast the inner end takes depth from 2 to 1 and erases nothing; the outer
    // one reaches 0 and compacts.
    if (--c.depth == 0 && c.dirty) {
        std::erase_if(c.listeners, [](const std::unique_ptr<ListenerBase>& l) { return l->id == 0; });
        c.dirty = false;
    }
}

// Removal outside a broadcast compacts at once; inside one it waits for the end.
void Bus::Settle(Channel& c) {
    ++c.depth;
    EndDispatch(c);
}

void Bus::RemoveListener(std::string_view event, const void* owner) {
    Channel* c = Find(event);
    // Listeners added without an owner store null, so a null owner would match all of them.
    if (!c || !owner) return;
    for (auto& l : c->listeners)
        if (l->owner == owner) l->id = 0, l->owner = nullptr, c->dirty = true;
    if (c->depth == 0) Settle(*c);
}

void Bus::RemoveListener(std::string_view event, ListenerId id) {
    Channel* c = Find(event);
    if (!c || id == 0) return;
    for (auto& l : c->listeners)
        if (l->id == id) l->id = 0, l->owner = nullptr, c->dirty = true;
    if (c->depth == 0) Settle(*c);
}

void Bus::RemoveAll(const void* owner) {
    if (!owner) return;
    for (auto& [name, c] : Channels()) {
        for (auto& l : c.listeners)
            if (l->owner == owner) l->id = 0, l->owner = nullptr, c.dirty = true;
        if (c.depth == 0) Settle(c);
    }
}

void Bus::Clear() {
    for (auto& [name, c] : Channels()) {
        // Channels stay in the map, because a running Dispatch may still point at one.
        for (auto& l : c.listeners) l->id = 0, l->owner = nullptr;
        c.dirty = true;
        if (c.depth == 0) Settle(c);
    }
}

size_t Bus::ListenerCount(std::string_view event) {
    Channel* c = Find(event);
    if (!c) return 0;
    return static_cast<size_t>(std::count_if(c->listeners.begin(), c->listeners.end(),
                                             [](const std::unique_ptr<ListenerBase>& l) { return l->id != 0; }));
}

void Bus::Mismatch(std::string_view event, const ListenerBase& l, std::type_index sent) {
    Log::Error("Bus: event \"{}\" was broadcast as {} but a listener takes {}", event, sent.name(), l.type.name());
}

}  // namespace platform
