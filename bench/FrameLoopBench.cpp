// Frame cost per behaviour: 10,000 behaviours with Update, FixedUpdate and a
// running routine each, one fixed step per frame, interleaved frame for
// frame with the floor: the same work on 10,000 plain structs in a loop (a
// position written, a timer that fires every 0.1 s). An empty world's frame
// is measured too, the cost that does not grow with behaviours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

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

// The same per-object work without the engine.
struct Plain {
    float acc = 0, timer = 0.1f;
    Vec3 position{0.f};
    int ticks = 0;
};

void PlainFrame(std::vector<Plain>& all, float dt) {
    for (Plain& p : all) p.position = Vec3(p.acc, 0, 0);
    for (Plain& p : all) p.acc += dt;
    for (Plain& p : all)
        if ((p.timer -= dt) <= 0.f) {
            p.timer += 0.1f;
            ++p.ticks;
        }
}

double perBehaviour = 0, perPlain = 0, emptyFrame = 0;

void BM_EmptyWorldFrame(benchmark::State& state) {
    World world;
    world.Step(10, Time::fixedDeltaTime());
    for (auto _ : state) world.Frame(Time::fixedDeltaTime());
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameLoopAgainstPlainLoop(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("w")->AddComponent<Worker>();
    std::vector<Plain> plain(static_cast<size_t>(n));
    const float dt = Time::fixedDeltaTime();
    world.Step(10, dt);
    double ours = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Frame(dt);
        const auto t1 = Clock::now();
        PlainFrame(plain, dt);
        benchmark::DoNotOptimize(plain.data());
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    perBehaviour = ours / frames / n;
    perPlain = floor / frames / n;
    state.counters["ns_per_behaviour"] = perBehaviour * 1e9;
    state.counters["ns_per_plain"] = perPlain * 1e9;
    state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_FrameLoopAgainstPlainLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.benchmark_name() == "BM_EmptyWorldFrame" && r.iterations > 0) emptyFrame = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (perPlain > 0)
        std::printf("frame loop / plain loop, per behaviour: %.1f (%.1f ns vs %.1f ns); an empty world's frame %.0f ns\n",
                    perBehaviour / perPlain, perBehaviour * 1e9, perPlain * 1e9, emptyFrame * 1e3);
    benchmark::Shutdown();
    return 0;
}
