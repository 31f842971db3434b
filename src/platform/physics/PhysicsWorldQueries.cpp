// PhysicsWorld: ray and overlap queries.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/RayProbe.h"

namespace platform {

using namespace physics_detail;

namespace {
// What a query ray hits: the layers asked for, triggers if asked for, never
// the one body it was told to ignore.
struct QueryRay : RayProbe {
    uint32_t mask = 0;
    bool triggers = false;
    const Rigidbody* ignore = nullptr;
    // Passed in as a function because mapping an object and child index to a collider is done by a
    // PhysicsWorld method.
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;
    Collider* collider = nullptr;

    using RayProbe::RayProbe;

    // Rejects whole objects before any shape is tested. Keeps checks the mask again on the layer
    // of the collider actually hit, as colliders in one body can sit on objects with different
    // layers.
    bool Accepts(const btBroadphaseProxy& proxy, const btCollisionObject& o) override {
        if (!o.getUserIndex()) return false;
        if (!(static_cast<uint32_t>(proxy.m_collisionFilterGroup) & mask)) return false;
        if (!triggers && IsTriggerObject(&o)) return false;
        return !ignore || BodyOf(&o) != ignore;
    }
    // Called only for hits nearer than the last one kept, so the collider stored last belongs to
    // the closest hit.
    bool Keeps(const btCollisionObject& o, int child) override {
        Collider* c = colliderOf(&o, child);
        if (!c || !(Layers::Mask(c->gameObject().layer()) & mask)) return false;
        collider = c;
        return true;
    }
};
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           QueryTriggers triggers, const Rigidbody* ignore) {
    // During a step the pending changes are left alone, and the query sees the world as it stands.
    if (!stepping_) ProcessDirty();
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return false;
    // The cap keeps the end point finite even for an infinite maxDistance.
    const float dist = glm::min(maxDistance, 1e6f);
    // Normalising makes maxDistance a world length: direction (0, 0, 5) with a limit of 10 ends 10
    // away, not 50.
    const Vec3 dir = direction / len;
    QueryRay ray(ToBt(origin), ToBt(origin + dir * dist));
    ray.mask = layerMask;
    ray.triggers = triggers == QueryTriggers::Collide;
    ray.ignore = ignore;
    ray.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    if (!ray.Cast(*world_->getBroadphase())) return false;
    // A fraction of 0.25 on a ray of length 40 gives a distance of 10.
    const float at = ray.hitFraction() * dist;
    hit.point = origin + dir * at;
    hit.normal = FromBt(ray.hitNormal());
    hit.distance = at;
    hit.collider = ray.collider;
    // The collider is set here, because Keeps stores it before it accepts a hit.
    hit.rigidbody = ray.collider->attachedRigidbody();
    return true;
}

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<Collider*>* out = nullptr;
    size_t start = 0;
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->getUserIndex()) return false;
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        return triggers || !IsTriggerObject(o);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may pass the probe as either object, so the collider is taken from the other
        // side, with that side's index.
        const bool first = w0->getCollisionObject() == probe;
        Collider* c = colliderOf(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
        if (!c || !(Layers::Mask(c->gameObject().layer()) & mask)) return 0;
        // Called per contact point, so one collider can turn up repeatedly. Only entries from
        // start on are compared; what the caller already had in the list is neither checked nor
        // counted.
        if (std::find(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};
}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                QueryTriggers triggers) {
    if (!stepping_) ProcessDirty();
    if (!(radius > 0.f)) return 0;
    // The probe and its sphere are shared by all calls on this world, so two overlap queries must
    // not run at once.
    bt_->probeShape.setUnscaledRadius(radius);
    bt_->probe.setWorldTransform(ToBt(center, Quat(1.f, 0.f, 0.f, 0.f)));
    OverlapCallback cb;
    cb.probe = &bt_->probe;
    cb.mask = layerMask;
    cb.triggers = triggers == QueryTriggers::Collide;
    cb.out = &out;
    cb.start = out.size();
    cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    world_->contactTest(&bt_->probe, cb);
    return static_cast<int>(out.size() - cb.start);
}

}  // namespace platform
