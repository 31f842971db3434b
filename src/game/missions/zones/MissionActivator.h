#pragma once
// A mission zone in the city: a trigger volume with a minimap icon that
// offers `mission` to the player's car. Accepted, it takes the game into
// mission mode behind the loading screen: every zone hidden, the course
// built (by the zone kinds), the car at the start, the start banner, then 60
// seconds on the clock. The time limit (and a parking course's collision
// limit) fail the mission through FailMission. A plain zone builds no course.
#include <functional>

#include "game/missions/Mission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/core/Transform.h"

namespace platform {
class MinimapIcon;
}

namespace game {

class BaseMissionChecker;
class MissionWorker;

class MissionActivator : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionActivator)
public:
    // Seconds every mission has, whatever its kind.
    static constexpr float kMissionTime = 60.f;

    // Where the car starts the mission (the course kinds set it from their
    // course), and where it is put back on quitting.
    platform::Ref<platform::Transform> spawnLocation;
    platform::Ref<platform::Transform> existLocation;
    // The running course's deciding checker.
    platform::Ref<BaseMissionChecker> checker;
    platform::AssetRef<Mission> mission;
    // The icon on the zone's own object, found when the zone is created; may be absent.
    platform::Ref<platform::MinimapIcon> miniMapEntity;
    // False while a police chase alert is on.
    bool canJoinMision = true;

    // Set-up then placement: a restart from the result screen.
    void PrepairMission();
    // The car 1 unit above spawnLocation, facing its way; invulnerability
    // and self-righting off.
    virtual void SetPlayerLocation();
    // Chooses the level of the course to build; a plain zone has none.
    virtual void GetMissionLevel() {}
    // Removes the zone's course; a plain zone has none.
    virtual void CleanUpEnvironment() {}
    // The start banner, then control and the time limit.
    virtual void ShowMissionMessage();
    // The time or the collision limit ran out: the fail screen.
    void FailMission();

    void HideMiniMapEntity();
    void ShowMiniMapEntity();

    // The invitation's answer for the car whose worker entered.
    void OnAnswer(bool accepted, MissionWorker* worker);

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    virtual void SetUpEnvironment();
    // The banner, then control back, the time limit, then `limits` (the
    // parking kind adds its collision limit there).
    void PlayStartBanner(std::function<void()> limits);

private:
    platform::Connection chase_;
};

}  // namespace game
