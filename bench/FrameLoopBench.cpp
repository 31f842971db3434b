// Frame cost per behaviour: 10,000 behaviours with Update, FixedUpdate and a
// running routine each, one fixed step per frame.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

namespace {
struct Worker : Behaviour {
    float acc = 0;
    void Update() override { acc += Time::deltaTime(); }
    void FixedUpdate() override { transform().SetLocalPosition({acc, 0, 0}); }
    void OnStart() override { StartRoutine(Tick()); }
    Routine Tick() {
        // Never finishes, so each worker keeps one routine waiting for the whole run.
        for (;;) co_await Wait(0.1f);
    }
};
}  // namespace

static void BM_FrameLoop(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("w")->AddComponent<Worker>();
    // Ten untimed steps let the workers start and launch their routines, so that one-off cost
    // stays out of the loop below.
    world.Step(10, Time::fixedDeltaTime());
    for (auto _ : state) world.Frame(Time::fixedDeltaTime());
    // Inverting the rate gives seconds per behaviour per frame: 10,000 behaviours over 100 frames
    // in 1 s would show as 1 µs.
    state.counters["s_per_behaviour"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
