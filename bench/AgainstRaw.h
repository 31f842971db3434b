#pragma once
// Our write against the same upsert on SQLite directly, run interleaved,
// write for write, so that both see the same disk and caches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

struct AgainstRaw {
    double ours = 0;  // mean seconds a write
    double raw = 0;
    double ratio = 0;  // ours / raw

    // `ours(n)` and `raw(n)` write the n-th value. Sets the counters
    // `<oursCounter>`, "raw_us" and "ratio".
    template <class Ours, class Raw>
    static AgainstRaw Run(benchmark::State& state, const char* oursCounter, Ours ours, Raw raw) {
        using Clock = std::chrono::steady_clock;
        int n = 0;
        double a = 0, b = 0;
        for (auto _ : state) {
            ++n;
            const auto t0 = Clock::now();
            ours(n);
            const auto t1 = Clock::now();
            raw(n);
            const auto t2 = Clock::now();
            a += std::chrono::duration<double>(t1 - t0).count();
            b += std::chrono::duration<double>(t2 - t1).count();
        }
        const double count = double(state.iterations());
        AgainstRaw r{a / count, b / count, a / b};
        state.counters[oursCounter] = r.ours * 1e6;
        state.counters["raw_us"] = r.raw * 1e6;
        state.counters["ratio"] = r.ratio;
        return r;
    }
};
