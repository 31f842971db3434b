/*
 * Runs coroutines on behalf of behaviours. An await records its wait in the coroutine's promise,
 * Run resumes the tasks whose wait is over, and Finish destroys the coroutine and lowers its
 * owner's count. A finished task stays in the list with an empty handle until no routine or pass
 * is running, because indices into the list must hold while routines start and stop one another.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace platform {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.kind = kind;
    switch (kind) {
        case WaitKind::Scaled: p.wakeAt = Time::time() + seconds; break;
        case WaitKind::Unscaled: p.wakeAt = Time::unscaledTime() + seconds; break;
        default: p.frame = Time::frameCount(); break;
    }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine, bool isInvoke) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    tasks_.push_back({h, owner, ++lastId_, isInvoke, false, false});
    ++live_;
    if (owner) ++owner->routineCount_;
    // Saved before the routine runs, as it may start others and advance lastId_.
    const RoutineId id = lastId_;
    // The routine runs right away up to its first wait, so it may be finished before the caller
    // gets the id.
    Resume(tasks_.size() - 1);
    MaybeCompact();
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Task& t : tasks_)
        if (t.h && t.id == id) {
            // A coroutine cannot be destroyed while it is executing, so it is only marked here and
            // Resume finishes it once control comes back.
            if (t.running)
                t.cancelled = true;
            else
                Finish(t);
            break;
        }
    MaybeCompact();
}

void RoutineScheduler::StopAll(Behaviour* owner, bool invokesOnly) {
    for (Task& t : tasks_) {
        if (!t.h || t.owner != owner || (invokesOnly && !t.isInvoke)) continue;
        if (t.running)
            t.cancelled = true;
        else
            Finish(t);
    }
    MaybeCompact();
}

bool RoutineScheduler::Ready(const Task& t) const {
    const auto& p = t.h.promise();
    switch (p.kind) {
        case WaitKind::Scaled: return Time::time() >= p.wakeAt;
        case WaitKind::Unscaled: return Time::unscaledTime() >= p.wakeAt;
        // The wait stored the frame it began in, so one begun in frame 10 is ready from frame 11
        // on.
        case WaitKind::Frame: return Time::frameCount() > p.frame;
        case WaitKind::Until: return p.pred(p.predCtx);
        case WaitKind::None: return true;
    }
    return true;
}

void RoutineScheduler::Run() {
    ++depth_;
    // Tasks added during the pass have already had their first run in Start, so they wait for the
    // next pass.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        const Task& t = tasks_[i];
        if (t.h && !t.running && Ready(t)) Resume(i);
    }
    --depth_;
    MaybeCompact();
}

void RoutineScheduler::MaybeCompact() {
    if (depth_ != 0 || !dirty_) return;
    std::erase_if(tasks_, [](const Task& t) { return !t.h; });
    dirty_ = false;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = tasks_[index].h;
    tasks_[index].running = true;
    h.promise().kind = WaitKind::None;
    ++depth_;  // no compaction while a routine runs: indices must hold
    h.resume();
    --depth_;
    // Looked up again after the resume, since a routine that starts another can make the vector
    // move its tasks.
    Task& t = tasks_[index];
    t.running = false;
    if (h.done() || t.cancelled) Finish(t);
}

void RoutineScheduler::Finish(Task& t) {
    t.h.destroy();
    t.h = {};
    if (t.owner) --t.owner->routineCount_;
    --live_;
    dirty_ = true;
}

void RoutineScheduler::Clear() {
    // Emptying the list alone would neither destroy the coroutines nor bring the owners' counts
    // down.
    for (Task& t : tasks_)
        if (t.h) Finish(t);
    tasks_.clear();
    dirty_ = false;
}

}  // namespace platform
