/*
 * Files props in a hash of ground-plane cells and tests a single prop against a sphere. Add and
 * Remove keep two maps in step: the cell lists that lookups walk, and the key each prop was filed
 * under. Remove goes by that stored key, because a prop that has moved may now compute a different
 * cell.
 */
#include "game/driving/props/PropIndex.h"

#include <algorithm>
#include <cmath>

#include "game/driving/props/TriggerCollision.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

PropIndex& PropIndex::Get() { return platform::World::Current().Service<PropIndex>(); }

PropIndex* PropIndex::Find() {
    platform::World* w = platform::World::TryCurrent();
    return w ? w->FindService<PropIndex>() : nullptr;
}

uint64_t PropIndex::KeyOf(const TriggerCollision& prop) {
    const platform::Vec3 p = prop.transform().position();
    return Key(CellOf(p.x), CellOf(p.z));
}

// Measures from the centre to the nearest point of the collider's bounds, or to the prop's origin
// without a collider.
bool PropIndex::Touches(const TriggerCollision& prop, const platform::Vec3& centre, float radius) {
    const platform::Collider* volume = prop.gameObject().GetComponent<platform::Collider>();
    const platform::Vec3 nearest = volume ? volume->ClosestPointOnBounds(centre) : prop.transform().position();
    const platform::Vec3 d = nearest - centre;
    return glm::dot(d, d) <= radius * radius;
}

void PropIndex::Add(TriggerCollision* prop) {
    if (filed_.count(prop)) return;
    const uint64_t key = KeyOf(*prop);
    cells_[key].push_back(prop);
    filed_[prop] = key;
}

void PropIndex::Remove(TriggerCollision* prop) {
    const auto it = filed_.find(prop);
    if (it == filed_.end()) return;
    auto& cell = cells_[it->second];
    cell.erase(std::find(cell.begin(), cell.end(), prop));
    filed_.erase(it);
}

}  // namespace game
