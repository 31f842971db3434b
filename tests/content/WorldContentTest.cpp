// The shipped city and garage scenes: the player's car, traffic with its
// police share, the navigation mesh, the placeholders later work attaches to,
// the police car as a chasing car, and the garage stage.
#include <cstdio>

#include "content/ContentFixture.h"
#include "game/world/CityBuilder.h"
#include "game/world/CityNavMesh.h"
#include "platform/content/JsonReader.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

using namespace content_test;
using namespace platform;

namespace {

// Looks only among the root objects of the current World's active scene; children are reached
// through At.
GameObject* Root(const std::string& name) { return World::Current().ActiveScene().FindRoot(name); }

// Resolves a slash-separated path: the first part names a root, the rest is looked up below it.
// "SpeedGates/SpeedGate_01" finds the root SpeedGates, then its child SpeedGate_01. A path without
// a slash gives the root itself, and a missing part gives null.
GameObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* root = Root(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// Distance on the ground plane, leaving out height, so a car's ride height does not count towards
// a gap.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

class City : public ContentTest {
protected:
    // The World has to exist before the scene is loaded, and the base set-up runs before both so
    // that the load starts from cleared caches and a fresh save.
    void SetUp() override {
        ContentTest::SetUp();
        world = std::make_unique<World>();
        ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    }
    void TearDown() override {
        // Destroyed by hand, because the member would otherwise live on until after the base
        // tear-down has cleared the player registration and the bus.
        world.reset();
        ContentTest::TearDown();
    }
    std::unique_ptr<World> world;
};

TEST_F(City, FillsWithTrafficAroundThePlayersCarAndAboutOneInSevenIsPolice) {
    ErrorWatch watch;
    // 480 steps give the spawner time to put its cars on the lanes round the player.
    world->Step(60 * 8);
    VehicleController* player = VehicleManager::Get().playerVehicle();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().tag(), "Player");

    int traffic = 0, police = 0, placed = 0;
    std::vector<LaneFollower*> followers;
    for (const auto& go : world->ActiveScene().objects()) {
        auto* f = go->GetComponent<LaneFollower>();
        if (!f) continue;
        ++traffic;
        // A car without a place on a lane still counts as traffic, but has no position worth
        // measuring, so the distance limit applies to placed cars only.
        if (go->activeSelf() && f->onLane()) {
            ++placed;
            EXPECT_LT(Flat(f->position(), player->transform().position()), 240.f) << go->name();
        }
        if (go->tag() != "Police") continue;
        ++police;
        // Ordinary traffic until a chase: the car's own drive and AI are off, its icon hidden.
        EXPECT_TRUE(f->following()) << go->name();
        auto* car = go->GetComponent<VehicleController>();
        auto* ai = go->GetComponent<AIDriver>();
        auto* icon = go->GetComponent<MinimapIcon>();
        // Asserted together before the checks below dereference them.
        ASSERT_TRUE(car && ai && icon) << go->name();
        EXPECT_FALSE(car->enabled());
        EXPECT_FALSE(ai->enabled());
        EXPECT_FALSE(icon->IsShown());
    }
    // The totals are exact: 6 of 40 is about one in 6.7. Placement is looser, leaving room for up
    // to 10 cars that have not found a spot yet.
    EXPECT_EQ(traffic, 40);
    EXPECT_EQ(police, 6);
    EXPECT_GE(placed, 30) << "cars waiting for a free spot on the lanes";
    EXPECT_TRUE(watch.clean()) << watch.Describe();
}

TEST_F(City, NavigationMeshJoinsTheStreetsAndLeavesOutTheBuildings) {
    auto* nav = Root("City")->GetComponent<game::CityNavMesh>();
    auto* city = Root("City")->GetComponent<game::CityBuilder>();
    ASSERT_TRUE(nav && city);
    ASSERT_TRUE(nav->mesh().built()) << nav->mesh().error();
    // Compares addresses: the active mesh must be the very one this component built, not another
    // with the same content.
    EXPECT_EQ(NavMesh::Active(), &nav->mesh());
    // Strictly more obstacles than buildings, so the mesh must also have been cut around something
    // other than buildings.
    EXPECT_GT(nav->obstacleCount(), city->buildingCount());

    const Vec3 spawn = Root("PlayerSpawn")->transform().position();
    const float far = city->StreetCentre(city->blocks);
    std::vector<Vec3> corners;
    // Across the whole city, corner to corner, and into a plaza.
    EXPECT_TRUE(nav->mesh().FindPath(spawn, {far, 0.f, far}, corners));
    EXPECT_GT(corners.size(), 1u);
    EXPECT_TRUE(nav->mesh().FindPath(spawn, city->BlockCentre(4, 4), corners));
    // The middle of a tower block is not drivable.
    Vec3 onMesh;
    // The search point lies 35 units from the block's centre on both axes, and nothing drivable
    // may be found within 5 units of it.
    EXPECT_FALSE(nav->mesh().SamplePosition(city->BlockCentre(0, 0) + Vec3(-35.f, 0.f, -35.f), 5.f, onMesh));
}

// A city is built from a handful of numbers; one far outside what a car can
// drive (or what memory holds: blocks grow as their square) is refused and
// the default stands.
TEST(CityBuilderFields, NumbersOutsideTheirLimitsAreRefused) {
    struct Case {
        const char* json;
        std::string error;
    };
    const Case cases[] = {
        {R"({"blocks": 100000})", "city.json: /blocks: expected 1..24, found 100000"},
        {R"({"blocks": 0})", "city.json: /blocks: expected 1..24, found 0"},
        {R"({"blockSize": -150})", "city.json: /blockSize: expected 20..500, found -150"},
        {R"({"streetWidth": 1e30})", "city.json: /streetWidth: expected 8..60, found 1e+30"},
        {R"({"seed": -1})", "city.json: /seed: expected 0..4294967295, found -1"},
        {R"({"groundLayer": 40})", "city.json: /groundLayer: expected 0..31, found 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        game::CityBuilder city;
        const game::CityBuilder defaults;
        platform::LogCapture log;
        const nlohmann::json doc = nlohmann::json::parse(c.json);
        platform::JsonReader reader(doc, "city.json", "");
        city.Reflect(reader);
        EXPECT_EQ(reader.errors(), 1);
        EXPECT_TRUE(log.HasError(c.error)) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_EQ(city.blocks, defaults.blocks);
        EXPECT_EQ(city.blockSize, defaults.blockSize);
        EXPECT_EQ(city.streetWidth, defaults.streetWidth);
        EXPECT_EQ(city.seed, defaults.seed);
        EXPECT_EQ(city.groundLayer, defaults.groundLayer);
    }
}

TEST_F(City, PlaceholdersAreThereForTheLaterWork) {
    // Describes a numbered row of objects under one parent. A null tag means that the tag is not
    // checked.
    struct Group {
        const char* parent;
        const char* format;
        int count;
        const char* tag;
    };
    for (const Group& g : {Group{"SpeedGates", "SpeedGate_%02d", 8, "SpeedGate"}, Group{"CashProps", "Cash_%02d", 60, nullptr}}) {
        // Numbering starts at 1 and is padded to two digits, so eight gates run from SpeedGate_01
        // to SpeedGate_08.
        for (int i = 1; i <= g.count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, g.format, i);
            GameObject* go = At(std::string(g.parent) + "/" + name);
            ASSERT_NE(go, nullptr) << name;
            if (g.tag) {
                EXPECT_EQ(go->tag(), g.tag) << name;
            }
            // The search includes children, so the collider may sit on the object or below it.
            auto* trigger = go->GetComponentInChildren<Collider>();
            ASSERT_NE(trigger, nullptr) << name;
            EXPECT_TRUE(trigger->isTrigger()) << name;
        }
    }
    for (const char* zone : {"Parking", "Trial", "MegaRamp", "Jump_1", "Jump_2", "Jump_3"}) {
        // Each zone needs its own StartPoint and ExitPoint as children; the zone is asserted first
        // so that a missing one is named plainly.
        const std::string z = std::string("MissionZones/MissionZone_") + zone;
        ASSERT_NE(At(z), nullptr) << z;
        EXPECT_NE(At(z + "/StartPoint"), nullptr) << z;
        EXPECT_NE(At(z + "/ExitPoint"), nullptr) << z;
    }
    EXPECT_NE(At("OffMapGuard/RespawnPoint"), nullptr);
    EXPECT_NE(Root("Sun"), nullptr);
    EXPECT_NE(Root("MainCamera")->GetComponent<VehicleCamera>(), nullptr);
}

// The police car leaves the lanes and chases like a real car once its own
// drive takes over, as a chase switches it.
class Police : public ContentTest {};

TEST_F(Police, CarChasesOnItsOwnWheelsOnceItsDriveTakesOver) {
    World world;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0.f, -0.5f, 0.f});
    // The box is 1 high and centred at -0.5, which puts its top surface at height 0.
    ground->AddComponent<BoxCollider>()->SetSize({400.f, 1.f, 400.f});
    GameObject* cop = Content::Instantiate("police/PoliceCar", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(cop, nullptr);
    VehicleController* target = VehicleManager::Get().Spawn("cars/Car01", {0.f, 0.6f, -60.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                                            VehicleManager::SpawnMode::Player);
    ASSERT_NE(target, nullptr);
    // The target must stay put, so that any closing of the gap is the police car's doing.
    target->SetCanControl(false);
    world.Step(10);

    // Hands the car over from lane following to physics. Following ends first so that two systems
    // do not move the same body, and the wheels are reset before the controller is enabled, so it
    // starts without old wheel state. The body must no longer be kinematic afterwards, or drive
    // forces could not move it.
    cop->GetComponent<LaneFollower>()->SetFollowing(false);
    auto* ai = cop->GetComponent<AIDriver>();
    ai->SetMode(AIDriver::Mode::ChaseTarget);
    ai->SetEnabled(true);
    auto* car = cop->GetComponent<VehicleController>();
    car->ResetWheels();
    car->SetEnabled(true);
    EXPECT_FALSE(cop->GetComponent<Rigidbody>()->isKinematic());
    world.Step(60 * 6);

    // The cars start 60 units apart, so ending below 20 means that at least 40 units were gained.
    const float gap = Flat(cop->transform().position(), target->transform().position());
    EXPECT_LT(gap, 20.f);
    EXPECT_TRUE(ai->HasTargetInZone());
    // The dot product of two up directions is the cosine of the tilt; 0.9 allows about 26 degrees.
    EXPECT_GT(glm::dot(cop->transform().rotation() * kUp, kUp), 0.9f) << "it stays on its wheels";
}

class Garage : public ContentTest {};

TEST_F(Garage, TurntableSpawnPointHoldsACarInViewOfEachCameraView) {
    World world;
    ErrorWatch watch;
    ASSERT_TRUE(SceneManager::LoadSceneNow("GarageScene"));
    GameObject* spawn = At("Turntable/SpawnPoint");
    ASSERT_NE(spawn, nullptr);
    GameObject* cameraObject = Root("MainCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* view = cameraObject->GetComponent<VehicleCamera>();
    auto* camera = cameraObject->GetComponent<Camera>();
    ASSERT_TRUE(view && camera);
    EXPECT_TRUE(view->fixedPoint);

    VehicleController* car = VehicleManager::Get().SpawnById(8, spawn->transform().position(), spawn->transform().rotation(),
                                                             VehicleManager::SpawnMode::Shown);
    ASSERT_NE(car, nullptr);
    VehicleManager::Get().SetPlayerVehicle(car);
    world.Step(90);
    // It comes to rest on the turntable where it was put.
    EXPECT_LT(Flat(car->transform().position(), spawn->transform().position()), 0.2f);
    EXPECT_NEAR(car->transform().position().y, spawn->transform().position().y, 0.35f);

    for (auto mode : {VehicleCamera::Mode::ThirdPerson, VehicleCamera::Mode::WheelCloseUp, VehicleCamera::Mode::Fixed}) {
        view->SetMode(mode);
        world.Step(120);
        const Vec3 toCar = car->transform().position() - cameraObject->transform().position();
        const Vec3 facing = cameraObject->transform().rotation() * kForward;
        EXPECT_GT(glm::dot(glm::normalize(toCar), facing), 0.8f) << "view " << static_cast<int>(mode);
        EXPECT_LT(std::abs(cameraObject->transform().position().x), 11.5f) << "inside the showroom";
        EXPECT_LT(std::abs(cameraObject->transform().position().z), 9.5f) << "inside the showroom";
    }
    EXPECT_TRUE(watch.clean()) << watch.Describe();
}

#include "game/driving/hud/TarmaqUI.h"
#include "game/driving/rewards/BonusFreeRewardManager.h"
#include "game/progress/UserProgress.h"
#include "platform/core/Random.h"
#include "platform/physics/BulletPool.h"
#include "platform/physics/Collision.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleInput.h"
#include "support/AllocationCounter.h"

// The whole city in steady state: traffic and police driving round the
// player's car, physics, the minimap, the HUD laid out and drawn with its
// money counting up and its bonus clock running. After warm-up no frame
// allocates. (The car itself stays parked: a crash into traffic is an event,
// not a steady state; the vehicle tests count a driving car's frames.)
TEST_F(City, SteadyFramesAllocateNothing) {
    platform::Random::Seed(5);
    GameObject::Create("BonusPool")->AddComponent<game::BonusFreeRewardManager>()->AddBonusReward(30);
    for (int i = 0; i < 60 * 10; ++i) {  // traffic spawned and on its way
        world->Step(1);
        UISystem::Draw();
    }
    int moving = 0;
    for (const auto& go : world->ActiveScene().objects())
        if (auto* f = go->GetComponent<LaneFollower>(); f && f->onLane()) ++moving;
    ASSERT_GE(moving, 30);
    game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
    ASSERT_NE(hud, nullptr) << "the HUD is on screen";
    const float clock = hud->autoStartBonusRewardTime;

    // Money comes in as the counted frames begin: they count it up.
    game::UserProgress::SetMoney(1600);
    alloccount::Start();
    for (int i = 0; i < 300; ++i) {
        world->Step(1);
        UISystem::Draw();
    }
    const long allocations = alloccount::Stop();
    EXPECT_EQ(allocations, 0) << "heap allocations in 300 steady city frames";
    EXPECT_EQ(hud->moneyTxt->text(), "1,600");
    EXPECT_LT(hud->autoStartBonusRewardTime, clock - 4.f);
}

// The same city with everything that happens in it: the player's car driven
// straight at the traffic ahead, put down behind another car every four
// seconds and far off every eight (so the ring of traffic round it, wrecks and
// all, is recycled), traffic cars that stop for the hit or at a crossing and
// drive on, and up to three at a time wrecked and left to physics. No frame
// allocates, neither through operator new nor from the heap under Bullet.
// (The car is invulnerable and does not drift here: a hit's damage is written
// when the car rests, which is a save rather than a frame, and the vehicle
// tests count hits that cost health; a drift's start and end are log lines.)
TEST_F(City, CrashesStopsAndRecyclesAllocateNothing) {
    platform::Random::Seed(11);
    int frame = 0;
    VehicleManager::Get().SetPlayerInput([&frame] {
        VehicleInput in;
        in.throttle = frame % 240 < 200 ? 1.f : 0.f;  // straight at the car ahead (no drifting: its log lines allocate)
        in.brake = frame % 240 < 200 ? 0.f : 1.f;
        return in;
    });
    world->Step(60 * 5);
    VehicleController* player = VehicleManager::Get().playerVehicle();
    ASSERT_NE(player, nullptr);
    player->SetInvulnerable(true);
    auto* spawner = GameObject::Find("CivilianSpawner")->GetComponent<TrafficSpawner>();
    int hits = 0, recycled = 0, restarted = 0;
    const Connection hitHook = player->collided.Connect([&hits](const Collision&) { ++hits; });
    const Connection recycleHook = spawner->onCarRecycled.Connect([&recycled](GameObject&) { ++recycled; });
    std::vector<char> wasStopped(256, 0);
    auto frameOnce = [&] {
        if (frame % 480 == 0) {
            // Far off, so the ring of traffic, wrecks and all, is recycled round it.
            if (auto hit = TrafficNetwork::Current()->RandomPointInRing(player->transform().position(), 400.f, 700.f,
                                                                        Vec3(0.f)))
                player->Transport(hit->point + Vec3(0.f, 0.6f, 0.f),
                                  LookRotation(hit->container->DirectionAt(hit->lane, hit->along)));
        } else if (frame % 480 == 240) {
            // Down on a lane behind a traffic car, facing the way it drives;
            // the car stands a moment (traffic that flows would drive away
            // from a car starting behind it).
            for (int i = 0; i < spawner->carCount(); ++i) {
                GameObject* car = spawner->car((frame / 240 + i) % spawner->carCount());
                auto* f = car ? car->GetComponent<LaneFollower>() : nullptr;
                if (!f || !f->onLane() || !car->activeInHierarchy()) continue;
                player->Transport(f->position() - f->forward() * 25.f + Vec3(0.f, 0.6f, 0.f), LookRotation(f->forward()));
                f->Halt(3.f);
                break;
            }
        }
        if (frame % 120 == 60 && spawner->carCount() > 0) {
            int wrecks = 0;
            for (int i = 0; i < spawner->carCount(); ++i)
                if (auto* f = spawner->car(i) ? spawner->car(i)->GetComponent<LaneFollower>() : nullptr) wrecks += f->released();
            if (GameObject* car = spawner->car(frame / 120 % spawner->carCount()); car && wrecks < 3)
                if (auto* f = car->GetComponent<LaneFollower>(); f && f->following()) f->ReleaseToPhysics();
        }
        world->Step(1);
        for (int i = 0; i < spawner->carCount() && i < 256; ++i)
            if (auto* f = spawner->car(i) ? spawner->car(i)->GetComponent<LaneFollower>() : nullptr) {
                const bool stopped = f->halted() || f->waitingAtJunction();
                restarted += wasStopped[size_t(i)] && !stopped;
                wasStopped[size_t(i)] = stopped;
            }
        ++frame;
    };
    for (int i = 0; i < 60 * 60; ++i) frameOnce();  // every kind of event has happened, Bullet's arrays are grown
    hits = recycled = restarted = 0;
    const long bulletHeap = BulletPool::heapAllocations();
    // A frame that logs a line (a spin that reads as a drift, say, which
    // rounding on another processor can bring) is an event, not a frame of
    // driving: the others are counted.
    LogCapture log;
    long allocations = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        const size_t lines = log.Lines().size();
        alloccount::Start();
        frameOnce();
        const long n = alloccount::Stop();
        if (log.Lines().size() == lines) allocations += n;
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in 30 s of crashes, stops and recycles";
    EXPECT_EQ(BulletPool::heapAllocations() - bulletHeap, 0) << "from the heap under Bullet";
    EXPECT_GT(hits, 3) << "the player's car hit things";
    EXPECT_GT(recycled, 10) << "traffic was recycled";
    EXPECT_GT(restarted, 10) << "traffic stopped and drove on";
}
