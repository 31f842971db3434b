/*
 * Puts the state that game tests share into a known form. A JSON document goes through the content
 * loader into a catalogue, and ProgressTest installs that catalogue as the shared instance next to
 * a new save and a reset clock, then takes it away again. ContentDir does the same for content
 * files: while it lives, the program loads from a folder that the test fills with Write().
 */
#pragma once
// Fixtures shared by the game's test programs: a fresh save file per test
// and a small catalogue built from JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/catalogue/CarInforMonitor.h"
#include "game/progress/UserProgress.h"
#include "support/FreshSave.h"
#include "platform/content/Assets.h"
#include "platform/content/Content.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/save/SaveFile.h"

namespace game::test {

// Builds a catalogue from an asset document, as the content loader would.
inline std::shared_ptr<CarInforMonitor> CatalogueFrom(const nlohmann::json& doc) {
    // The fields are filled first and OnLoaded() runs after, so it works on the finished data.
    auto c = std::make_shared<CarInforMonitor>();
    platform::Content::Fill(*c, doc, "test-catalogue.json");
    c->OnLoaded();
    return c;
}

// Two cars: car 1 (class C) with speeds 100/120/140, car 2 (class B).
inline nlohmann::json SmallCatalogue() {
    // Makes one upgrade step per value, all priced 100: {100, 120, 140} becomes three entries with
    // those values.
    auto ladder = [](std::initializer_list<float> values) {
        nlohmann::json l = nlohmann::json::array();
        for (float v : values) l.push_back({{"value", v}, {"price", 100}});
        return l;
    };
    // The cars differ in id, type and speeds and share the rest. Rim 1 and paint 1 are given no
    // price, while rim 2 costs 300 and paint 2 costs 200.
    auto car = [&](int id, int type, nlohmann::json speeds) {
        return nlohmann::json{{"id", id},
                              {"carType", type},
                              {"rimInfos", {{{"id", 1}}, {{"id", 2}, {"price", 300}}}},
                              {"paintInfos", {{{"id", 1}}, {{"id", 2}, {"price", 200}}}},
                              {"speeds", std::move(speeds)},
                              {"accelerateions", ladder({500, 800})},
                              {"handlings", ladder({30, 35, 40})},
                              {"nitros", ladder({1.5f, 2.f})}};
    };
    return {{"type", "CarInforMonitor"},
            {"carInfos", {car(1, 0, ladder({100, 120, 140})), car(2, 1, ladder({150, 170}))}}};
}

// The clock, the playing mode and the catalogue are shared by the whole program, so SetUp() sets
// them for each test and nothing carries over.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::OpenFreshSave();
        platform::Time::Reset();
        UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode);
        CarInforMonitor::SetInstance(CatalogueFrom(SmallCatalogue()));
    }
    // Drops the test's catalogue, so a later test cannot read it by accident.
    void TearDown() override { CarInforMonitor::SetInstance(nullptr); }
    platform::SaveFile& Save() { return platform::SaveFile::Default(); }
    std::filesystem::path dir_;
};

// A content folder of the test's own, for scenes and templates.
class ContentDir {
public:
    // Files left by an earlier run under the same name go first. The caches are cleared after the
    // switch, or content loaded from the former folder would still be served.
    explicit ContentDir(const std::string& name) : dir_(platform::Paths::DataDir() / ("content-" + name)) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        platform::Paths::SetContentDir(dir_);
        platform::Content::ClearCache();
        platform::Assets::ClearCache();
    }
    ~ContentDir() {
        // Goes back to the folder fixed at build time, not to whichever was set before, so two of
        // these should not be nested.
        platform::Paths::SetContentDir(TARMAQ_CONTENT_DIR);
        platform::Content::ClearCache();
        platform::Assets::ClearCache();
    }
    void Write(const std::string& name, const std::string& text) const {
        const auto path = dir_ / name;
        // The name may hold subfolders, such as "ui/Panel.json", and they are made as needed. The
        // stream is a temporary that closes at the end of its statement, so the text is on file
        // before the test loads it.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace game::test
