#pragma once

namespace game {

// Car class, lowest first.
enum class CarType : int { C = 0, B = 1, A = 2, S = 3 };

}  // namespace game
