// The game's physics workload through our layer and through Bullet used
// directly, in one process, interleaved step by step: the shipped city's
// static world (every collider CityBuilder makes) and 50 raycast cars
// driving its streets (the game's own VehicleDynamics on both sides), each
// side reading the contacts that start every step the way the game does
// (impulse, contact points, relative velocity). Prints the ratio.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/world/CityBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleDynamics.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kCars = 50;
constexpr int kSteps = 3000;  // a minute of game time
// Both sides advance by this step, so step n means the same moment of game time in each.
constexpr float kDt = 0.02f;
constexpr float kMass = 1150.f;
// Measured from the car object's origin. A Bullet body's origin is its centre of mass, so the raw
// side and the wheels shift by this amount.
const Vec3 kCentreOfMass{0.f, -0.08f, 0.05f};
struct Part {
    Vec3 size, centre;
};
// Two stacked boxes: the lower spans -0.11 to 0.45 in height, the upper 0.44 to 0.92, so they
// overlap by a centimetre and leave no gap.
const Part kChassis[2] = {{{1.76f, 0.56f, 4.05f}, {0.f, 0.17f, 0.f}}, {{1.46f, 0.48f, 2.0f}, {0.f, 0.68f, 0.25f}}};
// Forward is -Z, so the first two are the front wheels; AddWheels relies on this order.
const Vec3 kWheels[4] = {{-0.8f, 0.f, -1.33f}, {0.8f, 0.f, -1.33f}, {-0.8f, 0.f, 1.3f}, {0.8f, 0.f, 1.3f}};

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Each car keeps to a lane of its street, weaving a little, and turns back
// at the city's edge: the same driver on both sides, reading its own car.
struct Route {
    bool alongX = true;
    float line = 0.f;  // the lane's other coordinate
    float dir = 1.f;   // which way along the axis
};

// Even cars drive along X, odd ones along Z, and the direction flips after each pair. With 9
// blocks, car 10 gets street 1 + 10 % 8 = 3, along X, towards +X. The city needs more than one
// block, since blocks - 1 is a divisor here and in Start.
Route RouteOf(const game::CityBuilder& city, int i) {
    const int street = 1 + i % (city.blocks - 1);
    return Route{i % 2 == 0, city.StreetCentre(street) + 3.f, (i / 2) % 2 ? 1.f : -1.f};
}

void Start(const game::CityBuilder& city, int i, Vec3& pos, Quat& rot) {
    const Route r = RouteOf(city, i);
    // Cars that share a street start 150 apart per round of streets, with a stagger on top. With 9
    // blocks, car 10 starts at -560 + 150 * 1 + 37 * 1 = -373.
    const float along = -560.f + 150.f * float(i / (city.blocks - 1)) + 37.f * float(i % 3);
    pos = r.alongX ? Vec3(along, 0.7f, r.line) : Vec3(r.line, 0.7f, along);
    rot = LookRotation(r.alongX ? Vec3(r.dir, 0.f, 0.f) : Vec3(0.f, 0.f, r.dir));
}

// Steers from the pose the last step left in Bullet, and may reverse the route it is given, so
// each side must keep its own routes.
VehicleDynamics::Intent Drive(Route& r, const btRigidBody& body, int car, int step) {
    const btTransform& t = body.getWorldTransform();
    const Vec3 pos(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z());
    // The car's local -Z in world space; its height is dropped below, so steering works on the
    // ground plane.
    const btVector3 fb = t.getBasis() * btVector3(0, 0, -1);
    const Vec3 forward(fb.x(), 0.f, fb.z());
    const float along = r.alongX ? pos.x : pos.z;
    // Multiplying by the direction tests only the edge ahead. At 641 heading +1 the route flips,
    // the product becomes -641, and it cannot flip back until the far edge.
    if (along * r.dir > 640.f) r.dir = -r.dir;
    const Vec3 way = r.alongX ? Vec3(r.dir, 0.f, 0.f) : Vec3(0.f, 0.f, r.dir);
    const Vec3 right(-way.z, 0.f, way.x);  // of the way ahead, looking along it
    // A sideways sway of up to 1.5 either way, taking about 1571 steps or 31 seconds a cycle; the
    // car number shifts the phase so the cars do not sway together.
    const float target = 1.5f * std::sin(0.004f * float(step) + 1.7f * float(car));
    // Positive when the car is to the right of its target. Only the distance across the lane
    // counts, because `right` has no part along the street or upwards.
    const float offset = glm::dot(pos - (r.alongX ? Vec3(0.f, 0.f, r.line) : Vec3(r.line, 0.f, 0.f)), right) - target;
    VehicleDynamics::Intent in;
    // Eases off while the car still faces away from its route, as it does just after a reversal.
    in.throttle = glm::dot(forward, way) > 0.f ? 0.85f : 0.4f;
    // The first term pulls back to the lane, the second lines up the heading. A car 2 to the right
    // and parallel to the lane gets -0.3, which is to the left.
    in.steer = std::clamp(-0.15f * offset - 1.5f * glm::dot(forward, right), -1.f, 1.f);
    in.steerTarget = in.steer * 0.5f;
    in.maxSpeed = 22.f;
    in.driveForce = 6500.f;
    return in;
}

void AddWheels(VehicleDynamics& dyn, const VehicleTuning& tuning) {
    for (int w = 0; w < 4; ++w) {
        VehicleDynamics::WheelSetup s;
        // The mounting point sits one rest length above the wheel's place, so a wheel hanging at
        // rest length lands on its kWheels position. It is relative to the centre of mass, where
        // the body's origin is.
        s.connection = kWheels[w] + kUp * tuning.suspensionRestLength - kCentreOfMass;
        s.radius = tuning.wheelRadius;
        // Wheels 0 and 1 steer; 2 and 3 take the drive and the handbrake.
        s.front = s.steer = w < 2;
        s.drive = s.handbrake = w >= 2;
        dyn.AddWheel(s);
    }
}

// What a damage component reads from a collision.
struct Hits {
    long count = 0;
    double impulse = 0, speed = 0;
    void Add(const Vec3& impulse, const Vec3& relativeVelocity) {
        ++count;
        // The parameter hides the member of the same name, hence `this->`.
        this->impulse += glm::length(impulse);
        speed += glm::length(relativeVelocity);
    }
};

class HitCounter : public Behaviour {
public:
    // Shared by all cars of the layer side. It must be set before the first step, since the
    // callback uses it unchecked.
    Hits* hits = nullptr;
    void OnCollisionEnter(const Collision& c) override { hits->Add(c.impulse, c.relativeVelocity); }
};

struct LayerSide {
    // Declared first so that it is destroyed last, after the cars that ride on its bodies.
    World world;
    VehicleTuning tuning;
    game::CityBuilder* city = nullptr;
    std::vector<std::unique_ptr<VehicleDynamics>> cars;
    std::vector<Route> routes;
    Hits hits;

    LayerSide() {
        // Makes one Frame of kDt a single fixed step, matching the raw side's one step per call.
        Time::SetFixedDeltaTime(kDt);
        // Must exist before the cars, whose starts and routes are worked out from its streets;
        // RawSide later copies its colliders.
        city = GameObject::Create("City")->AddComponent<game::CityBuilder>();
        PhysicsWorld& physics = PhysicsWorld::Get();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < kCars; ++i) {
            GameObject* go = GameObject::Create("Car");
            Vec3 p;
            Quat q;
            Start(*city, i, p, q);
            go->transform().SetPositionAndRotation(p, q);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(kMass);
            rb->SetCenterOfMass(kCentreOfMass);
            // Matched by DISABLE_DEACTIVATION on the raw side; a sleeping car would make one
            // side's steps cheaper.
            rb->SetSleepAllowed(false);
            for (const Part& part : kChassis) {
                auto* box = go->AddComponent<BoxCollider>();
                box->SetSize(part.size);
                box->SetCenter(part.centre);
                box->SetFriction(0.4f);
            }
            go->AddComponent<HitCounter>()->hits = &hits;
            bodies.push_back(rb);
            routes.push_back(RouteOf(*city, i));
        }
        physics.SyncTransforms();  // the bodies exist in Bullet before the cars ride on them
        for (Rigidbody* rb : bodies) {
            cars.push_back(std::make_unique<VehicleDynamics>(physics.native(), rb->native(), tuning));
            AddWheels(*cars.back(), tuning);
            physics.AddAction(cars.back().get());
        }
    }
    // The physics world does not own the actions, so they are unhooked while the cars still exist.
    ~LayerSide() {
        for (auto& car : cars) PhysicsWorld::Get().RemoveAction(car.get());
    }
    void Step(int step) {
        for (int i = 0; i < kCars; ++i)
            cars[size_t(i)]->in = Drive(routes[size_t(i)], *cars[size_t(i)]->native()->getRigidBody(), i, step);
        world.Frame(kDt);
    }
};

// Bullet alone, built to the same numbers the layer builds from: the same
// shapes, margins, poses, friction, mass and CCD settings.
struct RawSide {
    // The world keeps pointers to the four members above it, so they must be built before it and
    // destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    VehicleTuning tuning;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<VehicleDynamics>> cars;
    std::vector<btTransform> poses;
    std::vector<Route> routes;
    Hits hits;
    // A pair stored with the lower address first, so it compares equal whichever way round Bullet
    // reports it.
    struct Touch {
        const btCollisionObject* a;
        const btCollisionObject* b;
        bool operator<(const Touch& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Touch& o) const { return a == o.a && b == o.b; }
    };
    // `before` holds last step's pairs, sorted and without duplicates; `touching` is filled during
    // this step.
    std::vector<Touch> touching, before;

    // A fifth of the thinnest half extent, capped at 0.04: a half extent of 0.1 gives 0.02, while
    // the lower chassis box with 0.28 would give 0.056 and gets 0.04.
    static float BoxMargin(const btVector3& half) {
        return std::min(0.04f, float(std::min(half.x(), std::min(half.y(), half.z()))) * 0.2f);
    }

    explicit RawSide(const LayerSide& layer) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet would otherwise recompute the bounds of the whole static city in each step.
        // Static bounds are taken when an object is added, so its pose must be set before that.
        world.setForceUpdateAllAabbs(false);
        std::vector<Collider*> colliders;
        layer.city->gameObject().GetComponentsInChildren(colliders);
        for (Collider* c : colliders) {
            const Transform& t = c->transform();
            // A mirrored object has a negative scale, which would turn half extents negative.
            const Vec3 scale = glm::abs(t.lossyScale());
            std::unique_ptr<btCollisionShape> shape;
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                const btVector3 half = Bt(box->size() * scale * 0.5f);
                shape = std::make_unique<btBoxShape>(half);
                shape->setMargin(BoxMargin(half));
            } else if (auto* hull = dynamic_cast<ConvexCollider*>(c)) {
                auto h = std::make_unique<btConvexHullShape>();
                // `false` puts off the bounds update per point; the single recalculation after the
                // loop is then required.
                for (const Vec3& p : hull->points()) h->addPoint(Bt(p * scale), false);
                h->recalcLocalAabb();
                h->setMargin(0.01f);
                shape = std::move(h);
            } else {
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            // A trigger still produces contacts but pushes nothing.
            o->setCollisionFlags(c->isTrigger() ? btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                : btCollisionObject::CF_STATIC_OBJECT);
            o->setFriction(c->friction());
            o->setRestitution(c->bounciness());
            o->setWorldTransform(btTransform(Bt(t.rotation()), Bt(t.TransformPoint(c->center()))));
            // Static objects are masked out against each other, so the city's own neighbours never
            // form pairs.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(o));
        }
        // One shape serves all the cars. `false` leaves out the child tree, which two boxes do not
        // need.
        auto compound = std::make_unique<btCompoundShape>(false, 2);
        for (const Part& part : kChassis) {
            const btVector3 half = Bt(part.size * 0.5f);
            shapes.push_back(std::make_unique<btBoxShape>(half));
            shapes.back()->setMargin(BoxMargin(half));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(part.centre - kCentreOfMass)),
                                    shapes.back().get());
        }
        btVector3 inertia, lo, hi;
        compound->calculateLocalInertia(kMass, inertia);
        compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // Here half the height: the boxes span 1.03, so 0.515. That gives a motion threshold of
        // about 0.26 and a sweep radius of about 0.21; at 22 m/s a car moves 0.44 a step, so it is
        // swept.
        const float smallest = float(half[half.minAxis()]);
        for (int i = 0; i < kCars; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, compound.get(), inertia);
            info.m_friction = 0.4f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            Vec3 p;
            Quat q;
            Start(*layer.city, i, p, q);
            // Start gives the object's origin; turning the offset by the car's rotation and adding
            // it gives the centre of mass that Bullet wants.
            body->setWorldTransform(btTransform(Bt(q), Bt(p + q * kCentreOfMass)));
            body->forceActivationState(DISABLE_DEACTIVATION);
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
            world.addRigidBody(body);
            cars.push_back(std::make_unique<VehicleDynamics>(&world, body, tuning));
            AddWheels(*cars.back(), tuning);
            world.addAction(cars.back().get());
            routes.push_back(RouteOf(*layer.city, i));
        }
        // The bodies point at the compound and the compound at its boxes. Moving the owner keeps
        // the address, and `shapes` is declared before `bodies`, so it outlives them.
        shapes.push_back(std::move(compound));
        poses.resize(kCars);
        // Room taken up front keeps vector growth out of the timed steps.
        touching.reserve(512);
        before.reserve(512);
    }
    ~RawSide() {
        // Bodies, statics and shapes are destroyed before the world, so it must let go of them
        // here. Going backwards keeps the remaining indices valid as the array shrinks.
        for (auto& car : cars) world.removeAction(car.get());
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    void Step(int step) {
        for (int i = 0; i < kCars; ++i) {
            btRigidBody* b = bodies[size_t(i)].get();
            // Scales the spin by 1 - 0.05 * 0.02 = 0.999 a step.
            b->setAngularVelocity(b->getAngularVelocity() * (1.f - 0.05f * kDt));  // the layer's angular drag
            cars[size_t(i)]->in = Drive(routes[size_t(i)], *b, i, step);
        }
        // Zero substeps makes Bullet take exactly one step of kDt, with no leftover time carried
        // over.
        world.stepSimulation(kDt, 0, kDt);
        for (int i = 0; i < kCars; ++i) poses[size_t(i)] = bodies[size_t(i)]->getWorldTransform();
        // Has to follow the step, because the impulses it reads are those the solver has just
        // applied.
        ReadContacts();
    }

    // The pairs touching this step; those that were not last step are hits.
    void ReadContacts() {
        touching.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            bool touches = false;
            // A manifold can exist for shapes that are merely near. It counts as touching once a
            // point has closed its gap or carried an impulse.
            for (int j = 0; j < pm->getNumContacts() && !touches; ++j)
                touches = pm->getContactPoint(j).getDistance() <= 0.f || pm->getContactPoint(j).getAppliedImpulse() > 0.f;
            if (!touches) continue;
            const btCollisionObject* a = pm->getBody0();
            const btCollisionObject* b = pm->getBody1();
            const Touch t = a < b ? Touch{a, b} : Touch{b, a};
            touching.push_back(t);
            // Relies on `before` being sorted. A car leaning on a wall for ten steps is a hit in
            // the first only.
            if (std::binary_search(before.begin(), before.end(), t)) continue;
            btVector3 impulse(0, 0, 0), velocity(0, 0, 0);
            // The impulse adds up over all the points, while the velocity ends as that of the last
            // point.
            for (int j = 0; j < pm->getNumContacts(); ++j) {
                const btManifoldPoint& pt = pm->getContactPoint(j);
                impulse += pt.m_normalWorldOnB * pt.getAppliedImpulse();
                // Gives null for the city's plain collision objects, whose velocity is then taken
                // as zero.
                const auto* ra = btRigidBody::upcast(a);
                const auto* rb = btRigidBody::upcast(b);
                const btVector3 va = ra ? ra->getVelocityInLocalPoint(pt.getPositionWorldOnA() - ra->getCenterOfMassPosition()) : btVector3(0, 0, 0);
                const btVector3 vb = rb ? rb->getVelocityInLocalPoint(pt.getPositionWorldOnB() - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
                velocity = va - vb;
            }
            const Vec3 i(impulse.x(), impulse.y(), impulse.z()), v(velocity.x(), velocity.y(), velocity.z());
            // Delivered to each car of the pair.
            if (!a->isStaticObject()) hits.Add(i, v);
            // So a car against a wall adds one hit, and a car against a car adds two.
            if (!b->isStaticObject()) hits.Add(i, v);
        }
        // Sorting readies the list for the next step's search, and a pair with several manifolds
        // is cut to one entry. The swap then makes it `before` and keeps both buffers for reuse.
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        std::swap(touching, before);
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Kept outside the benchmark function because main prints them after it has returned.
double layerTotal = 0, rawTotal = 0;
long layerHits = 0, rawHits = 0;

void BM_PhysicsSideBySide(benchmark::State& state) {
    // The layer side comes first: RawSide's constructor reads the finished city from it.
    LayerSide layer;
    RawSide raw(layer);
    int step = 0;
    double layerSpeed = 0, rawSpeed = 0;  // summed over cars and steps
    for (auto _ : state) {
        const auto t0 = Clock::now();
        layer.Step(step);
        const auto t1 = Clock::now();
        raw.Step(step);
        const auto t2 = Clock::now();
        layerTotal += Seconds(t0, t1);
        rawTotal += Seconds(t1, t2);
        // Runs after the last clock reading, so gathering speeds is charged to neither side.
        for (int i = 0; i < kCars; ++i) {
            layerSpeed += std::abs(layer.cars[size_t(i)]->out().forwardSpeed);
            rawSpeed += std::abs(raw.cars[size_t(i)]->out().forwardSpeed);
        }
        ++step;
    }
    layerHits = layer.hits.count;
    rawHits = raw.hits.count;
    const double n = double(state.iterations());
    state.counters["layer_us"] = layerTotal / n * 1e6;
    state.counters["raw_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = layerTotal / rawTotal;
    state.counters["colliders"] = double(raw.statics.size());
    state.counters["hits_layer"] = double(layerHits);
    state.counters["hits_raw"] = double(rawHits);
    // The same workload on both sides: cars driving, on their wheels.
    int layerGrounded = 0, rawGrounded = 0;
    for (int i = 0; i < kCars; ++i) {
        // Each comparison adds 0 or 1: the number of cars with all four wheels down after the last
        // step.
        layerGrounded += layer.cars[size_t(i)]->out().wheelsOnGround == 4;
        rawGrounded += raw.cars[size_t(i)]->out().wheelsOnGround == 4;
    }
    state.counters["mean_speed_layer"] = layerSpeed / (n * kCars);
    state.counters["mean_speed_raw"] = rawSpeed / (n * kCars);
    state.counters["grounded_layer"] = layerGrounded;
    state.counters["grounded_raw"] = rawGrounded;
}
// The fixed count gives 3000 * 0.02 = 60 seconds of driving; main divides its totals by the same
// constant.
BENCHMARK(BM_PhysicsSideBySide)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Still zero if a command-line filter left the benchmark out, and the ratio would then divide
    // by zero.
    if (rawTotal > 0)
        std::printf("physics layer / raw Bullet, %d raycast cars in the city, time per step: %.3f (%.1f us vs %.1f us; "
                    "%ld vs %ld collisions read)\n",
                    kCars, layerTotal / rawTotal, layerTotal / kSteps * 1e6, rawTotal / kSteps * 1e6, layerHits, rawHits);
    benchmark::Shutdown();
    return 0;
}
