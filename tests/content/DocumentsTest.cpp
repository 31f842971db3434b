// Every document under content/ builds without a single loader error, with
// the real component and asset types. The loader reports a field that its
// type does not have, so this also catches a typo in a tuning value.
#include <set>

#include "content/ContentFixture.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"

using namespace content_test;
using nlohmann::json;

class Documents : public ContentTest {};

TEST_F(Documents, EveryDocumentParsesAndTheProjectNamesRealScenes) {
    const auto docs = AllDocuments();
    std::set<std::string> scenes, kinds;
    // AllDocuments stores null json for a file that could not be read, so null here marks a broken
    // document.
    for (const Document& d : docs) {
        EXPECT_FALSE(d.json.is_null()) << d.path << " does not parse";
        // Drops the leading folder, so "scenes/GameScene" becomes "GameScene". For a name without
        // a slash, find gives npos, npos + 1 wraps to 0 and the whole name is kept.
        if (d.kind == Document::Kind::Scene) scenes.insert(d.name.substr(d.name.find('/') + 1));
    }
    for (const char* s : {"SplashScene", "GameScene", "GarageScene"}) EXPECT_TRUE(scenes.count(s)) << s;
    auto project = platform::Content::Read(*platform::Content::PathOf("project"));
    ASSERT_TRUE(project);
    for (const char* key : {"firstScene"}) {
        // Asserted first because get<std::string>() throws on a value of another type.
        ASSERT_TRUE((*project)[key].is_string()) << key;
        EXPECT_TRUE(scenes.count((*project)[key].get<std::string>())) << key;
    }
}

TEST_F(Documents, EveryTemplateAndAssetBuildsWithoutErrors) {
    int templates = 0, assets = 0;
    for (const Document& d : AllDocuments()) {
        if (d.kind != Document::Kind::Template && d.kind != Document::Kind::Asset) continue;
        // A new World and a new watch for each document, so objects and errors from one are not
        // blamed on the next.
        platform::World world;
        ErrorWatch watch;
        if (d.kind == Document::Kind::Template) {
            platform::GameObject* go = platform::Content::Instantiate(d.name);
            EXPECT_NE(go, nullptr) << d.name;
            // Runs two frames while the watch is alive, so errors logged after construction, in
            // the first updates, count too.
            world.Step(2);
            ++templates;
        } else {
            EXPECT_NE(platform::Assets::Load(d.name), nullptr) << d.name;
            ++assets;
        }
        EXPECT_TRUE(watch.clean()) << d.name << ":" << watch.Describe();
    }
    // Without these two checks an empty or misplaced content folder would pass, as the loop would
    // have nothing to test.
    EXPECT_GT(templates, 0);
    EXPECT_GT(assets, 0);
}

TEST_F(Documents, EverySceneLoadsAndRunsWithoutErrors) {
    for (const Document& d : AllDocuments()) {
        if (d.kind != Document::Kind::Scene) continue;
        // LoadSceneNow takes the bare scene name, without the folder.
        const std::string scene = d.name.substr(d.name.find('/') + 1);
        platform::World world;
        ErrorWatch watch;
        EXPECT_TRUE(platform::SceneManager::LoadSceneNow(scene)) << scene;
        world.Step(30);
        EXPECT_TRUE(watch.clean()) << scene << ":" << watch.Describe();
    }
}
