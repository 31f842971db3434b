#pragma once
// The kinds of mission, one per kind of zone that offers them. They add no
// behaviour; the asset document's "type" picks the kind.
#include <string>

#include "game/missions/Mission.h"

namespace game {

class JumpMission : public Mission {
public:
    TARMAQ_ASSET(JumpMission)
};

class Parking : public Mission {
public:
    TARMAQ_ASSET(Parking)
};

class Ramping : public Mission {
public:
    TARMAQ_ASSET(Ramping)
    // The ramp course's template name (the ramp zone forms the same name itself).
    std::string prefixRampingPlatformName = "Level_MegaRamp_01";
    void Reflect(platform::FieldVisitor& v) override;
};

class TrialMission : public Mission {
public:
    TARMAQ_ASSET(TrialMission)
};

// No zone offers races; the kind exists for content that names it.
class RacingMission : public Mission {
public:
    TARMAQ_ASSET(RacingMission)
};

}  // namespace game
