// Every document under content/ builds without a single loader error, with
// the real component and asset types, and names no field that its type does
// not have (the loader skips those silently, so a typo in a tuning value
// would otherwise go unnoticed).
#include <map>
#include <set>

#include "content/ContentFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"

using namespace content_test;
using nlohmann::json;

namespace {

// Walks a Reflect against the JSON it would be read from and notes every key
// that some field consumed; whatever is left over is unknown to the type.
class KeyChecker : public platform::FieldVisitor {
public:
    KeyChecker(const json& node, std::string path) { stack_.push_back({&node, std::move(path)}); }

    void Field(const char* name, bool&) override { Mark(name); }
    void Field(const char* name, int&) override { Mark(name); }
    void Field(const char* name, long&) override { Mark(name); }
    void Field(const char* name, float&) override { Mark(name); }
    void Field(const char* name, double&) override { Mark(name); }
    void Field(const char* name, std::string&) override { Mark(name); }
    void Field(const char* name, platform::Vec2&) override { Mark(name); }
    void Field(const char* name, platform::Vec3&) override { Mark(name); }
    void Field(const char* name, platform::Vec4&) override { Mark(name); }
    void Field(const char* name, platform::Quat&) override { Mark(name); }
    using FieldVisitor::Field;

    // "path/key" for each key no field read.
    std::vector<std::string> Unknown(const std::set<std::string>& allowedAtRoot) const {
        std::vector<std::string> out;
        for (const auto& [node, info] : seen_) {
            if (!node->is_object()) continue;
            for (auto it = node->begin(); it != node->end(); ++it)
                if (!info.keys.count(it.key()) && !(info.root && allowedAtRoot.count(it.key())))
                    out.push_back(info.path + "/" + it.key());
        }
        return out;
    }

protected:
    void RefField(const char* name, std::function<bool(platform::GameObject&)>, const std::type_info&) override {
        Mark(name);
    }
    bool BeginObject(const char* name) override {
        const json* j = Child(name);
        if (!j || !j->is_object()) return false;
        Mark(name);
        Push(j, name);
        return true;
    }
    void EndObject() override { stack_.pop_back(); }
    bool BeginList(const char* name, size_t& count) override {
        const json* j = Child(name);
        if (!j || !j->is_array()) return false;
        Mark(name);
        count = j->size();
        Push(j, name);
        return true;
    }
    void BeginElement(size_t index) override {
        const Frame& list = stack_.back();
        stack_.push_back({&(*list.node)[index], list.path + "/" + std::to_string(index)});
        Note();
    }
    void EndElement() override { stack_.pop_back(); }
    void EndList() override { stack_.pop_back(); }

private:
    struct Frame {
        const json* node;
        std::string path;
    };
    struct Seen {
        std::string path;
        std::set<std::string> keys;
        bool root = false;
    };
    const json* Child(const char* name) const {
        const json* cur = stack_.back().node;
        if (!name || !*name) return cur;
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(name);
        return it == cur->end() ? nullptr : &*it;
    }
    void Push(const json* j, const char* name) {
        if (name && *name)
            stack_.push_back({j, stack_.back().path + "/" + name});
        else
            stack_.push_back({j, stack_.back().path});
        Note();
    }
    Seen& Note() {
        Seen& s = seen_[stack_.back().node];
        s.path = stack_.back().path;
        s.root = stack_.size() == 1;
        return s;
    }
    void Mark(const char* name) {
        if (!name || !*name) return;
        Note().keys.insert(name);
    }

    std::vector<Frame> stack_;
    std::map<const json*, Seen> seen_;
};

void CheckComponents(const json& object, const std::string& path, std::vector<std::string>& problems) {
    if (!object.is_object()) return;
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
        for (size_t i = 0; i < comps->size(); ++i) {
            const json& c = (*comps)[i];
            const std::string where = path + "/components/" + std::to_string(i);
            if (!c.contains("type") || !c["type"].is_string()) continue;  // the loader reports it
            auto comp = platform::ComponentRegistry::Create(c["type"].get<std::string>());
            if (!comp) continue;
            KeyChecker checker(c, where);
            comp->Reflect(checker);
            for (const std::string& k : checker.Unknown({"type", "enabled"}))
                problems.push_back(k + ": not a field of " + c["type"].get<std::string>());
        }
    }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (size_t i = 0; i < kids->size(); ++i)
            CheckComponents((*kids)[i], path + "/children/" + std::to_string(i), problems);
}

}  // namespace

class Documents : public ContentTest {};

TEST_F(Documents, EveryDocumentParsesAndTheProjectNamesRealScenes) {
    const auto docs = AllDocuments();
    std::set<std::string> scenes, kinds;
    for (const Document& d : docs) {
        EXPECT_FALSE(d.json.is_null()) << d.path << " does not parse";
        if (d.kind == Document::Kind::Scene) scenes.insert(d.name.substr(d.name.find('/') + 1));
    }
    for (const char* s : {"SplashScene", "GameScene", "GarageScene"}) EXPECT_TRUE(scenes.count(s)) << s;
    auto project = platform::Content::Read(*platform::Content::PathOf("project"));
    ASSERT_TRUE(project);
    for (const char* key : {"firstScene", "fallbackScene"}) {
        ASSERT_TRUE((*project)[key].is_string()) << key;
        EXPECT_TRUE(scenes.count((*project)[key].get<std::string>())) << key;
    }
}

TEST_F(Documents, NoDocumentNamesAFieldItsTypeLacks) {
    std::vector<std::string> problems;
    for (const Document& d : AllDocuments()) {
        const std::string file = d.name + ".json";
        if (d.kind == Document::Kind::Scene) {
            const json& objs = d.json["objects"];
            for (size_t i = 0; i < objs.size(); ++i) CheckComponents(objs[i], file + ": /objects/" + std::to_string(i), problems);
        } else if (d.kind == Document::Kind::Template) {
            CheckComponents(d.json, file + ": ", problems);
        } else if (d.kind == Document::Kind::Asset) {
            auto asset = platform::Assets::Load(d.name);
            if (!asset) continue;  // the load test says why
            KeyChecker checker(d.json, file + ": ");
            asset->Reflect(checker);
            for (const std::string& k : checker.Unknown({"type"})) problems.push_back(k + ": not a field of the asset");
        }
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST_F(Documents, EveryTemplateAndAssetBuildsWithoutErrors) {
    int templates = 0, assets = 0;
    for (const Document& d : AllDocuments()) {
        if (d.kind != Document::Kind::Template && d.kind != Document::Kind::Asset) continue;
        platform::World world;
        ErrorWatch watch;
        if (d.kind == Document::Kind::Template) {
            platform::GameObject* go = platform::Content::Instantiate(d.name);
            EXPECT_NE(go, nullptr) << d.name;
            world.Step(2);
            ++templates;
        } else {
            EXPECT_NE(platform::Assets::Load(d.name), nullptr) << d.name;
            ++assets;
        }
        EXPECT_TRUE(watch.clean()) << d.name << ":" << watch.Describe();
    }
    EXPECT_GT(templates, 0);
    EXPECT_GT(assets, 0);
}

TEST_F(Documents, EverySceneLoadsAndRunsWithoutErrors) {
    for (const Document& d : AllDocuments()) {
        if (d.kind != Document::Kind::Scene) continue;
        const std::string scene = d.name.substr(d.name.find('/') + 1);
        platform::World world;
        ErrorWatch watch;
        EXPECT_TRUE(platform::SceneManager::LoadSceneNow(scene)) << scene;
        world.Step(30);
        EXPECT_TRUE(watch.clean()) << scene << ":" << watch.Describe();
        platform::VehicleManager::Get().DeregisterPlayerVehicle();
    }
}
