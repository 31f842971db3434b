#pragma once
// Delays of the outside services (load times, countdowns), on a clock of
// real seconds that keeps running while the game is paused. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

using ServiceTimerId = uint32_t;

class ServiceTimers {
public:
    ServiceTimers();
    // `fn` runs at the first Advance that reaches now + seconds.
    ServiceTimerId After(double seconds, std::function<void()> fn);
    void Cancel(ServiceTimerId id);
    // Moves the clock on and runs the timers that came due, earliest first.
    void Advance(double seconds);
    double Now() const { return now_; }
    size_t Count() const { return timers_.size(); }

private:
    struct Timer {
        double due;
        ServiceTimerId id;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    double now_ = 0.0;
    ServiceTimerId lastId_ = 0;
};

}  // namespace platform
