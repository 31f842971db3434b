/*
 * Reads the loaded city's objects into flat lists of places, then answers distance questions from
 * those lists. Survey has to run first, and again after the scene changes, since the queries look
 * only at what it stored. Within it the plazas come before the ramps and planters, which are
 * looked up through them. SpeedTarget stands apart: it reads the speed levels and the saved
 * progress at each call.
 */
#include "CityPlaces.h"

#include <algorithm>
#include <cstdio>

#include "game/missions/SpeedMission.h"
#include "game/progress/UserProgress.h"
#include "game/world/CityBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace app {
namespace {

// A vector with almost no horizontal part gives zero instead of a division by nearly nothing. (3,
// 5, 4) becomes (0.6, 0, 0.8).
Vec3 FlatDir(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

// Looks at root objects only. The first city found wins; the check at the top of the callback
// makes the remaining scenes fall through.
game::CityBuilder* FindCity() {
    game::CityBuilder* city = nullptr;
    std::vector<GameObject*> roots;
    World::Current().ForEachScene([&](Scene& s) {
        if (city) return;
        roots.clear();
        s.GetRootObjects(roots);
        for (GameObject* go : roots)
            if (auto* c = go->GetComponent<game::CityBuilder>()) {
                city = c;
                return;
            }
    });
    return city;
}

// Radius of the circle round a footprint, which covers it however it is turned: 6 by 8 gives 5.
float HalfDiagonal(const Vec3& size) { return 0.5f * std::sqrt(size.x * size.x + size.z * size.z); }

// How far the ground lies below a point (a long way when there is none).
float DropBelow(const Vec3& p) {
    RaycastHit hit;
    // The ray starts half a unit up so that a surface right at the point is still hit, but the
    // drop is measured from the point itself.
    if (!PhysicsWorld::Get().Raycast(p + Vec3(0.f, 0.5f, 0.f), Vec3(0.f, -1.f, 0.f), 50.f, hit)) return 50.f;
    return p.y - hit.point.y;
}

}  // namespace

bool CityPlaces::Survey() {
    // Emptied before the city is looked for, so a failed survey leaves no places from an earlier
    // scene.
    plazas.clear();
    ramps.clear();
    gates.clear();
    cash.clear();
    keepOut.clear();
    game::CityBuilder* city = FindCity();
    if (!city) return false;
    streetWidth = city->streetWidth;
    // The raycasts for the ramps below need colliders that stand where the transforms are now.
    PhysicsWorld::Get().SyncTransforms();

    for (const std::string& key : city->plazas) {
        PlazaPlace p;
        // A key such as "3,-2" gives x 3 and z -2; one without two numbers is skipped.
        if (std::sscanf(key.c_str(), "%d,%d", &p.x, &p.z) != 2) continue;
        p.centre = city->BlockCentre(p.x, p.z);
        p.half = city->blockSize * 0.5f;
        plazas.push_back(p);
    }

    // Ramps, planters and the other solid things on the plazas.
    std::vector<GameObject*> found;
    GameObject::FindGameObjectsWithTag("Ramp", found);
    for (GameObject* go : found) {
        const Transform& t = go->transform();
        const Vec3 size = t.lossyScale();
        // Each tagged ramp is kept out of, including those that the test below rejects as jumps.
        keepOut.push_back({t.position(), HalfDiagonal(size) + 1.5f, false});
        RampPlace r;
        r.name = go->name();
        // The ramp mesh rises from local +Z to local -Z.
        r.low = t.TransformPoint({0.f, -0.5f, 0.5f});
        r.lip = t.TransformPoint({0.f, 0.5f, -0.5f});
        r.axis = FlatDir(r.lip - r.low);
        r.halfWidth = size.x * 0.5f;
        // The foot of the ramp decides its plaza, and the lookup needs the plaza list already
        // filled.
        r.plaza = PlazaAt(r.low);
        // Only ramps run up from street level with a drop past their lip
        // make a jump (the hill's ramps lead onto terraces).
        if (r.plaza < 0 || r.low.y > 0.5f || DropBelow(r.lip + r.axis * 3.f) < 1.f) continue;
        // With the lip at height 3, ground at 0 beyond it is a drop of 3 and passes; a terrace at
        // 2.5 leaves 0.5 and does not.
        ramps.push_back(std::move(r));
    }
    for (const PlazaPlace& p : plazas) {
        char path[48];
        std::snprintf(path, sizeof path, "Blocks/Block_%d_%d", p.x, p.z);
        const Transform* block = city->transform().Find(path);
        if (!block) continue;
        for (const Transform* c : block->children())
            if (c->gameObject().name() == "Planter")
                keepOut.push_back({c->position(), HalfDiagonal(c->lossyScale()) + 1.5f, false});
    }
    found.clear();
    GameObject::FindGameObjectsWithTag("MissionZone", found);
    for (GameObject* go : found) {
        const auto* box = go->GetComponent<BoxCollider>();
        // A zone without a box counts as 10 by 10, which gives a radius of about 7.1 plus the
        // margin of 2.
        const Vec3 size = box ? box->size() * go->transform().lossyScale() : Vec3(10.f);
        keepOut.push_back({go->transform().position(), HalfDiagonal(size) + 2.f, true});
    }

    if (GameObject* root = GameObject::Find("SpeedGates")) {
        for (const Transform* c : root->transform().children()) {
            const auto* box = c->gameObject().GetComponent<BoxCollider>();
            if (!box) continue;
            const Vec3 size = box->size() * c->lossyScale();
            GatePlace g;
            g.name = c->gameObject().name();
            g.centre = c->TransformPoint(box->center());
            // The height comes from the gate object, not from the middle of its box.
            g.centre.y = c->position().y;
            // The box is thin along the way through.
            const bool alongX = size.x <= size.z;
            // A box 2 along x and 16 along z is driven through along its local x, with a half
            // width of 8.
            g.axis = FlatDir(c->rotation() * (alongX ? kRight : Vec3(0.f, 0.f, 1.f)));
            g.halfWidth = 0.5f * (alongX ? size.z : size.x);
            g.height = size.y;
            gates.push_back(std::move(g));
        }
    }
    if (GameObject* root = GameObject::Find("CashProps")) {
        for (const Transform* c : root->transform().children()) {
            const auto* sphere = c->gameObject().GetComponent<SphereCollider>();
            if (!sphere) continue;
            const Vec3 scale = c->lossyScale();
            // The largest scale counts, as the shape stays a sphere: radius 0.5 at scale (1, 2, 1)
            // gives 1.
            const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
            cash.push_back({c->gameObject().name(), Ref<GameObject>(&c->gameObject()),
                            c->TransformPoint(sphere->center()), radius, false});
        }
    }
    Log::Info("Autopilot: the city has {} plazas, {} jump ramps, {} speed gates and {} cash props", plazas.size(),
              ramps.size(), gates.size(), cash.size());
    return true;
}

// Height is ignored and the edges belong to the square; where squares touch, the first in the list
// wins.
int CityPlaces::PlazaAt(const Vec3& p) const {
    for (size_t i = 0; i < plazas.size(); ++i) {
        const PlazaPlace& q = plazas[i];
        if (std::abs(p.x - q.centre.x) <= q.half && std::abs(p.z - q.centre.z) <= q.half) return static_cast<int>(i);
    }
    return -1;
}

// Compares circles on the ground by squared distance, so no root is needed. Circles that just
// touch still count as clear.
bool CityPlaces::Clear(const Vec3& p, float radius, bool zonesOnly) const {
    for (const KeepOut& k : keepOut) {
        if (zonesOnly && !k.zone) continue;
        const float dx = p.x - k.centre.x, dz = p.z - k.centre.z;
        if (dx * dx + dz * dz < (radius + k.radius) * (radius + k.radius)) return false;
    }
    return true;
}

bool CityPlaces::ClearLine(const Vec3& a, const Vec3& b, float clearance) const {
    const Vec2 a2(a.x, a.z), ab(b.x - a.x, b.z - a.z);
    const float len2 = glm::dot(ab, ab);
    for (const KeepOut& k : keepOut) {
        if (!k.zone) continue;
        const Vec2 c(k.centre.x, k.centre.z);
        const float t = len2 > 1e-6f ? std::clamp(glm::dot(c - a2, ab) / len2, 0.f, 1.f) : 0.f;
        if (glm::distance(a2 + ab * t, c) < k.radius + clearance) return false;
    }
    return true;
}

float CityPlaces::SpeedTarget() {
    const game::SpeedMission* levels = game::SpeedMission::Instance.Get();
    if (!levels || levels->speedLevels.empty()) return 0.f;
    const int count = static_cast<int>(levels->speedLevels.size());
    // Levels count from 1 and the list from 0. A stored level of 7 with 5 records is held to 5 and
    // reads index 4.
    const int level = std::clamp(game::UserProgress::SpeedMissionLevel(), 1, count);
    const auto* record = levels->speedLevels[static_cast<size_t>(level - 1)].Get();
    return record ? record->targetSpeed : 0.f;
}

}  // namespace app
