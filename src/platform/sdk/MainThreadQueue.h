#pragma once
// Work handed to the main thread. The outside services finish their work on
// timers or worker threads; the game only ever hears of it from here, when
// the frame loop drains the queue.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    MainThreadQueue();
    // Any thread.
    void Post(std::function<void()> fn);
    // Main thread: runs what was posted before the call, in order. Work posted
    // while draining waits for the next drain. Returns how many ran.
    int Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    std::vector<std::function<void()>> running_;
};

}  // namespace platform
