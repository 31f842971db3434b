/*
 * Looks up the current world's bus and its channels by name for the templates in the header.
 */
#include "platform/bus/Bus.h"

#include "platform/core/Log.h"

namespace platform {

Bus::Bus() = default;
Bus::~Bus() = default;

Bus* Bus::Current() {
    World* w = World::TryCurrent();
    return w ? w->FindService<Bus>() : nullptr;
}

Bus::ChannelBase* Bus::FindBase(std::string_view name) {
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : it->second.get();
}

void Bus::Mismatch(ChannelBase& c, std::string_view name) {
    // The flag sits in the channel, so one event name logs at most one mismatch.
    if (c.mismatchLogged) return;
    c.mismatchLogged = true;
    Log::Error("Bus: event \"{}\" is declared twice with different payloads; the second is ignored", name);
}

}  // namespace platform
