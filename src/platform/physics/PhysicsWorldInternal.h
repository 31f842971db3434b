#pragma once
// What the parts of PhysicsWorld share (PhysicsWorld*.cpp only): the Bullet
// objects it owns, the pair filter, and how a Bullet object leads back to
// its collider or body.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace physics_detail {

// btCollisionObject::getUserIndex() tells what the user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

inline uint64_t Key(const Object* o) {
    const Handle h = o->GetHandle();
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}
inline Handle FromKey(uint64_t k) { return Handle{static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k)}; }
template <class T>
T* Resolve(uint64_t k) {
    return static_cast<T*>(Object::Resolve(FromKey(k)));
}

inline Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Pose of a collider's shape: the object's pose moved to `center`.
inline btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.center()), t.rotation());
}

inline Rigidbody* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
    return nullptr;
}

inline bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

inline int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

// Which Bullet pairs we want at all: the layer matrix, and no pair that can
// never do anything (two static things, a body and its own trigger).
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;  // someone else's object
        Rigidbody* ra = BodyOf(a);
        Rigidbody* rb = BodyOf(b);
        if (!ra && !rb) return false;
        if (ra == rb) return false;
        if (IsTriggerObject(a) || IsTriggerObject(b)) return true;
        const bool da = ra && !ra->isKinematic();
        const bool db = rb && !rb->isKinematic();
        return da || db;
    }
};

}  // namespace physics_detail

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::LayerFilter filter;
    btSphereShape probeShape{1.f};
    btCollisionObject probe;
};

}  // namespace platform
