// One object carrying N colliders, with and without a body: joining the
// physics world, its first step and going away again. Each should grow
// linearly with N (the complexity line says so).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

void ManyColliders(benchmark::State& state, bool withBody) {
    const int n = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld::Get();
    for (auto _ : state) {
        GameObject* go = GameObject::CreateDormant("Many");
        for (int i = 0; i < n; ++i) {
            auto box = std::make_unique<BoxCollider>();
            // Spread out: coincident boxes are slow inside Bullet's own tree.
            box->SetCenter(Vec3(static_cast<float>(i * 7919 % 1000), static_cast<float>(i * 104729 % 997),
                                static_cast<float>(i * 15485863 % 991)));
            go->AddComponentRaw(std::move(box));
        }
        if (withBody) go->AddComponentRaw(std::make_unique<Rigidbody>());
        go->Awaken();
        world.Frame(Time::fixedDeltaTime());
        GameObject::DestroyImmediate(go);
        world.Frame(Time::fixedDeltaTime());
    }
    state.SetComplexityN(n);
}

void BM_StaticColliders(benchmark::State& state) { ManyColliders(state, false); }
void BM_BodyColliders(benchmark::State& state) { ManyColliders(state, true); }

BENCHMARK(BM_StaticColliders)->RangeMultiplier(2)->Range(1 << 11, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyColliders)->RangeMultiplier(2)->Range(1 << 11, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
