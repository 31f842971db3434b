/*
 * Casts one ray through Bullet's broadphase and narrows it to the closest accepted hit. Cast
 * starts the walk, which calls process for each candidate; Accepts filters the object, Test
 * intersects its shape, and Keeps has the last word. Each kept hit shortens the ray for the rest
 * of the walk. That state is never reset, so a probe serves one cast.
 */
#include "platform/physics/RayProbe.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/RayShapes.h"

namespace platform {

RayProbe::RayProbe(const btVector3& from, const btVector3& to) : from_(from), to_(to) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        // A zero component would divide by zero, so a huge value stands in for its inverse.
        m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    // With a unit direction this is the ray's length in world units.
    m_lambda_max = dir.dot(to - from);
}

bool RayProbe::Cast(btBroadphaseInterface& broadphase) {
    broadphase.rayTest(from_, to_, *this);
    return hit_ != nullptr;
}

bool RayProbe::process(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (Accepts(*proxy, *o)) Test(*o, *o->getCollisionShape(), o->getWorldTransform(), -1);
    return true;
}

void RayProbe::Test(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, int child) {
    btScalar f = 2.f;
    btVector3 n;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (!RayBox(from_, to_, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose, f, n)) return;
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        if (!RaySphere(from_, to_, static_cast<const btSphereShape&>(shape).getRadius(), pose.getOrigin(), f, n)) return;
    } else if (shape.isCompound()) {
        // A hit anywhere inside names the child of the object's own shape.
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // The outermost index is passed down: a hit in a compound nested in child 2 still reports
        // 2.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            Test(o, *compound.getChildShape(i), pose * compound.getChildTransform(i), child < 0 ? i : child);
        return;
    } else {
        btCollisionWorld::ClosestRayResultCallback cb(from_, to_);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to_),
                                        const_cast<btCollisionObject*>(&o), &shape, pose, cb);
        if (!cb.hasHit()) return;
        f = cb.m_closestHitFraction;
        n = cb.m_hitNormalWorld;
    }
    // best_ starts at 1, so a hit exactly at the end does not count, and on a tie the earlier hit
    // stays.
    if (f >= best_ || !Keeps(o, child)) return;
    best_ = f;
    normal_ = n.normalized();
    hit_ = &o;
    child_ = child;
    // Nothing beyond this hit can win: the broadphase may stop there.
    m_lambda_max = (to_ - from_).length() * f;
}

}  // namespace platform
