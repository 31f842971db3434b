// Traffic and navigation costs on a city-sized grid: one drive step of 200
// lane followers (reported per car), and a path across the whole city.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/LaneContainer.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"

using namespace platform;

namespace {

// Nine blocks of 150 m with 16 m streets between: about 1.5 km a side.
constexpr int kBlocks = 9;
constexpr float kBlock = 150.f;
constexpr float kStreet = 16.f;
constexpr float kPitch = kBlock + kStreet;

// Streets are 166 apart, so the last one, number 9, runs at 1494.
float StreetCentre(int i) { return static_cast<float>(i) * kPitch; }

void BuildLanes() {
    // Each axis has ten streets, and each street is cut into nine roads that end at the crossings:
    // 180 two-way roads in all. The cuts give lanes ends to be linked at every crossing.
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = 0; i <= kBlocks; ++i) {
            auto* lanes = GameObject::Create(axis ? "column" : "row")->AddComponent<LaneContainer>();
            lanes->autoLinkRadius = 3.2f;
            const float c = StreetCentre(i);
            for (int s = 0; s < kBlocks; ++s) {
                const float a = StreetCentre(s), b = StreetCentre(s + 1);
                const std::vector<Vec3> line =
                    axis == 0 ? std::vector<Vec3>{{a, 0, c}, {b, 0, c}} : std::vector<Vec3>{{c, 0, a}, {c, 0, b}};
                lanes->AddTwoWayRoad(line, 2.f, 13.f);
            }
        }
    }
}

void BM_TrafficStep(benchmark::State& state) {
    const bool bodies = state.range(0) != 0;
    constexpr int kCars = 200;
    auto world = std::make_unique<World>();
    // The fixed seed gives the runs with and without bodies the same random sequence, so their
    // costs can be compared.
    Random::Seed(3);
    BuildLanes();
    auto net = TrafficNetwork::Current();
    const Vec3 centre(StreetCentre(kBlocks) * 0.5f, 0.f, StreetCentre(kBlocks) * 0.5f);
    int placed = 0;
    // Draws points until 200 cars are placed. A miss or an occupied spot just draws again, so the
    // loop relies on the grid having room for all of them. The radius of 2000 covers the whole
    // city, whose corners are about 1056 from the centre.
    while (placed < kCars) {
        auto hit = net->RandomPointInRing(centre, 0.f, 2000.f, Vec3(0.f));
        if (!hit || !net->IsFree({hit->container, hit->lane}, hit->along, 14.f)) continue;
        GameObject* go = GameObject::Create("car");
        if (bodies) {
            go->AddComponent<BoxCollider>();
            // Kinematic, so the follower decides where the car goes and physics does not push it
            // about.
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        go->AddComponent<LaneFollower>()->PlaceOn(*hit->container, hit->lane, hit->along, 10.f);
        ++placed;
    }
    GameObject* player = GameObject::Create("player");
    player->transform().SetPosition(centre);
    net->SetPlayer(&player->transform());
    const float dt = Time::fixedDeltaTime();
    world->Step(500, dt);  // ten seconds: queues form at the crossings

    for (auto _ : state) world->Step(1, dt);  // one frame, one drive step

    int moving = 0;
    // The comparison adds 0 or 1. The count tells whether per_car describes flowing traffic or
    // mostly standing queues.
    for (LaneFollower* f : net->followers()) moving += f->speed() > 0.5f;
    state.counters["moving"] = moving;
    // Inverted rate, so time per car and step: 1000 steps of 200 cars in 0.2 s would show as 1 µs.
    state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCars,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Done by hand because locals declared after world, net among them, would otherwise be
    // destroyed before it.
    world.reset();
}
BENCHMARK(BM_TrafficStep)->Arg(0)->Arg(1)->ArgName("kinematic_bodies")->Unit(benchmark::kMicrosecond);

// Streets and crossings as drivable quads; the blocks are left out.
void CitySurface(std::vector<Vec3>& v, std::vector<uint32_t>& idx) {
    // Half a street is 8, so the surface reaches from -8 to 1502 on both axes.
    const float h = kStreet * 0.5f, end = StreetCentre(kBlocks) + h;
    auto quad = [&](float x0, float z0, float x1, float z1) {
        // Index of the quad's first corner, so it has to be read before the four corners are
        // added.
        const uint32_t b = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
        // Both triangles are wound so that their normals point up (+y), which holds only while x0
        // < x1 and z0 < z1.
        idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    };
    for (int i = 0; i <= kBlocks; ++i) {
        const float c = StreetCentre(i);
        // Ten rows and 90 column pieces make 100 quads. The first column piece spans z = 8 to 158,
        // so it meets the rows edge to edge without overlapping them.
        quad(-h, c - h, end, c + h);  // rows run the full width
        for (int s = 0; s < kBlocks; ++s)  // columns between the rows
            quad(c - h, StreetCentre(s) + h, c + h, StreetCentre(s + 1) - h);
    }
}

void BM_NavMeshBuildCity(benchmark::State& state) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    CitySurface(v, idx);
    for (auto _ : state) {
        // A new mesh for each iteration, so a full build is timed. The counters are set inside the
        // loop because the mesh is gone after it.
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(v, idx));
        state.counters["tiles"] = mesh.tileCount();
        state.counters["polygons"] = mesh.polygonCount();
    }
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PathAcrossCity(benchmark::State& state) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    CitySurface(v, idx);
    NavMesh mesh;
    if (!mesh.Build(v, idx)) {
        state.SkipWithError(mesh.error().c_str());
        return;
    }
    // Corner to corner, and a diagonal through the middle.
    const Vec3 from(0, 0, 0), to(StreetCentre(kBlocks), 0, StreetCentre(kBlocks));
    std::vector<Vec3> corners;
    // The buffer is reserved before the timing and reused by each search, to keep allocation out
    // of the result.
    corners.reserve(512);
    for (auto _ : state) {
        if (!mesh.FindPath(from, to, corners)) {
            state.SkipWithError("no path across the city");
            return;
        }
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossCity)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
