// A headless frame of the shipped city with the parked player's car, as
// plain traffic and during a chase of all six police cars (AI drivers with
// path plans over the navigation mesh, the minimap alarm, the siren): the
// difference is what a chase costs a frame.
#include <benchmark/benchmark.h>

#include "BenchDataDir.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/driving/police/PoliceCommander.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

double plainUs = 0, chaseUs = 0;

// `chase`: the police are told to chase first and given five seconds to get going.
double FrameUs(benchmark::State& state, bool chase) {
    const BenchDataDir data;
    if (!data) {
        state.SkipWithError("no temporary folder");
        return 0;
    }
    Random::Seed(5);
    auto world = std::make_unique<World>();
    if (!SceneManager::LoadSceneNow("GameScene")) {
        state.SkipWithError("GameScene did not load");
        return 0;
    }
    world->Step(600);  // traffic and police spawned and on their way
    if (chase) {
        Bus::Broadcast(game::GameConstants::CHASE_PLAYER_EVENT, true);
        world->Step(300);
    }
    long frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world->Frame(1.f / 60.f);
        ++frames;
    }
    const double us = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(frames) * 1e6;
    if (chase) {
        const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
        state.counters["chasing"] = police && police->IsAlert() ? 1 : 0;
        state.counters["police_cars"] = police ? static_cast<double>(police->policeCars.size()) : 0;
    }
    return us;
}

}  // namespace

static void BM_PlainCityFrame(benchmark::State& state) { plainUs = FrameUs(state, false); }
static void BM_ChaseCityFrame(benchmark::State& state) { chaseUs = FrameUs(state, true); }
BENCHMARK(BM_PlainCityFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_ChaseCityFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (plainUs > 0 && chaseUs > 0)
        std::printf("a six-car chase costs %.1f us a frame over plain traffic (%.1f us vs %.1f us)\n",
                    chaseUs - plainUs, chaseUs, plainUs);
    benchmark::Shutdown();
    return 0;
}
