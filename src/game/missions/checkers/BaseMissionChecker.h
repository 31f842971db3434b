#pragma once
// The base of the components inside a mission course that decide how the
// mission ends. They recognise the player's car by a MissionWorker on the
// entering collider's object or any of its ancestors, and work on that
// worker's running mission.
#include "game/missions/Mission.h"
#include "platform/content/AssetRef.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {
class Collider;
class VehicleController;
}  // namespace platform

namespace game {

class IMissionWorker;
class MissionWorker;

class IMissionChecker {
public:
    virtual ~IMissionChecker() = default;
    virtual IMission* HoldingMission() const = 0;
    // True when the check accepted `mission` as won.
    virtual bool CheckMission(IMission* mission) = 0;
};

class BaseMissionChecker : public platform::Behaviour, public IMissionChecker {
public:
    // Never assigned by the game; checkers use the worker's running mission.
    platform::AssetRef<Mission> m_mission;
    // Whether a win raises the stored level of the kind (the zone sets it).
    bool increaseLevel = true;
    // Set when the mission has failed: the checker decides nothing more.
    bool stopCheck = false;

    IMission* HoldingMission() const override { return m_mission.Get(); }
    // Throws NotImplementedError; the deciding checkers override it.
    bool CheckMission(IMission* mission) override;

    // The worker on `collider`'s object or an ancestor, or null.
    static MissionWorker* FindWorker(const platform::Collider& collider);

    void Reflect(platform::FieldVisitor& v) override;

protected:
    static platform::VehicleController* PlayerCar();
    // Auto-balance and invulnerability on, control off: the car coasts.
    static void TakeCar(bool invulnerable);
};

}  // namespace game
