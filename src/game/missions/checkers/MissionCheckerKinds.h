#pragma once
// Checkers named for their kind that decide nothing themselves (CheckMission
// is the base's not-implemented error); courses may carry them as markers.
#include "game/missions/checkers/BaseMissionChecker.h"

namespace game {

class JumpMissionChecker : public BaseMissionChecker {
    TARMAQ_COMPONENT(JumpMissionChecker)
};

class RaceMissionChecker : public BaseMissionChecker {
    TARMAQ_COMPONENT(RaceMissionChecker)
};

class RampMissionChecker : public BaseMissionChecker {
    TARMAQ_COMPONENT(RampMissionChecker)
};

}  // namespace game
