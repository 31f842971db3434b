#pragma once
// The navigation mesh over the city's drivable surfaces (streets, plazas,
// hill terraces), made once when the scene loads from the CityBuilder on the
// same object, with buildings, planters, trees and harbour containers cut out.
// It is kept in the data directory (NavMeshCache) under a key of the city's
// numbers and everything the build takes, and read back from there while
// neither changes. While enabled it is the active mesh that agents and AI
// drivers use.
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace game {

class CityNavMesh : public platform::Behaviour {
    TARMAQ_COMPONENT(CityNavMesh)
public:
    float cellSize = 0.8f;
    float agentRadius = 1.2f;
    int tileSize = 128;
    // City objects that cars cannot pass: by tag, and by object name.
    std::vector<std::string> obstacleTags{"Building"};
    std::vector<std::string> obstacleNames{"Planter", "Tree", "Container", "CraneLeg"};

    platform::NavMesh& mesh() { return mesh_; }
    int obstacleCount() const { return obstacles_; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();

    platform::NavMesh mesh_;
    int obstacles_ = 0;
    bool tried_ = false;
};

}  // namespace game
