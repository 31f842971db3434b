#pragma once
// The driving scene's register of missions: every mission, every zone that
// offers one, and which mission is running (with the worker that took it).
// It times and checks nothing itself.
#include <vector>

#include "game/missions/Mission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class MissionActivator;
class MissionWorker;

class MissionController : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionController)
public:
    // The live controller, set when it is created with the driving scene.
    static inline platform::Ref<MissionController> staticScript;

    // Scene content: every mission, and every zone in hide/show order.
    std::vector<platform::AssetRef<Mission>> missionPool;
    std::vector<platform::Ref<MissionActivator>> missionActivators;

    // Null while the player drives freely.
    Mission* ActiveMission() const { return activeMission_; }
    void SetActiveMission(Mission* m) { activeMission_ = m; }
    game::MissionWorker* MissionWorker() const;
    void SetMissionWorker(game::MissionWorker* w);

    // First match in list order; null when none.
    Mission* GetMission(int id) const;
    MissionActivator* GetActivator(int missionId) const;
    // The zone of the running mission; null when none runs.
    MissionActivator* GetActivator() const;

    void ResignMission(Mission* mission, game::MissionWorker* missionWorker);
    void CleanMission();

    // Every zone in list order: its object off (or on), then its minimap icon.
    void HideMissionActivators();
    void ShowMissionActivators();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    Mission* activeMission_ = nullptr;
    platform::Ref<game::MissionWorker> worker_;
};

}  // namespace game
