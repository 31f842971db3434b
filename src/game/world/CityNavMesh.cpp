/*
 * Collects the obstacle colliders below its object and hashes them, together with the city's
 * geometry and numbers, into a key. The mesh stored under that key is loaded, or a new one is
 * baked and stored. The first enable makes the one attempt, reading the CityBuilder's surfaces as
 * they stand at that moment; later enables and disables only switch which mesh is active.
 */
#include "game/world/CityNavMesh.h"

#include <algorithm>
#include <chrono>

#include "game/world/CityBuilder.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/physics/Collider.h"

using namespace platform;

namespace game {

void CityNavMesh::Reflect(FieldVisitor& v) {
    v.Field("cellSize", cellSize);
    v.Field("agentRadius", agentRadius);
    v.Field("tileSize", tileSize);
    v.Field("obstacleTags", obstacleTags);
    v.Field("obstacleNames", obstacleNames);
}

void CityNavMesh::OnEnable() {
    // Built on the first enable: by then every OnCreate of the document has
    // run, the city's included.
    if (!tried_) Build();
    // A mesh that failed to build is not published, so whichever mesh was active before stays
    // active.
    if (mesh_.built()) NavMesh::SetActive(&mesh_);
}

void CityNavMesh::OnDisable() {
    // Withdraws only its own mesh; one that something else has made active since is left in place.
    if (NavMesh::Active() == &mesh_) NavMesh::SetActive(nullptr);
}

void CityNavMesh::Build() {
    // Set before the early returns, so a missing CityBuilder or a failed bake is not tried again
    // on each enable.
    tried_ = true;
    auto* city = GetComponent<CityBuilder>();
    if (!city) {
        Log::Error("CityNavMesh on '{}' needs a CityBuilder on the same object", gameObject().name());
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    auto listed = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    std::vector<NavObstacle> obstacles;
    std::vector<Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
        const GameObject& go = c->gameObject();
        // Names and tags must match exactly: "Planter" is cut out, "Planter2" is not. Each
        // matching collider adds its own obstacle.
        if (c->isTrigger() || !(listed(obstacleTags, go.tag()) || listed(obstacleNames, go.name()))) continue;
        // The city's obstacles are unit shapes scaled to size, standing upright.
        obstacles.push_back(NavObstacle::Box(go.transform().position(), go.transform().lossyScale()));
    }
    obstacles_ = static_cast<int>(obstacles.size());

    NavMeshSettings s;
    s.cellSize = cellSize;
    s.agentRadius = agentRadius;
    s.tileSize = tileSize;
    // The city's numbers and what the builder is given: change either and the
    // cached mesh no longer answers to the key.
    NavMeshCache::Key key = NavMeshCache::KeyOf(city->driveVertices(), city->driveIndices(), obstacles, s);
    key.Add(city->blocks).Add(city->blockSize).Add(city->streetWidth).Add(city->avenueRow).Add(city->seed);
    key.Add(city->parks).Add(city->plazas).Add(city->hills).Add(obstacleTags).Add(obstacleNames);
    const auto file = NavMeshCache::PathFor(gameObject().name());
    // Any result other than Loaded leads to a bake, which then stores its mesh under the new key.
    const bool cached = NavMeshCache::Load(file, key.value(), s, mesh_) == NavMeshCache::Result::Loaded;
    if (!cached) {
        if (!mesh_.Build(city->driveVertices(), city->driveIndices(), obstacles, s)) return;  // Build logged why
        NavMeshCache::Store(file, key.value(), mesh_);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Log::Info("City navigation mesh: {} tiles, {} polygons, {} obstacles, {} in {:.0f} ms", mesh_.tileCount(),
              mesh_.polygonCount(), obstacles_, cached ? "read from the cache" : "built", ms);
}

}  // namespace game

TARMAQ_REGISTER_COMPONENT(game::CityNavMesh);
