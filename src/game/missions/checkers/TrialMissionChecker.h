#pragma once
// The finish of a trial course: the car must be wholly inside the finish
// volume, height included (borders count), for half a second. A win raises
// the stored trial level when the zone allowed it.
#include <vector>

#include "game/missions/checkers/HoldMissionChecker.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class TrialMissionChecker : public HoldMissionChecker {
    TARMAQ_COMPONENT(TrialMissionChecker)
public:
    std::vector<platform::Ref<platform::ParticleSystem>> winFX;

    TrialMissionChecker() { duration = 0.5f; }

    // Both corners of the car's bounds within the finish's, in all three axes.
    static bool InsideFinish(const platform::Bounds& car, const platform::Bounds& finish);

    void Reflect(platform::FieldVisitor& v) override;

protected:
    bool Inside(const platform::Bounds& car, const platform::Bounds& area) const override {
        return InsideFinish(car, area);
    }
    void RaiseLevel() override;
    void PlayWinFx() override;
};

}  // namespace game
