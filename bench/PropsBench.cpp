// The physics step of the shipped city with 500 props lying still far from
// the player's car against the same city with none. Props away from the car
// have their colliders off (the car's reach finds them through the prop
// index), so they should cost the physics nothing: `ratio` (props / none) is the figure to watch; it must stay under
// 1.05. Each variant is run several times in turn and its fastest run kept,
// so that a busy machine does not decide the figure.
#include <benchmark/benchmark.h>

#include "BenchDataDir.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "game/driving/props/CollisionMaker.h"
#include "game/driving/props/TriggerCollision.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/System.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point stepStart;
double physicsSeconds = 0;

struct StepStart : System {
    StepStart() : System(-1000) {}
    void OnFixedStep(float) override { stepStart = Clock::now(); }
};
struct StepEnd : System {
    StepEnd() : System(1000) {}
    void OnFixedStep(float) override { physicsSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count(); }
};

// A cone as the city's are built: its collider (off) and switch, its detection volume below.
void Cone(const Vec3& at) {
    GameObject* go = GameObject::Create("BenchCone");
    go->transform().SetPosition(at);
    auto* solid = go->AddComponent<BoxCollider>();
    solid->SetSize({0.45f, 0.7f, 0.45f});
    solid->SetEnabled(false);
    go->AddComponent<Rigidbody>()->SetEnabled(false);
    go->AddComponent<game::CollisionMaker>();
    GameObject* sense = GameObject::Create("Sense", &go->transform());
    auto* box = sense->AddComponent<BoxCollider>();
    box->SetSize({0.55f, 0.8f, 0.55f});
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    sense->AddComponent<game::TriggerCollision>();
}

// Seconds of physics a fixed step, over `frames` frames of the city with `props` props.
double PhysicsStep(int props, int frames, int* bodies) {
    Random::Seed(5);
    auto world = std::make_unique<World>();
    if (!SceneManager::LoadSceneNow("GameScene")) return -1;
    // The shipped props go; the bench places its own.
    if (GameObject* shipped = GameObject::Find("StreetProps")) GameObject::DestroyImmediate(shipped);
    int placed = 0;
    // Sidewalk lines 10 m off the streets along X, east of x = 0, well away from the car.
    for (int row = 0; row < 10 && placed < props; ++row)
        for (float x = 20.f; x < 700.f && placed < props; x += 9.f, ++placed)
            Cone({x, 0.55f, -747.f + 166.f * row + 10.3f});
    world->Step(600);  // traffic spawned and on its way, props at rest
    StepStart before;
    StepEnd after;
    world->AddSystem(&before);
    world->AddSystem(&after);
    physicsSeconds = 0;
    for (int i = 0; i < frames; ++i) world->Frame(1.f / 60.f);
    world->RemoveSystem(&before);
    world->RemoveSystem(&after);
    *bodies = 0;
    for (const auto& go : world->ActiveScene().objects())
        if (go->name() == "BenchCone" && go->GetComponent<Rigidbody>()->enabled()) ++*bodies;
    return physicsSeconds / frames;
}

}  // namespace

static void BM_PropsFarFromTheCar(benchmark::State& state) {
    const BenchDataDir data;
    if (!data) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double none = 1e9, props = 1e9;
    int awake = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            int b = 0;
            none = std::min(none, PhysicsStep(0, 1200, &b));
            props = std::min(props, PhysicsStep(500, 1200, &b));
            awake = std::max(awake, b);
        }
    }
    state.counters["none_us"] = none * 1e6;
    state.counters["props500_us"] = props * 1e6;
    state.counters["ratio"] = props / none;
    state.counters["awake_props"] = awake;
}
BENCHMARK(BM_PropsFarFromTheCar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
