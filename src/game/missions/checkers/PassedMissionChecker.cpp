/*
 * Fills in the hold check for parking: a flat inside test, the parking level to raise and an
 * object to switch on at the win. The countdown itself runs in HoldMissionChecker.
 */
#include "game/missions/checkers/PassedMissionChecker.h"

#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::PassedMissionChecker);

void PassedMissionChecker::Reflect(platform::FieldVisitor& v) {
    HoldMissionChecker::Reflect(v);
    v.Field("winFX", winFX);
}

bool PassedMissionChecker::InsideLot(const platform::Bounds& car, const platform::Bounds& lot) {
    const platform::Vec3 cmin = car.center - car.extents, cmax = car.center + car.extents;
    const platform::Vec3 lmin = lot.center - lot.extents, lmax = lot.center + lot.extents;
    // Touching the edge fails: in a lot from x -2 to 2, a car reaching exactly 2 is out.
    return cmin.x > lmin.x && cmax.x < lmax.x && cmin.z > lmin.z && cmax.z < lmax.z;
}

void PassedMissionChecker::OnEnter() { platform::Log::Info("Enter"); }

void PassedMissionChecker::RaiseLevel() { UserProgress::SetParkingMissionLevel(UserProgress::ParkingMissionLevel() + 1); }

void PassedMissionChecker::PlayWinFx() {
    if (winFX) winFX->SetActive(true);
}

}  // namespace game
