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
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEffects.h"
#include "platform/vehicle/VehicleManager.h"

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

// The same city with the player's car sliding: handbrake turn after
// handbrake turn, with its tyre smoke, skid marks, engine and squeal.
static void BM_CityFrameSliding(benchmark::State& state) {
    const BenchDataDir data;
    if (!data) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Random::Seed(5);
    auto world = std::make_unique<World>();
    long frame = 0;
    VehicleManager::Get().SetPlayerInput([&frame] {
        const long t = frame % 200;
        VehicleInput in;
        in.throttle = t < 90 ? 1.f : 0.6f;
        in.steer = t < 90 ? 0.f : 1.f;
        in.handbrake = t >= 90 && t < 130;
        return in;
    });
    if (!SceneManager::LoadSceneNow("GameScene")) {
        state.SkipWithError("GameScene did not load");
        return;
    }
    world->Step(60);
    VehicleController* car = VehicleManager::Get().playerVehicle();
    if (!car) {
        state.SkipWithError("no player's car");
        return;
    }
    car->SetInvulnerable(true);
    auto step = [&] {
        if (frame % 200 == 0)
            if (auto hit = TrafficNetwork::Current()->RandomPointInRing(car->transform().position(), 0.f, 300.f, Vec3(0.f)))
                car->Transport(hit->point + Vec3(0.f, 0.6f, 0.f), LookRotation(hit->container->DirectionAt(hit->lane, hit->along)));
        world->Frame(1.f / 60.f);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();
    for (auto _ : state) step();
    if (auto* fx = car->gameObject().GetComponentInChildren<VehicleEffects>()) state.counters["skid_strips"] = fx->liveStrips();
}
BENCHMARK(BM_CityFrameSliding)->Unit(benchmark::kMicrosecond)->Iterations(3000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (physicsSeconds > 0)
        std::printf("headless city frame / its physics step: %.2f (%.1f us vs %.1f us a frame)\n",
                    frameSeconds / physicsSeconds, frameSeconds / 3000 * 1e6, physicsSeconds / 3000 * 1e6);
    benchmark::Shutdown();
    return 0;
}
