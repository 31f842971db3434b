#pragma once

namespace game {

// Held in memory only: every process starts in the open world.
enum class PlayingMode : int { OpenWorldMode = 0, MissionMode = 1 };

}  // namespace game
