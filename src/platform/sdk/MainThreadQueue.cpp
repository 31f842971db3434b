/*
 * Collects work from any thread and runs it in batches on the thread that calls Drain().
 */
#include "platform/sdk/MainThreadQueue.h"

namespace platform {

MainThreadQueue::MainThreadQueue() {
    items_.reserve(64);
    running_.reserve(64);
}

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return 0;
        running_.swap(items_);
    }
    const int n = static_cast<int>(running_.size());
    // Runs outside the lock, so work may call Post() without deadlock; new items land in items_.
    for (auto& fn : running_) fn();
    running_.clear();
    return n;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace platform
