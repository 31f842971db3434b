#pragma once
// The shipped content/ folder, loaded with every real component type: a
// fresh save file and World per test, the real catalogue, and helpers that
// walk the documents and collect loader errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/catalogue/CarInforMonitor.h"
#include "game/catalogue/VehicleColorSetter.h"
#include "support/FreshSave.h"
#include "platform/content/Assets.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"
#include "platform/vehicle/VehicleManager.h"

namespace content_test {

namespace fs = std::filesystem;

// One document under content/: its name as the game asks for it
// ("cars/Car01", "scenes/GameScene") and what kind it is.
struct Document {
    enum class Kind { Project, Scene, Template, Asset };
    std::string name;
    fs::path path;
    Kind kind;
    nlohmann::json json;
};

inline std::vector<Document> AllDocuments() {
    std::vector<Document> docs;
    const fs::path root = platform::Paths::ContentDir();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        Document d;
        d.path = e.path();
        d.name = fs::relative(e.path(), root).replace_extension().generic_string();
        auto json = platform::Content::Read(e.path());
        d.json = json ? *json : nlohmann::json();
        if (d.name == "project")
            d.kind = Document::Kind::Project;
        else if (d.json.is_object() && d.json.contains("objects"))
            d.kind = Document::Kind::Scene;
        else if (d.json.is_object() && d.json.contains("type"))
            d.kind = Document::Kind::Asset;
        else
            d.kind = Document::Kind::Template;
        docs.push_back(std::move(d));
    }
    std::sort(docs.begin(), docs.end(), [](const Document& a, const Document& b) { return a.name < b.name; });
    return docs;
}

// Error lines written while it lives, plus the loader's own error count.
// The boot's consent step logs its state at error level by design (there is
// no stored consent string on a first run); those lines are not faults.
class ErrorWatch {
public:
    ErrorWatch() : before_(platform::Content::errorCount()) {}
    int loaderErrors() const { return platform::Content::errorCount() - before_; }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : log_.Lines()) {
            const bool consent = l.text.rfind("CMPString", 0) == 0 || l.text.rfind("CMP: START", 0) == 0;
            if (l.error && !consent) out.push_back(l.text);
        }
        return out;
    }
    std::string Describe() const {
        std::string s;
        for (const auto& e : errors()) s += "\n  " + e;
        return s;
    }
    bool clean() const { return loaderErrors() == 0 && errors().empty(); }

private:
    platform::LogCapture log_;
    int before_;
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::OpenFreshSave();
        platform::Time::Reset();
        platform::Time::SetTimeScale(1.f);
        platform::Content::ClearCache();
        platform::Assets::ClearCache();
        game::CarInforMonitor::SetInstance(nullptr);
        game::VehicleColorSetter::ForgetSharedColors();
    }
    void TearDown() override { game::CarInforMonitor::SetInstance(nullptr); }
    fs::path dir_;
};

}  // namespace content_test
