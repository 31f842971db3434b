// The city's navigation mesh is built once and kept in the data directory:
// the next load reads it, a changed city builds its own, a damaged file is
// refused with one line and built again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/world/CityBuilder.h"
#include "game/world/CityNavMesh.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshCache.h"

using namespace platform;

namespace {

// What one load showed, copied out as plain values because the world is gone by the time a test
// reads them.
struct Load {
    bool built = false;  // false: read from the cache
    int errors = 0;
    int polygons = 0;
    bool pathAcross = false;
};

// A small city (two blocks a side) loaded from a scene document into a
// fresh world, as the game loads its own.
Load LoadCity(const std::function<void(nlohmann::json&)>& tune = {}) {
    nlohmann::json builder = {{"type", "CityBuilder"}, {"blocks", 2}, {"parks", nlohmann::json::array()},
                              {"plazas", nlohmann::json::array()}, {"hills", nlohmann::json::array()}};
    // The change is made before the scene is built, so it counts as part of the city's own
    // description.
    if (tune) tune(builder);
    const nlohmann::json doc = {
        {"objects", {{{"name", "TestCity"}, {"components", {builder, {{"type", "CityNavMesh"}}}}}}}};
    // Local to the call, so each load starts from nothing and only the file on disk carries over
    // to the next.
    World world;
    LogCapture log;
    EXPECT_TRUE(Content::BuildScene(doc, "TestCity.json"));
    GameObject* go = GameObject::Find("TestCity");
    auto* city = go ? go->GetComponent<game::CityBuilder>() : nullptr;
    auto* nav = go ? go->GetComponent<game::CityNavMesh>() : nullptr;
    Load r;
    // A missing component gives the empty result, in which pathAcross is false.
    if (!city || !nav) return r;
    // A build is recognised by the wording of its log line, so a change to that text has to be
    // made here too.
    r.built = log.Contains(" built in ");
    r.errors = log.CountErrors();
    r.polygons = nav->mesh().polygonCount();
    std::vector<Vec3> corners;
    // Two blocks a side have three streets, numbered 0 to 2.
    const float a = city->StreetCentre(0), b = city->StreetCentre(1), c = city->StreetCentre(2);
    // One path runs from the first street to the last along x, the other along z; both must be
    // found.
    r.pathAcross = nav->mesh().FindPath({a, 0.f, b}, {c, 0.f, b}, corners) &&
                   nav->mesh().FindPath({b, 0.f, a}, {b, 0.f, c}, corners);
    return r;
}

TEST(CityNavMesh, IsBuiltOnceThenReadFromTheDataDirectory) {
    const auto file = NavMeshCache::PathFor("TestCity");
    // A file left by an earlier run would turn the first load into a read.
    std::filesystem::remove(file);
    const Load first = LoadCity();
    EXPECT_TRUE(first.built);
    EXPECT_TRUE(first.pathAcross);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path().parent_path(), Paths::DataDir());

    const Load second = LoadCity();
    EXPECT_FALSE(second.built) << "read from the cache";
    EXPECT_EQ(second.polygons, first.polygons);
    EXPECT_TRUE(second.pathAcross);
    EXPECT_EQ(second.errors, 0);
}

TEST(CityNavMesh, AnotherCityNeverUsesTheCachedMesh) {
    const std::pair<const char*, std::function<void(nlohmann::json&)>> changes[] = {
        {"another seed", [](nlohmann::json& c) { c["seed"] = 99; }},
        {"wider streets", [](nlohmann::json& c) { c["streetWidth"] = 20.0; }},
        {"a park", [](nlohmann::json& c) { c["parks"] = {"1,1"}; }},
    };
    // Makes sure that the first city's mesh is in the file before a changed city asks for its own.
    LoadCity();
    for (const auto& [what, change] : changes) {
        EXPECT_TRUE(LoadCity(change).built) << what;
        // Both cities go by the name TestCity and share one file, so the changed one has just
        // replaced the first one's mesh.
        EXPECT_TRUE(LoadCity().built) << what << ": the first city is built again, not read from the other's file";
    }
}

TEST(CityNavMesh, ADamagedCacheIsRefusedWithOneErrorAndBuiltAgain) {
    const auto file = NavMeshCache::PathFor("TestCity");
    LoadCity();
    // Opened for reading as well as writing, because output alone would empty the file. One byte
    // in the middle is overwritten and the length stays the same.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(std::filesystem::file_size(file) / 2));
    f.put('\x7f');
    // Closed before the load, so that the changed byte is in the file when it is read.
    f.close();
    const Load damaged = LoadCity();
    EXPECT_TRUE(damaged.built);
    EXPECT_EQ(damaged.errors, 1);
    EXPECT_TRUE(damaged.pathAcross);
    const Load after = LoadCity();
    EXPECT_FALSE(after.built) << "the rebuilt mesh was stored";
    EXPECT_EQ(after.errors, 0);
}

}  // namespace
