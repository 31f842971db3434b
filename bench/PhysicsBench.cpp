// One fixed step of a driving world (a player car, 50 more cars, a few
// hundred city blocks, a walled ground) through our physics layer and
// through Bullet used directly, with the same settings; prints the ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

constexpr int kCars = 51;
// Google Benchmark puts this count into the run names, and main looks those names up with 3000
// written out. Change both together, or the ratio line is no longer printed.
constexpr int kSteps = 3000;
constexpr float kDt = 0.02f;
const Vec3 kCarSize{1.8f, 1.4f, 4.2f};
constexpr float kCarMass = 1200.f;

struct Block {
    Vec3 pos;
    Vec3 size;
};

// The ground, four walls and a grid of blocks with streets between them.
std::vector<Block> City() {
    std::vector<Block> b;
    // Centred at y = -0.5 and 1 high, so the top face lies at y = 0, where the blocks stand.
    b.push_back({{0, -0.5f, 0}, {400, 1, 400}});
    b.push_back({{0, 5, 200}, {400, 10, 1}});
    b.push_back({{0, 5, -200}, {400, 10, 1}});
    b.push_back({{200, 5, 0}, {1, 10, 400}});
    b.push_back({{-200, 5, 0}, {1, 10, 400}});
    // 18 by 18 gives 324 blocks. Centres are 20 apart and blocks 12 wide, which leaves streets 8
    // wide.
    for (int x = 0; x < 18; ++x)
        for (int z = 0; z < 18; ++z) {
            // Heights run from 4 to 20 in steps of 2 and are the same on each call, so both worlds
            // get the same city. For x = 1, z = 1: 10 % 9 = 1, so h = 6.
            const float h = 4.f + static_cast<float>((x * 7 + z * 3) % 9) * 2.f;
            b.push_back({{-170.f + 20.f * static_cast<float>(x), h * 0.5f, -170.f + 20.f * static_cast<float>(z)}, {12, h, 12}});
        }
    return b;
}

// Cars are 1.4 high, so a centre at 0.8 starts them 0.1 above the ground. Car 6 starts at x =
// -138, z = -170.
Vec3 CarStart(int i) { return {-180.f + 7.f * static_cast<float>(i), 0.8f, -180.f + 10.f * static_cast<float>(i % 5)}; }

// The same driving force for a car in both worlds: round the streets.
Vec3 Drive(int car, int step) {
    // Neighbouring cars push 0.7 rad apart, and each direction turns by 0.004 rad a step, a full
    // circle in about 1571 steps. The strength stays at 9000, which on 1200 kg is an acceleration
    // of 7.5.
    const float a = 0.7f * static_cast<float>(car) + 0.004f * static_cast<float>(step);
    return {9000.f * std::cos(a), 0.f, 9000.f * std::sin(a)};
}

// What a damage component does with a contact: read it.
class HitCounter : public Behaviour {
public:
    int hits = 0;
    float impulse = 0.f;
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        impulse += glm::length(c.impulse) * c.otherMass();
    }
};

void BM_PhysicsLayer(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Get();
    // The fixed step equals the frame time passed to Frame below, to keep one physics step per
    // iteration. The raw Bullet loop steps by the same kDt.
    Time::SetFixedDeltaTime(kDt);
    for (const Block& b : City()) {
        GameObject* go = GameObject::Create("Block");
        go->transform().SetPosition(b.pos);
        // No Rigidbody is added to a block, the counterpart of the zero-mass bodies on the Bullet
        // side.
        go->AddComponent<BoxCollider>()->SetSize(b.size);
    }
    std::vector<Rigidbody*> cars;
    for (int i = 0; i < kCars; ++i) {
        GameObject* go = GameObject::Create(i == 0 ? "Player" : "Car");
        go->transform().SetPosition(CarStart(i));
        go->AddComponent<BoxCollider>()->SetSize(kCarSize);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(kCarMass);
        // The Bullet cars keep that library's default of no damping, so drag has to be zero here
        // for the two worlds to match.
        rb->SetAngularDrag(0.f);
        go->AddComponent<HitCounter>();
        cars.push_back(rb);
    }
    int step = 0;
    for (auto _ : state) {
        // Forces are added again before each step, because Bullet clears them once a step is done.
        for (int i = 0; i < kCars; ++i) cars[static_cast<size_t>(i)]->AddForce(Drive(i, step));
        world.Frame(kDt);
        ++step;
    }
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_PhysicsLayer)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_RawBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes bounding boxes for active bodies only, so the several hundred resting
    // blocks cost nothing here.
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Block& b : City()) {
        // btBoxShape takes half extents, hence the 0.5.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        // Zero mass makes the body static. The body keeps a bare pointer to its shape, so shapes
        // is declared before bodies and is destroyed after it.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shapes.back().get());
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // Set before addRigidBody, which computes the bounding box from this transform. A static
        // body moved afterwards would keep its old box, as forced updates are off.
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.pos.x, b.pos.y, b.pos.z)));
        world.addRigidBody(bodies.back().get());
    }
    btBoxShape carShape(btVector3(kCarSize.x, kCarSize.y, kCarSize.z) * 0.5f);
    btVector3 inertia;
    carShape.calculateLocalInertia(kCarMass, inertia);
    std::vector<btRigidBody*> cars;
    for (int i = 0; i < kCars; ++i) {
        // All cars share one shape and one inertia. There is no motion state, so poses are read
        // straight from the body.
        btRigidBody::btRigidBodyConstructionInfo info(kCarMass, nullptr, &carShape, inertia);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* car = bodies.back().get();
        const Vec3 p = CarStart(i);
        car->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        car->setSleepingThresholds(0.05f, 0.05f);
        // As the layer sets it: from the smallest half extent, margin included.
        const float smallest = kCarSize.x * 0.5f + carShape.getMargin();
        car->setCcdMotionThreshold(smallest * 0.5f);
        car->setCcdSweptSphereRadius(smallest * 0.4f);
        world.addRigidBody(car);
        cars.push_back(car);
    }
    std::vector<btTransform> poses(kCars);
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            const Vec3 f = Drive(i, step);
            cars[static_cast<size_t>(i)]->applyCentralForce(btVector3(f.x, f.y, f.z));
            // A sleeping body is not integrated, so the car is woken for the force to take effect.
            cars[static_cast<size_t>(i)]->activate(true);
        }
        // With zero substeps Bullet takes one step of exactly the time given, without its internal
        // clock or interpolation.
        world.stepSimulation(kDt, 0, kDt);
        // Copying the poses out is part of the timed work, and DoNotOptimize keeps the compiler
        // from dropping it.
        for (int i = 0; i < kCars; ++i) poses[static_cast<size_t>(i)] = cars[static_cast<size_t>(i)]->getWorldTransform();
        benchmark::DoNotOptimize(poses.data());
        ++step;
    }
    // The bodies vector is declared after the world and so is destroyed before it. Taking the
    // objects out first keeps the world's destructor from touching freed bodies. Going backwards
    // keeps the indices still to visit valid.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}
BENCHMARK(BM_RawBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per step so main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perStep;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted time is per iteration and in the benchmark's own unit, microseconds here,
        // as the printed line expects. Runs without iterations are left out.
        for (const Run& r : runs)
            if (r.iterations > 0) perStep[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto layer = reporter.perStep.find("BM_PhysicsLayer/iterations:3000");
    const auto raw = reporter.perStep.find("BM_RawBullet/iterations:3000");
    // A command-line filter can leave out either benchmark. Then there is no ratio to print, and
    // the check on raw also prevents a division by zero.
    if (layer != reporter.perStep.end() && raw != reporter.perStep.end() && raw->second > 0)
        std::printf("physics layer / raw Bullet, time per step: %.3f (%.1f us vs %.1f us)\n", layer->second / raw->second,
                    layer->second, raw->second);
    benchmark::Shutdown();
    return 0;
}
