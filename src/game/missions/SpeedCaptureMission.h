#pragma once
// One level of the free-ride speed challenge (content/missions/speed/).
// Levels are looked up by their place in SpeedMission's list; `level` is a label.
#include <cstdint>

#include "platform/content/Assets.h"

namespace game {

class SpeedCaptureMission : public platform::Asset {
public:
    TARMAQ_ASSET(SpeedCaptureMission)

    int32_t level = 0;
    float targetSpeed = 0.f;  // km/h
    int32_t rewardedCash = 0;

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
