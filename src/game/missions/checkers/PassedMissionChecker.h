#pragma once
// The parking lot: the car must stand strictly inside the lot's marked
// rectangle (height not tested) for 4 unbroken seconds. A win raises the
// stored parking level when the zone allowed it.
#include "game/missions/checkers/HoldMissionChecker.h"

namespace platform {
class GameObject;
}

namespace game {

class PassedMissionChecker : public HoldMissionChecker {
    TARMAQ_COMPONENT(PassedMissionChecker)
public:
    platform::Ref<platform::GameObject> winFX;

    // Strictly within the lot on both horizontal axes; one wheel over the line is out.
    static bool InsideLot(const platform::Bounds& car, const platform::Bounds& lot);

    void Reflect(platform::FieldVisitor& v) override;

protected:
    bool Inside(const platform::Bounds& car, const platform::Bounds& area) const override { return InsideLot(car, area); }
    void RaiseLevel() override;
    void PlayWinFx() override;
    void OnEnter() override;
};

}  // namespace game
