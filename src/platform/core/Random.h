#pragma once
// One seedable source of randomness for the whole game, so a headless run
// with --seed repeats itself.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Random {
public:
    static void Seed(uint64_t seed);
    static float Value();                    // [0, 1)
    static float Range(float min, float max);  // [min, max)
    static int Range(int min, int maxExclusive);
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
};

}  // namespace platform
