#pragma once
// What every local stand-in works with: the live settings, the clock of
// real seconds for its delays, and the queue that takes its events to the
// main thread.
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/sdk/ServiceTimers.h"

namespace platform {

struct ServiceContext {
    ServiceSettings& settings;
    ServiceTimers& timers;
    MainThreadQueue& queue;
};

}  // namespace platform
