/*
 * Writes small JSON documents into a content folder of its own, loads them as scenes or templates,
 * and checks the objects built and the errors logged. Holder and Level supply fields of several
 * kinds, which the loader fills through Reflect. The fixture points the content path at the test
 * folder and empties the cache before and after each test, and a World must exist before anything
 * is loaded. The later tests cover the limits: bad names, oversized or deeply nested documents,
 * special files and numbers that do not fit their fields.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A plain record, not a component: it shows that the items of a list are filled through their own
// Reflect, and that a key missing from the document leaves the member's initial value.
struct Level {
    int number = 0;
    std::string name;
    void Reflect(FieldVisitor& v) {
        v.Field("number", number);
        v.Field("name", name);
    }
};

// Holds a number, a colour, references to a transform and to another component, and a list of
// records, so one component exercises each of these conversions. The initial values matter, since
// tests compare against them after a field is refused.
class Holder : public Behaviour {
    TARMAQ_COMPONENT(Holder)
    float speed = 1.f;
    Color tint{1.f};
    Ref<Transform> target;
    Ref<Holder> buddy;
    std::vector<Level> levels;
    // Left out of Reflect on purpose of counting: it changes only when OnCreate runs, so a value
    // of 1 shows the component was created exactly once.
    int created = 0;
    void Reflect(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("tint", tint);
        v.Field("target", target);
        v.Field("buddy", buddy);
        v.Field("levels", levels);
    }
    void OnCreate() override { ++created; }
};
TARMAQ_REGISTER_COMPONENT(Holder);

class ContentTest : public ::testing::Test {
protected:
    // The cache is emptied along with the change of folder, so a document kept from an earlier
    // test cannot stand in for one of the same name written here.
    void SetUp() override {
        dir_ = Paths::DataDir() / "content";
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "props");
        Paths::SetContentDir(dir_);
        Content::ClearCache();
    }
    // The content path is shared by the whole process, so it has to go back to the real folder for
    // the tests that follow.
    void TearDown() override {
        Paths::SetContentDir(TARMAQ_CONTENT_DIR);
        Content::ClearCache();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before any load begins. An existing file is replaced, and the subfolder must already
    // exist.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(ContentTest, SceneWithTemplatesAndReferences) {
    Write("props/Cone.json", R"({ "name": "Cone", "tag": "Prop", "components": [ { "type": "Holder", "speed": 3 } ],
        "children": [ { "name": "Tip", "position": [0, 1, 0] } ] })");
    // Timer refers to Cone1 before Cone1 appears in the document, so references can only be
    // resolved once the objects are built. The path uses the name given to the instance, Cone1,
    // and not the template's own name, Cone.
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
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(h->tint.w, 0.5f, 0.01f);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->gameObject().name(), "Tip");
    // This is the world position: the cone stands at x 5 and its tip adds 0 on that axis.
    EXPECT_FLOAT_EQ(h->target->position().x, 5.f);
    ASSERT_TRUE(h->buddy);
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
    // The result is false if anything was wrong, although the scene is still built. Numbers in the
    // logged paths are array positions counted from zero.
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
    // The text ends after a comma, so the parser fails at the end of the input and has a byte
    // position to report.
    Write("props/Bad.json", "{ \"name\": \"x\", ");
    World world;
    LogCapture log;
    EXPECT_EQ(Content::Instantiate("props/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("Bad.json: not valid JSON at byte"));
}

TEST_F(ContentTest, TemplateNamesCannotLeaveTheContentFolder) {
    // A real document is placed one level above the content folder, so a null result for the
    // escaping names cannot be put down to a missing file.
    Write("../outside.json", R"({ "name": "Secret" })");
    World world;
    for (const char* name : {"../outside", "/etc/passwd", "props/../../outside", "", "props\\Cone"}) {
        LogCapture log;
        EXPECT_EQ(Content::Instantiate(name), nullptr) << name;
        EXPECT_TRUE(log.Contains("refused")) << name;
    }
    // The name itself is harmless here and only the link's target lies outside, so the check has
    // to look at the resolved path and not just at the spelling of the name.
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
    // This must be set before the first step, or the new scene could take over as soon as it is
    // parsed.
    op->allowSceneActivation = false;
    // The document is parsed on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        world.Step(1);
        // Frames alone pass in almost no real time, so each one is followed by a millisecond's
        // sleep; 2000 rounds give the worker at least two seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("OldScenery"), nullptr);
    op->allowSceneActivation = true;
    // One frame is enough to finish: the old scenery goes, the new object arrives, and the object
    // marked to survive keeps its address.
    world.Step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(GameObject::Find("OldScenery"), nullptr);
    EXPECT_NE(GameObject::Find("Thing"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

// Documents that used to abort the game, blow its stack, hang it or ask for
// more memory than there is: each is refused with one line naming the file.
TEST_F(ContentTest, HostileDocumentsAreRefusedWithOneError) {
    // Each piece opens an object and an array, so 20000 of them nest about 40000 levels deep
    // against a limit of 128.
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({ "children": [ )";
    deep += "{}";
    for (int i = 0; i < 20000; ++i) deep += " ] }";
    Write("props/Deep.json", deep);
    // 1e309 is too large even for a double, so the parser itself gives up. The 1e39 used in the
    // next test does parse, and is refused only when it meets a float field.
    Write("props/Huge.json", R"({ "name": "A", "position": [1e309, 0, 0] })");
    // Ten children a level, eight levels: 10^8 objects if nothing stops it.
    for (int level = 0; level < 8; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({ "template": "props/Fan)" + std::to_string(level + 1) + "\" }";
        // The expected error names Fan8 because objects are built depth first. Level by level, the
        // count would pass 100000 among the Fan5 objects, since 1 + 10 + 100 + 1000 + 10000 +
        // 100000 is 111111.
        Write("props/Fan" + std::to_string(level) + ".json", R"({ "name": "F", "children": [ )" + children + " ] }");
    }
    Write("props/Fan8.json", R"({ "name": "Leaf" })");
    // Templates within their own limits that stack past the object depth.
    for (int i = 0; i < 14; ++i) {
        // Each file adds five object levels, so Chain12 starts 60 levels below the top and its
        // fourth nested child is the first one past 64. That is the path the error gives.
        std::string chain = R"({ "template": "props/Chain)" + std::to_string(i + 1) + "\" }";
        for (int level = 0; level < 5; ++level) chain = R"({ "children": [ )" + chain + " ] }";
        Write("props/Chain" + std::to_string(i) + ".json", chain);
    }
    Write("props/Chain14.json", "{}");
    std::string crowd = R"({ "components": [ )";
    // The bound is inclusive, which makes 200001 components; the one at index 200000 is the first
    // over the limit.
    for (int i = 0; i <= 200000; ++i) crowd += std::string(i ? ", " : "") + R"({ "type": "Holder" })";
    Write("props/Crowd.json", crowd + " ] }");
    // Opening a pipe that has no writer would block, so the loader must look at the kind of file
    // before it opens it.
    ASSERT_EQ(mkfifo((dir_ / "props" / "Pipe.json").c_str(), 0600), 0);
    fs::create_directories(dir_ / "props" / "Folder.json");

    struct Case {
        const char* name;
        std::string error;  // the one error line, exactly or as a fragment
    };
    const Case cases[] = {
        {"props/Deep", "props/Deep.json: it nests deeper than 128 levels"},
        {"props/Huge", "props/Huge.json: not usable JSON: [json.exception.out_of_range.406] number overflow parsing '1e309'"},
        {"props/Fan0", "props/Fan8.json: /: one load builds at most 100000 objects; the rest is left out"},
        {"props/Chain0", "props/Chain12.json: /children/0/children/0/children/0/children/0: objects nest deeper than 64 "
                         "levels; the rest is left out"},
        {"props/Crowd", "props/Crowd.json: /components/200000: one load builds at most 200000 components; the rest is "
                        "left out"},
        {"props/Pipe", "props/Pipe.json: is not a regular file"},
        {"props/Folder", "props/Folder.json: is a folder, not a file"},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const GameObject* go = Content::Instantiate(c.name);
        // The caller gets null even where the message says the rest is left out; a partly built
        // tree is not handed back.
        EXPECT_EQ(go, nullptr);
        // Exactly one error is allowed, however many objects or components lie beyond the limit.
        ASSERT_EQ(log.CountErrors(), 1) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_TRUE(log.Lines().front().text.ends_with(c.error)) << log.Lines().front().text;
    }
}

// A number is checked against the type of its field, never narrowed.
TEST_F(ContentTest, NumbersOutsideTheirFieldsTypeAreRefused) {
    struct Case {
        std::string object;  // the fields of one object in a scene
        std::string error;
    };
    // The values sit just past an edge. 4294967297 is 2^32 + 1 and would become layer 1 if cut to
    // 32 bits; 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed number;
    // -2147483649 is one below the smallest int; 3.5e38 is just over the largest float, about
    // 3.4e38.
    const Case cases[] = {
        {R"("layer": 4294967297)", "/objects/0/layer: expected a whole number that fits 32 bits, found 4294967297"},
        {R"("layer": 1e300)", "/objects/0/layer: expected a whole number, found 1e+300"},
        {R"("layer": 18446744073709551615)",
         "/objects/0/layer: expected a whole number that fits 64 bits, found 18446744073709551615"},
        {R"("layer": 32)", "/objects/0/layer: expected 0..31, found 32"},
        {R"("layer": -1)", "/objects/0/layer: expected 0..31, found -1"},
        {R"("position": [1e39, 0, 0])", "/objects/0/position: item 0 is beyond a float's range: 1e+39"},
        {R"("scale": [1, -1e39, 1])", "/objects/0/scale: item 1 is beyond a float's range: -1e+39"},
        {R"("components": [ { "type": "Holder", "speed": 3.5e38 } ])",
         "/objects/0/components/0/speed: expected a number within a float's range, found 3.5e+38"},
        {R"("components": [ { "type": "Holder", "levels": [ { "number": -2147483649 } ] } ])",
         "/objects/0/components/0/levels/0/number: expected a whole number that fits 32 bits, found -2147483649"},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The same file is rewritten for each case and the cache is not cleared in between, so the
        // loader has to pick up the new text each time.
        Write("scenes/Numbers.json", R"({ "objects": [ { "name": "A", )" + c.object + " } ] }");
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Numbers"));
        EXPECT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.HasError("scenes/Numbers.json: " + c.error));
        // The field keeps its default.
        const GameObject* a = world.ActiveScene().FindRoot("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->layer(), 0);
        EXPECT_EQ(a->transform().localPosition(), Vec3(0.f));
        EXPECT_EQ(a->transform().localScale(), Vec3(1.f));
        // Only the cases that write a Holder reach this. The loop also accepts an empty list: what
        // matters is that no record holds a cut-down number.
        if (const auto* h = a->GetComponent<Holder>()) {
            EXPECT_FLOAT_EQ(h->speed, 1.f);
            for (const Level& l : h->levels) EXPECT_EQ(l.number, 0);
        }
    }
}
