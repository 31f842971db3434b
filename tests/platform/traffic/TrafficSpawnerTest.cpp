// Filling the city with cars around the player and taking back the ones left
// behind, from templates in a throw-away content folder.
#include <filesystem>
#include <fstream>

#include "TrafficFixture.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/traffic/TrafficSpawner.h"

using namespace traffic_test;
namespace fs = std::filesystem;

namespace {

// Holds no state: a car that carries it was built from the Police template, which names it as a
// component type, so tests can tell the two kinds of car apart.
class PoliceMarker : public Behaviour {
    TARMAQ_COMPONENT(PoliceMarker)
};
TARMAQ_REGISTER_COMPONENT(PoliceMarker);

// Distance on the ground plane; the height difference is left out so that a car's ride height
// cannot tip a ring check.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Gives each test its own content folder with three templates, a street grid and a player whom the
// spawner does not know yet. A test makes its spawner with Spawner() and hands over the player
// itself, because nothing is spawned before that.
class SpawnerTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        dir_ = Paths::DataDir() / "traffic-content";
        fs::create_directories(dir_ / "traffic");
        Paths::SetContentDir(dir_);
        // Cleared after the folder is switched, so that a template cached by an earlier test
        // cannot stand in for the ones written below.
        Content::ClearCache();
        Write("traffic/Sedan", R"({ "name": "Sedan", "components": [ { "type": "LaneFollower", "length": 4.2 } ] })");
        Write("traffic/Police", R"({ "name": "Police", "components": [
            { "type": "LaneFollower" }, { "type": "PoliceMarker" } ] })");
        // A template that loads but has no LaneFollower, so it cannot become a car.
        Write("traffic/Bench", R"({ "name": "Bench", "components": [] })");
        // A 4 x 4 grid of two-way streets, 100 m apart, laid centre to centre.
        LaneContainer* grid = Container("grid");
        grid->autoLinkRadius = 3.2f;
        // i picks one of five street lines and s one of the four 100 m stretches along it, giving
        // 40 roads. With i = 2 and s = 1 the first road runs from (100, 200) to (200, 200) in x
        // and z, and the second from (200, 100) to (200, 200).
        for (int i = 0; i <= 4; ++i)
            for (int s = 0; s < 4; ++s) {
                const float a = 100.f * s, b = a + 100.f, c = 100.f * i;
                grid->AddTwoWayRoad({{a, 0, c}, {b, 0, c}}, 2.f, 12.f);
                grid->AddTwoWayRoad({{c, 0, a}, {c, 0, b}}, 2.f, 12.f);
            }
        player = GameObject::Create("player");
        player->transform().SetPosition({50, 0, 50});
    }
    void TearDown() override {
        // The world goes first, while the folder its cars came from is still the content folder;
        // then the real one is put back and the cache dropped, so that later tests do not see
        // these templates.
        TrafficTest::TearDown();
        Paths::SetContentDir(TARMAQ_CONTENT_DIR);
        Content::ClearCache();
    }
    // The stream is a temporary, so the file is closed and complete when the statement ends. The
    // subfolder must exist already, since a stream does not create folders.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / (name + ".json")) << text; }
    // Cars should appear 40 to 120 m from the player and be taken back beyond 200 m. AddComponent
    // enables the spawner with its default fields, hence the off and on at the end.
    TrafficSpawner* Spawner(std::vector<std::string> templates) {
        auto* s = GameObject::Create("traffic")->AddComponent<TrafficSpawner>();
        s->carTemplates = std::move(templates);
        s->density = 12;
        s->spawnMinDistance = 40.f;
        s->spawnMaxDistance = 120.f;
        s->recycleDistance = 200.f;
        s->SetEnabled(false);  // pick up the fields
        s->SetEnabled(true);
        return s;
    }

    fs::path dir_;
    GameObject* player = nullptr;
};

}  // namespace

TEST_F(SpawnerTest, KeepsTheDensityInTheRingAroundThePlayerAndReportsEachCar) {
    TrafficSpawner* spawner = Spawner({"traffic/Sedan", "traffic/Police"});
    int spawned = 0, police = 0, outsideRing = 0;
    const Connection onCarSpawnedHook = spawner->onCarSpawned.Connect([&](GameObject& car) {
        ++spawned;
        police += car.GetComponent<PoliceMarker>() != nullptr;
        const float d = Flat(car.transform().position(), player->transform().position());
        // Measured inside the callback, at the moment of spawning: the cars drive on at once and
        // may leave the ring later without fault.
        outsideRing += d < 40.f || d > 120.f;
    });
    Run(0.2f);
    EXPECT_EQ(spawned, 0) << "nothing before the player is known";

    spawner->SetPlayer(&player->transform());
    EXPECT_EQ(TrafficNetwork::Current()->Player(), &player->transform());
    Run(1.f);
    EXPECT_EQ(spawner->carCount(), 12);
    EXPECT_EQ(spawned, 12);
    EXPECT_EQ(outsideRing, 0);
    EXPECT_GT(police, 0);
    // Strictly between 0 and 12 means that both templates were used, without fixing how many of
    // each.
    EXPECT_LT(police, 12);
    for (int i = 0; i < spawner->carCount(); ++i) {
        auto* f = spawner->car(i)->GetComponent<LaneFollower>();
        EXPECT_TRUE(f->onLane());
        EXPECT_GT(f->speed(), 0.f);
    }
    Run(5.f);
    EXPECT_EQ(spawned, 12) << "the density is kept without making more";
}

// The player jumps from (50, 50) to (350, 350), about 424 m. Cars spawned within 120 m of the old
// place are then still some 300 m away, well past the recycle distance of 200 m.
TEST_F(SpawnerTest, CarsLeftFarBehindAreMovedNearThePlayer) {
    TrafficSpawner* spawner = Spawner({"traffic/Sedan"});
    spawner->SetPlayer(&player->transform());
    Run(1.f);
    ASSERT_EQ(spawner->carCount(), 12);
    // Kept to show afterwards that recycling moves the same objects instead of destroying and
    // creating cars.
    std::vector<GameObject*> before;
    for (int i = 0; i < 12; ++i) before.push_back(spawner->car(i));

    int recycled = 0;
    const Connection onCarRecycledHook = spawner->onCarRecycled.Connect([&](GameObject&) { ++recycled; });
    // A chase car is someone else's to drive: it is never taken.
    auto* chasing = before[0]->GetComponent<LaneFollower>();
    chasing->SetFollowing(false);
    player->transform().SetPosition({350, 0, 350});
    Run(1.f);
    // Twelve cars less the one that no longer follows its lane.
    EXPECT_EQ(recycled, 11);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(spawner->car(i), before[static_cast<size_t>(i)]) << "the same objects are reused";
        auto* f = spawner->car(i)->GetComponent<LaneFollower>();
        if (f == chasing) continue;
        // Wider than the 120 m ring, as a car may have driven away from the player since it was
        // put down.
        EXPECT_LT(Flat(f->position(), player->transform().position()), 140.f);
    }
    EXPECT_FALSE(chasing->following());

    // A wreck far behind is taken back onto the road.
    auto* wreck = before[1]->GetComponent<LaneFollower>();
    // Going back to (50, 50) leaves this car far behind again, but this time it is released to
    // physics, and recycling has to undo that as well.
    wreck->ReleaseToPhysics();
    player->transform().SetPosition({50, 0, 50});
    Run(1.f);
    EXPECT_TRUE(wreck->following());
    EXPECT_FALSE(wreck->released());
}

// Two of the three templates are unusable, yet the full density must be reached with the third
// alone.
TEST_F(SpawnerTest, TemplatesThatCannotMakeACarAreReportedOnce) {
    LogCapture log;
    TrafficSpawner* spawner = Spawner({"traffic/Bench", "traffic/Missing", "traffic/Sedan"});
    spawner->SetPlayer(&player->transform());
    Run(2.f);
    EXPECT_EQ(spawner->carCount(), 12);
    int benchErrors = 0;
    // Counts exact matches instead of asking whether one exists: filling twelve places gives the
    // bad template many chances to be reported again.
    for (const auto& line : log.Lines())
        benchErrors += line.error && line.text == "TrafficSpawner 'traffic': carTemplates[0] 'traffic/Bench' has no LaneFollower";
    EXPECT_EQ(benchErrors, 1);
    EXPECT_TRUE(log.Contains("traffic/Missing"));
    for (int i = 0; i < spawner->carCount(); ++i) EXPECT_EQ(spawner->car(i)->name(), "Sedan");
}
