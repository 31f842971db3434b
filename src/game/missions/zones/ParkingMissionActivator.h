#pragma once
// The parking zone: builds Parking_NN at the stored parking level (a
// random level once all 15 are won) and counts the car's knocks: the
// maxCollision-th fails the mission.
#include "game/missions/zones/CourseMissionActivator.h"

namespace game {

class ParkingMissionActivator : public CourseMissionActivator {
    TARMAQ_COMPONENT(ParkingMissionActivator)
public:
    int32_t maxCollision = 5;

    void GetMissionLevel() override;
    void ShowMissionMessage() override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    void SetUpEnvironment() override;
};

}  // namespace game
