// Traffic and navigation costs on a city-sized grid: one drive step of 200
// lane followers (reported per car), interleaved step for step with the
// floor of that work: 200 plain cars on the same lanes that keep their gap
// to the car ahead and take a linked lane at each end, nothing more (no
// crossings taken in turn, no turns, no player); and a path across the city.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
// Distance from one street centre to the next: 150 + 16 = 166 m.
constexpr float kPitch = kBlock + kStreet;

// Streets are numbered 0 to kBlocks inclusive, so nine blocks have ten streets each way; the last
// centre is at 9 * 166 = 1494 m.
float StreetCentre(int i) { return static_cast<float>(i) * kPitch; }

// Lays ten rows and ten columns, one LaneContainer per street. Each street is cut into one two-way
// road per block, so lanes end at the crossings, where a car can change to another street. The
// lanes go into the current world, which must exist first.
void BuildLanes() {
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

// The floor: each car a lane, a distance along it and a speed.
class PlainTraffic {
public:
    // Copies the lanes out of the active scene, so BuildLanes has to run first; after that nothing
    // here refers to the world. Cars are dropped at random without a spacing check, and Step
    // spreads out those that overlap.
    explicit PlainTraffic(int cars) {
        std::vector<LaneContainer*> containers;
        for (const auto& go : World::Current().ActiveScene().objects())
            if (auto* c = go->GetComponent<LaneContainer>()) containers.push_back(c);
        for (LaneContainer* c : containers)
            for (int l = 0; l < c->laneCount(); ++l)
                lanes_.push_back({c->WorldPoint(l, 0), c->WorldPoint(l, c->pointCount(l) - 1), c->Length(l), c->Speed(l), {}, {}});
        // A lane leads to those that start within 3.2 m of its end, the radius BuildLanes sets for
        // the real lanes. One that also ends within 1 m of this lane's start is refused, as it
        // would lead straight back.
        for (Lane& a : lanes_)
            for (size_t j = 0; j < lanes_.size(); ++j)
                if (glm::distance(a.to, lanes_[j].from) < 3.2f && glm::distance(a.from, lanes_[j].to) > 1.f)
                    a.next.push_back(int(j));
        for (int i = 0; i < cars; ++i) {
            const int lane = int(Random::Range(0, int(lanes_.size())));
            cars_.push_back({lane, Random::Range(0.f, lanes_[size_t(lane)].length), 8.f, Vec3(0.f), Quat(1, 0, 0, 0)});
            lanes_[size_t(lane)].cars.push_back(i);
        }
    }
    // Works in three passes: sort each lane, let each car follow the one ahead, then move cars
    // over lane ends. The lane changes wait for the last pass because they edit the lists the
    // second one walks.
    void Step(float dt) {
        constexpr float kLength = 4.5f, kMinGap = 2.5f, kHeadway = 1.2f, kAccel = 3.f, kBrake = 7.f;
        // The follow pass takes entry k + 1 as the car ahead. Cars that changed lane were appended
        // at the back with a small distance, so the order must be restored every step.
        for (Lane& lane : lanes_)
            std::sort(lane.cars.begin(), lane.cars.end(), [this](int a, int b) { return cars_[size_t(a)].s < cars_[size_t(b)].s; });
        for (Lane& lane : lanes_) {
            for (size_t k = 0; k < lane.cars.size(); ++k) {
                Car& c = cars_[size_t(lane.cars[k])];
                // The front car of a lane sees open road, whatever stands on the next lane. The
                // others read the leader's position from before this step, since the leader is
                // updated after them.
                const float gap = k + 1 < lane.cars.size() ? cars_[size_t(lane.cars[k + 1])].s - c.s - kLength : 1e9f;
                // At 8 m/s a car wants 2.5 + 8 * 1.2 = 12.1 m. A gap of 10 m gives -2.1, used
                // directly as braking in m/s²; a gap of 20 m gives 7.9, cut to kAccel. Overlapping
                // cars have a negative gap and brake.
                const float want = gap - (kMinGap + c.v * kHeadway);
                const float a = std::clamp(want, -kBrake, kAccel);
                c.v = std::clamp(c.v + a * dt, 0.f, lane.speed);
                c.s += c.v * dt;
            }
        }
        for (size_t i = 0; i < cars_.size(); ++i) {
            Car& c = cars_[i];
            Lane* lane = &lanes_[size_t(c.lane)];
            // Without a linked lane the car stays listed here, and its drawn position is held at
            // the lane's end.
            if (c.s > lane->length && !lane->next.empty()) {
                // The overshoot carries over: at 160.2 m on a 160 m lane, the car enters the next
                // one at 0.2 m.
                c.s -= lane->length;
                std::erase(lane->cars, int(i));
                c.lane = lane->next[size_t(Random::Range(0, int(lane->next.size())))];
                lane = &lanes_[size_t(c.lane)];
                lane->cars.push_back(int(i));
            }
            // A unit vector only because the lanes are straight, so that length equals the
            // distance between the ends.
            const Vec3 dir = (lane->to - lane->from) / lane->length;
            c.position = lane->from + dir * std::min(c.s, lane->length);
            c.rotation = LookRotation(dir);
        }
    }
    int moving() const {
        int n = 0;
        for (const Car& c : cars_) n += c.v > 0.5f;
        return n;
    }

private:
    struct Lane {
        Vec3 from, to;
        float length, speed;
        // Indices into lanes_, and below into cars_.
        std::vector<int> next;
        std::vector<int> cars;
    };
    struct Car {
        int lane;
        float s, v;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Lane> lanes_;
    std::vector<Car> cars_;
};

// Indexed by whether the cars have bodies. An entry stays 0 if that variant did not run, which
// main checks; the library may call the benchmark several times, and the last call's figures
// remain.
double perCar[2] = {0, 0}, perPlainCar[2] = {0, 0};

void BM_TrafficStep(benchmark::State& state) {
    const bool bodies = state.range(0) != 0;
    constexpr int kCars = 200;
    auto world = std::make_unique<World>();
    // Both variants start from the same seed, ahead of any random placing.
    Random::Seed(3);
    BuildLanes();
    auto net = TrafficNetwork::Current();
    const Vec3 centre(StreetCentre(kBlocks) * 0.5f, 0.f, StreetCentre(kBlocks) * 0.5f);
    int placed = 0;
    // Draws spots until 200 are accepted, so the lanes must have room for that many with 14 m kept
    // free. The 2000 m radius takes in the whole grid, whose corners are about 1056 m from the
    // centre.
    while (placed < kCars) {
        auto hit = net->RandomPointInRing(centre, 0.f, 2000.f, Vec3(0.f));
        if (!hit || !net->IsFree({hit->container, hit->lane}, hit->along, 14.f)) continue;
        GameObject* go = GameObject::Create("car");
        if (bodies) {
            go->AddComponent<BoxCollider>();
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

    // Built and warmed up for the same 500 steps, so both sides are measured after settling.
    PlainTraffic plain(kCars);
    for (int i = 0; i < 500; ++i) plain.Step(dt);

    // The library's own time for an iteration covers both sides together; these sums split it.
    // Alternating the sides lets changes in machine speed fall on both alike.
    double ours = 0, floor = 0;
    for (auto _ : state) {  // one frame, one drive step, on each side
        const auto t0 = std::chrono::steady_clock::now();
        world->Step(1, dt);
        const auto t1 = std::chrono::steady_clock::now();
        plain.Step(dt);
        const auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
    }

    int moving = 0;
    for (LaneFollower* f : net->followers()) moving += f->speed() > 0.5f;
    const double steps = static_cast<double>(state.iterations());
    perCar[bodies] = ours / steps / kCars;
    perPlainCar[bodies] = floor / steps / kCars;
    state.counters["moving"] = moving;
    state.counters["moving_plain"] = plain.moving();
    state.counters["us_per_car"] = perCar[bodies] * 1e6;
    state.counters["us_per_plain_car"] = perPlainCar[bodies] * 1e6;
    state.counters["ratio"] = ours / floor;
    // The followers belong to the world, so their speeds are read before it goes.
    world.reset();
}
BENCHMARK(BM_TrafficStep)->Arg(0)->Arg(1)->ArgName("kinematic_bodies")->Unit(benchmark::kMicrosecond);

// Streets and crossings as drivable quads; the blocks are left out.
void CitySurface(std::vector<Vec3>& v, std::vector<uint32_t>& idx) {
    const float h = kStreet * 0.5f, end = StreetCentre(kBlocks) + h;
    // Adds four vertices of its own and two triangles wound so that their normals point up (+y).
    // Neighbouring quads share positions but no vertices.
    auto quad = [&](float x0, float z0, float x1, float z1) {
        const uint32_t b = static_cast<uint32_t>(v.size());
        v.insert(v.end(), {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}});
        idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    };
    for (int i = 0; i <= kBlocks; ++i) {
        const float c = StreetCentre(i);
        quad(-h, c - h, end, c + h);  // rows run the full width
        // Each column piece runs from one row's edge to the next, the first from 8 to 158 m, so
        // the crossings are covered once, by the rows. In all 10 + 90 = 100 quads.
        for (int s = 0; s < kBlocks; ++s)  // columns between the rows
            quad(c - h, StreetCentre(s) + h, c + h, StreetCentre(s + 1) - h);
    }
}

void BM_NavMeshBuildCity(benchmark::State& state) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    CitySurface(v, idx);
    for (auto _ : state) {
        // A new mesh each pass, so every build starts from nothing.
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
    // Built once, outside the timed loop: only the path search is measured.
    NavMesh mesh;
    if (!mesh.Build(v, idx)) {
        state.SkipWithError(mesh.error().c_str());
        return;
    }
    // Corner to corner, and a diagonal through the middle.
    const Vec3 from(0, 0, 0), to(StreetCentre(kBlocks), 0, StreetCentre(kBlocks));
    std::vector<Vec3> corners;
    // Room is set aside up front and the vector is reused, to keep its growth out of the timing.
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

// Written out rather than left to the library's macro because the summary needs the figures left
// by the finished runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // A variant left out by a command-line filter has a zero floor and is skipped, which also
    // avoids dividing by zero.
    for (int bodies = 0; bodies < 2; ++bodies)
        if (perPlainCar[bodies] > 0)
            std::printf("traffic step per car%s / plain cars: %.1f (%.2f us vs %.2f us)\n",
                        bodies ? " with kinematic bodies" : "", perCar[bodies] / perPlainCar[bodies], perCar[bodies] * 1e6,
                        perPlainCar[bodies] * 1e6);
    benchmark::Shutdown();
    return 0;
}
