// One headless frame of the shipped city: traffic and police driving round
// the parked player's car, physics, triggers, the minimap, no rendering;
// against the physics step inside it (timed by two systems that run just
// before and just after the physics world's), so the ratio says what the
// rest of the frame costs on top of Bullet's work.
#include <benchmark/benchmark.h>

#include "BenchDataDir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"
#include "platform/traffic/LaneFollower.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point stepStart;
double physicsSeconds = 0, frameSeconds = 0;

struct StepStart : System {
    StepStart() : System(-1000) {}
    void OnFixedStep(float) override { stepStart = Clock::now(); }
};
struct StepEnd : System {
    StepEnd() : System(1000) {}
    void OnFixedStep(float) override {
        physicsSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count();
    }
};

}  // namespace

static void BM_CityFrame(benchmark::State& state) {
    const BenchDataDir data;
    if (!data) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Random::Seed(5);
    {
        auto world = std::make_unique<World>();
        if (!SceneManager::LoadSceneNow("GameScene")) {
            state.SkipWithError("GameScene did not load");
            return;
        }
        world->Step(600);  // traffic spawned and on its way
        StepStart before;
        StepEnd after;
        world->AddSystem(&before);
        world->AddSystem(&after);
        physicsSeconds = 0;
        long steps = 0;
        const auto t0 = Clock::now();
        for (auto _ : state) {
            world->Frame(1.f / 60.f);
            ++steps;
        }
        frameSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        world->RemoveSystem(&before);
        world->RemoveSystem(&after);
        state.counters["physics_us"] = physicsSeconds / double(steps) * 1e6;
        int moving = 0;
        for (const auto& go : world->ActiveScene().objects())
            if (auto* f = go->GetComponent<LaneFollower>(); f && f->onLane() && f->speed() > 0.5f) ++moving;
        state.counters["moving_cars"] = moving;
    }
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (physicsSeconds > 0)
        std::printf("headless city frame / its physics step: %.2f (%.1f us vs %.1f us a frame)\n",
                    frameSeconds / physicsSeconds, frameSeconds / 3000 * 1e6, physicsSeconds / 3000 * 1e6);
    benchmark::Shutdown();
    return 0;
}
