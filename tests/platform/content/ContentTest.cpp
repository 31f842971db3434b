/*
 * Writes small scene and template documents to a folder of its own, loads them, and checks the
 * objects, references and logged errors that result. Component fields are filled through Reflect,
 * which hands a visitor each JSON key with the member it fills. The content folder setting and the
 * cache outlast a single test, so the fixture redirects the folder and clears the cache before
 * each one, and restores the folder afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Level {
    int number = 0;
    std::string name;
    void Reflect(FieldVisitor& v) {
        v.Field("number", number);
        v.Field("name", name);
    }
};

class Holder : public Behaviour {
    TARMAQ_COMPONENT(Holder)
    float speed = 1.f;
    Color tint{1.f};
    Ref<Transform> target;
    Ref<Holder> buddy;
    std::vector<Level> levels;
    int created = 0;
    // The strings are the JSON keys. A key such as "sped" that is not listed here is reported as
    // unknown, so a new member needs its own line before a document can set it.
    void Reflect(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("tint", tint);
        v.Field("target", target);
        v.Field("buddy", buddy);
        v.Field("levels", levels);
    }
    void OnCreate() override { ++created; }
};
// Lets a document's "type": "Holder" find the class; an unregistered name is logged as an unknown
// component type.
TARMAQ_REGISTER_COMPONENT(Holder);

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = Paths::DataDir() / "content";
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "props");
        Paths::SetContentDir(dir_);
        // A document cached earlier under the same name could otherwise be used in place of the
        // file a test writes.
        Content::ClearCache();
    }
    void TearDown() override {
        Paths::SetContentDir(TARMAQ_CONTENT_DIR);
        Content::ClearCache();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a load reads it.
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(ContentTest, SceneWithTemplatesAndReferences) {
    Write("props/Cone.json", R"({ "name": "Cone", "tag": "Prop", "components": [ { "type": "Holder", "speed": 3 } ],
        "children": [ { "name": "Tip", "position": [0, 1, 0] } ] })");
    // Timer comes before Cone1 in the document yet refers to it and its child, so references can
    // only be resolved once the objects exist. The scene's own name replaces the template's
    // "Cone".
    Write("scenes/Town.json", R"({ "objects": [
        { "name": "HUD", "children": [ { "name": "Timer", "components": [
            { "type": "Holder", "speed": 2.5, "tint": "#ff000080", "target": "Cone1/Tip", "buddy": "Cone1",
              "levels": [ { "number": 1, "name": "one" }, { "number": 2 } ] } ] } ] },
        { "template": "props/Cone", "name": "Cone1", "position": [5, 0, 0], "active": true } ] })");
    World world;
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Town"));
    EXPECT_EQ(log.CountErrors(), 0);
    GameObject* timer = &world.ActiveScene().FindRoot("HUD")->transform().Find("Timer")->gameObject();
    auto* h = timer->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    // The colour's last two digits are alpha: 0x80 is 128/255, about 0.502.
    EXPECT_NEAR(h->tint.w, 0.5f, 0.01f);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->gameObject().name(), "Tip");
    EXPECT_FLOAT_EQ(h->target->position().x, 5.f);
    ASSERT_TRUE(h->buddy);
    // The path names an object; the reference's type picks the Holder on it, whose 3 comes from
    // the template.
    EXPECT_FLOAT_EQ(h->buddy->speed, 3.f);
    ASSERT_EQ(h->levels.size(), 2u);
    EXPECT_EQ(h->levels[0].name, "one");
    EXPECT_EQ(h->levels[1].number, 2);
    EXPECT_EQ(h->created, 1);
    EXPECT_EQ(world.ActiveScene().name(), "Town");
}

TEST_F(ContentTest, ErrorsNameTheFileAndTheJsonPath) {
    Write("scenes/Broken.json", R"({ "objects": [
        { "name": "A", "components": [ { "type": "Holder", "speed": "fast", "target": "Nowhere/Else", "sped": 2,
                                         "levels": [ { "number": 1, "nmber": 2 } ] },
                                       { "type": "NoSuchThing" } ] },
        { "name": "B", "positon": [0, 0, 0] } ] })");
    World world;
    LogCapture log;
    // Returns false yet still builds what it can, so one load reports all the mistakes checked
    // below. Indexes in the paths count from zero: components/1 is the second component.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/0/components/0/speed: expected a number, found a string"));
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/0/components/1/type: unknown component type \"NoSuchThing\""));
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/0/components/0/target: no object at \"Nowhere/Else\""));
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/1/positon: unknown object field"));
    // Typos inside components and their records are named too.
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/0/components/0/sped: unknown field"));
    EXPECT_TRUE(log.HasError("scenes/Broken.json: /objects/0/components/0/levels/0/nmber: unknown field"));
    // Loading went on: the object and its good component exist with defaults.
    GameObject* a = world.ActiveScene().FindRoot("A");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->GetComponent<Holder>()->speed, 1.f);
}

TEST_F(ContentTest, BadJsonIsReportedWithItsPosition) {
    Write("props/Bad.json", "{ \"name\": \"x\", ");
    World world;
    LogCapture log;
    EXPECT_EQ(Content::Instantiate("props/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Bad.json: not valid JSON at byte"));
}

TEST_F(ContentTest, TemplateNamesCannotLeaveTheContentFolder) {
    // Lands beside the content folder and really exists, so the null for "../outside" comes from
    // refusing the name, not from a missing file.
    Write("../outside.json", R"({ "name": "Secret" })");
    World world;
    for (const char* name : {"../outside", "/etc/passwd", "props/../../outside", "", "props\\Cone"}) {
        LogCapture log;
        EXPECT_EQ(Content::Instantiate(name), nullptr) << name;
        EXPECT_TRUE(log.Contains("refused")) << name;
    }
    // This name is ordinary and the link itself lies in the folder; only following it shows that
    // it leads out.
    fs::create_symlink(dir_.parent_path() / "outside.json", dir_ / "props" / "Link.json");
    LogCapture log;
    EXPECT_EQ(Content::Instantiate("props/Link"), nullptr);
    EXPECT_TRUE(log.Contains("leaves the content folder"));
}

TEST_F(ContentTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    Write("scenes/Next.json", R"({ "objects": [ { "name": "Thing" } ] })");
    World world;
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->DontDestroyOnLoad();
    GameObject::Create("OldScenery");
    auto op = SceneManager::LoadSceneAsync("Next");
    // Cleared before the first step, so the load cannot activate early.
    op->allowSceneActivation = false;
    // The document is parsed on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        // Stepping lets the operation's progress move on while the sleep gives the worker time;
        // the loop gives up after 2000 tries, at least two seconds.
        world.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Ten more frames show that 0.9 is a hold and not a value passed on the way.
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("OldScenery"), nullptr);
    op->allowSceneActivation = true;
    world.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(GameObject::Find("OldScenery"), nullptr);
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
    // The pointer is unchanged: the kept object was carried across, not rebuilt.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}
