#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() {
//       co_await Wait(0.5f);             // scaled seconds
//       co_await WaitUnscaled(1.f);      // real seconds, runs while paused
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the routine
// pass of the frame loop. The frame lives on the heap from start to end;
// waiting allocates nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Behaviour;
using RoutineId = uint32_t;

enum class WaitKind : uint8_t { None, Scaled, Unscaled, Frame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double wakeAt = 0.0;
        long frame = 0;
        bool (*pred)(void*) = nullptr;
        void* predCtx = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) { return {WaitKind::Scaled, seconds}; }
inline WaitAwaiter WaitUnscaled(float seconds) { return {WaitKind::Unscaled, seconds}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0.f}; }

template <class Pred>
struct WaitUntilAwaiter {
    Pred pred;
    bool await_ready() { return pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.kind = WaitKind::Until;
        p.pred = [](void* ctx) { return static_cast<WaitUntilAwaiter*>(ctx)->pred(); };
        p.predCtx = this;
    }
    void await_resume() const noexcept {}
};
// The predicate must hold only plain values and pointers: GCC 12 destroys
// a lambda written inside a co_await expression twice, so an owning capture
// (a shared_ptr, a string) would be released twice. Keep owners in the
// routine's own locals and capture a pointer to them.
template <class Pred>
WaitUntilAwaiter<Pred> WaitUntil(Pred pred) {
    static_assert(std::is_trivially_destructible_v<Pred>,
                  "WaitUntil: capture pointers or plain values only (see the note above)");
    return {std::move(pred)};
}

// Owns every running routine; the world runs it once a frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId Start(Behaviour* owner, Routine routine, bool isInvoke = false);
    void Stop(RoutineId id);
    void StopAll(Behaviour* owner, bool invokesOnly = false);
    void Run();
    void Clear();
    size_t Count() const { return live_; }
    void Reserve(size_t n) { tasks_.reserve(n); }

private:
    struct Task {
        Routine::Handle h;
        Behaviour* owner;
        RoutineId id;
        bool isInvoke;
        bool running;
        bool cancelled;
    };
    bool Ready(const Task& t) const;
    void Resume(size_t index);
    void Finish(Task& t);
    void MaybeCompact();

    std::vector<Task> tasks_;
    RoutineId lastId_ = 0;
    size_t live_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
