#pragma once
// What a free-ride reward message pays for: the first argument of the drift,
// air-time and speed-capture events.
namespace game {

enum class RewardType : int {
    SPEED_EXEED = 0,      // a speed-capture gate (the gate's own setting)
    DRIFT_DURATION = 1,
    IN_AIR_DURATION = 2,
    ESCAPE_COP = 3,       // nothing sends it
};

}  // namespace game
