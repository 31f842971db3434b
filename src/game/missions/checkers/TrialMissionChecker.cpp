/*
 * Fills in the hold check for a trial finish: a test in three axes, the trial level to raise and a
 * set of particle effects to play at the win.
 */
#include "game/missions/checkers/TrialMissionChecker.h"

#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/render/ParticleSystem.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TrialMissionChecker);

void TrialMissionChecker::Reflect(platform::FieldVisitor& v) {
    HoldMissionChecker::Reflect(v);
    v.Field("winFX", winFX);
}

bool TrialMissionChecker::InsideFinish(const platform::Bounds& car, const platform::Bounds& finish) {
    const platform::Vec3 fmin = finish.center - finish.extents, fmax = finish.center + finish.extents;
    auto contains = [&](const platform::Vec3& p) {
        return p.x >= fmin.x && p.x <= fmax.x && p.y >= fmin.y && p.y <= fmax.y && p.z >= fmin.z && p.z <= fmax.z;
    };
    // Both boxes are aligned to the axes, so two opposite corners decide for the whole car.
    // Touching counts: a car top at y 3 fits a volume ending at 3.
    return contains(car.center - car.extents) && contains(car.center + car.extents);
}

void TrialMissionChecker::RaiseLevel() { UserProgress::SetTrialMissionLevel(UserProgress::TrialMissionLevel() + 1); }

void TrialMissionChecker::PlayWinFx() {
    for (const auto& fx : winFX)
        if (fx) fx->Play();
}

}  // namespace game
