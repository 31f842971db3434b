#pragma once
// One ray along the broadphase, keeping the closest hit. Boxes and spheres
// are intersected exactly: Bullet's convex ray test is off by centimetres on
// large boxes (a road slab hundreds of metres long) and with GJK it misses
// them outright. Other shapes go through Bullet's single-object ray test;
// compound shapes are opened child by child.
//
// What the ray may hit is the subclass's to say. Safe to use from inside the
// step (wheel rays): it touches nothing but Bullet.
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btTransform.h>

class btCollisionObject;
class btCollisionShape;

namespace platform {

class RayProbe : public btBroadphaseRayCallback {
public:
    RayProbe(const btVector3& from, const btVector3& to);
    ~RayProbe() override = default;

    // Walks the broadphase from `from` to `to`; true when something was hit.
    bool Cast(btBroadphaseInterface& broadphase);

    const btCollisionObject* hitObject() const { return hit_; }
    // The hit child of a compound shape (its index in the object's own
    // shape), else -1.
    int hitChild() const { return child_; }
    // How far along the ray, 0..1.
    btScalar hitFraction() const { return best_; }
    // Unit world normal of the surface hit.
    const btVector3& hitNormal() const { return normal_; }

protected:
    // Whether the ray looks at this object at all (layers, triggers, self).
    virtual bool Accepts(const btBroadphaseProxy& proxy, const btCollisionObject& o) = 0;
    // Asked only for a hit nearer than every one kept so far: false passes
    // over it. `child` as in hitChild().
    virtual bool Keeps(const btCollisionObject&, int /*child*/) { return true; }

private:
    bool process(const btBroadphaseProxy* proxy) final;
    void Test(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, int child);

    btVector3 from_, to_;
    btScalar best_ = 1.f;
    btVector3 normal_{0, 1, 0};
    const btCollisionObject* hit_ = nullptr;
    int child_ = -1;
};

}  // namespace platform
