#pragma once
// Where the world's props lie, by 16 m cells of the ground plane: the
// activation volumes look props up here, so a prop far from every volume is
// never visited, and one whose colliders are off costs the physics nothing.
// A prop stays filed where it was put; lookups reach kDrift further, for
// props that were pushed about (filing them again would allocate).
// A world service (World::Current().Service<PropIndex>()).
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace game {

class TriggerCollision;

class PropIndex {
public:
    static constexpr float kCell = 16.f;
    static constexpr float kDrift = 12.f;

    static PropIndex& Get();
    static PropIndex* Find();

    void Add(TriggerCollision* prop);
    void Remove(TriggerCollision* prop);

    // Calls fn(prop) for each prop whose detection volume touches the sphere.
    template <class F>
    void ForEachNear(const platform::Vec3& centre, float radius, F&& fn) const {
        const float reach = radius + kDrift;
        const int x0 = CellOf(centre.x - reach), x1 = CellOf(centre.x + reach);
        const int z0 = CellOf(centre.z - reach), z1 = CellOf(centre.z + reach);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                const auto it = cells_.find(Key(x, z));
                if (it == cells_.end()) continue;
                for (TriggerCollision* p : it->second)
                    if (Touches(*p, centre, radius)) fn(p);
            }
    }
    static bool Touches(const TriggerCollision& prop, const platform::Vec3& centre, float radius);

    size_t size() const { return filed_.size(); }

private:
    static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
    static uint64_t Key(int x, int z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
    }
    static uint64_t KeyOf(const TriggerCollision& prop);

    std::unordered_map<uint64_t, std::vector<TriggerCollision*>> cells_;
    std::unordered_map<const TriggerCollision*, uint64_t> filed_;
};

}  // namespace game
