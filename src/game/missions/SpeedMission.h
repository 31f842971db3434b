#pragma once
// The driving scene's list of speed-capture levels: level n of the stored
// speed level is entry n - 1.
#include <vector>

#include "game/missions/SpeedCaptureMission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class SpeedMission : public platform::Behaviour {
    TARMAQ_COMPONENT(SpeedMission)
public:
    // The live instance, set when it is created with the driving scene.
    static inline platform::Ref<SpeedMission> Instance;

    std::vector<platform::AssetRef<SpeedCaptureMission>> speedLevels;
    const std::vector<platform::AssetRef<SpeedCaptureMission>>& SpeedLevels() const { return speedLevels; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
};

}  // namespace game
