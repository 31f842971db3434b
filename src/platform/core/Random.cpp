/*
 * Draws all values from one shared engine with a fixed starting seed, so a result depends on the
 * seed and on how many draws came before it.
 */
#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(20261224);
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

float Random::Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine()); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    // An empty range returns min without a draw, leaving the sequence where it was. Range(0, 3)
    // gives 0, 1 or 2.
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Engine());
}

Vec3 Random::InsideUnitSphere() {
    // Points are drawn in the surrounding cube until one falls inside the sphere, which keeps the
    // spread even. About half are kept, so the number of draws varies.
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace platform
