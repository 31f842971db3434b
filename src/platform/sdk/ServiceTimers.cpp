/*
 * Keeps one-shot callbacks in an unsorted list, each with an absolute due time on this clock;
 * Advance moves the clock, then rescans the list for the earliest due entry until none is left.
 */
#include "platform/sdk/ServiceTimers.h"

#include <algorithm>

namespace platform {

ServiceTimers::ServiceTimers() { timers_.reserve(32); }

ServiceTimerId ServiceTimers::After(double seconds, std::function<void()> fn) {
    timers_.push_back({now_ + std::max(0.0, seconds), ++lastId_, std::move(fn)});
    return lastId_;
}

void ServiceTimers::Cancel(ServiceTimerId id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void ServiceTimers::Advance(double seconds) {
    now_ += std::max(0.0, seconds);
    // A timer may start or cancel others, so pick one due timer at a time.
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->due <= now_ + 1e-9 && (due == timers_.end() || it->due < due->due)) due = it;
        if (due == timers_.end()) return;
        // The callback is moved out and its entry erased before the call, because fn may itself
        // add or cancel timers and shift the vector's elements.
        std::function<void()> fn = std::move(due->fn);
        timers_.erase(due);
        fn();
    }
}

}  // namespace platform
