/*
 * Checks the two lifetimes a component reached through a static Instance() can have. The
 * persistent kind keeps the first copy across scene loads and rejects later ones; the scene kind
 * is searched for on demand and made if absent. Objects are created without naming a world, so a
 * World has to stand before the first Create or Instance call.
 */
#include <gtest/gtest.h>

#include "game/flow/PersistentSingleton.h"
#include "game/flow/SceneSingleton.h"
#include "game/flow/TimeManager.h"
#include "game/support/GameTestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace game;
using platform::GameObject;
using platform::LogCapture;
using platform::World;

namespace {

class Radio : public SceneSingleton<Radio> {
    TARMAQ_COMPONENT(Radio)
public:
    int station = 0;
};

// Walks the scenes the world reports, not just the active one, so an object moved to the
// persistent scene is counted too. The comparison adds 0 or 1.
int CountObjectsNamed(World& w, const std::string& name) {
    std::vector<platform::Scene*> scenes;
    w.GetScenes(scenes);
    int n = 0;
    for (auto* s : scenes)
        for (auto& go : s->objects()) n += go->name() == name;
    return n;
}

}  // namespace

TEST(PersistentSingleton, TheFirstStaysAndALaterCopyRemovesItself) {
    World world;
    EXPECT_EQ(TimeManager::Instance(), nullptr);  // no lazy creation
    GameObject* first = GameObject::Create("Time");
    auto* tm = first->AddComponent<TimeManager>();
    EXPECT_EQ(TimeManager::Instance(), tm);
    EXPECT_EQ(first->scene(), &world.PersistentScene());

    // The later copy has another name, so its removal can be counted apart from the first.
    GameObject* second = GameObject::Create("Time2");
    second->AddComponent<TimeManager>();
    EXPECT_FALSE(second->activeSelf());  // nothing of it runs
    EXPECT_EQ(TimeManager::Instance(), tm);
    // The copy is switched off at once, but its object is looked for only after a frame has run.
    world.Step(1);
    EXPECT_EQ(CountObjectsNamed(world, "Time2"), 0);
    EXPECT_EQ(TimeManager::Instance(), tm);
}

TEST(PersistentSingleton, SurvivesSceneLoadsAndBeatsTheCopyInTheNextScene) {
    test::ContentDir content("persistent-singleton");
    content.Write("scenes/First.json", R"({ "objects": [
        { "name": "Time", "components": [ { "type": "TimeManager", "slowdownLength": 3 } ] } ] })");
    // The lengths differ, 3 against 7, so the value read after the second load tells which copy
    // survived.
    content.Write("scenes/Second.json", R"({ "objects": [
        { "name": "Time", "components": [ { "type": "TimeManager", "slowdownLength": 7 } ] },
        { "name": "Ground" } ] })");
    World world;
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("First"));
    TimeManager* tm = TimeManager::Instance();
    ASSERT_NE(tm, nullptr);
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Second"));
    world.Step(1);
    EXPECT_EQ(TimeManager::Instance(), tm);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->slowdownLength, 3.f);
    EXPECT_EQ(CountObjectsNamed(world, "Time"), 1);
    // Ground shows that the second scene did load and that losing the copy cost it nothing else.
    EXPECT_EQ(CountObjectsNamed(world, "Ground"), 1);
}

TEST(SceneSingleton, MakesAHiddenHolderWhenNoneExists) {
    World world;
    Radio* r = Radio::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject().tag(), Radio::kHiddenTag);
    EXPECT_EQ(Radio::Instance(), r);
    EXPECT_EQ(CountObjectsNamed(world, "(hidden) Radio"), 1);
}

TEST(SceneSingleton, ADuplicateIsReportedAndTheFirstFoundIsUsed) {
    World world;
    auto* a = GameObject::Create("A")->AddComponent<Radio>();
    GameObject::Create("B")->AddComponent<Radio>();
    // Capture starts after both components exist, so the error counted is the one the lookup
    // raises.
    LogCapture log;
    EXPECT_EQ(Radio::Instance(), a);
    EXPECT_TRUE(log.HasError("There is more than one Radio in the scene."));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(Radio::Instance(), a);  // found once, kept
    EXPECT_EQ(log.CountErrors(), 1);

    // Immediate destruction empties the kept reference before the next lookup, with no frame in
    // between.
    GameObject::DestroyImmediate(&a->gameObject());
    Radio* next = Radio::Instance();  // the kept one is gone: search again
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "B");
}
