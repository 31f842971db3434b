#pragma once
// Base of every collider. A collider under a Rigidbody (on its object or a
// child) is part of that body; without one it is static and follows its
// Transform when moved. Triggers report overlaps and never push.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Offset of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // World-space axis-aligned box around the shape at the Transform's pose.
    Bounds bounds() const;
    // The body this collider belongs to (null for a static collider). Kept
    // up to date while the collider is enabled.
    Rigidbody* attachedRigidbody() const;
    // Closest point on the shape's bounds to `p` (cheap; exact for boxes
    // that are not rotated).
    Vec3 ClosestPointOnBounds(const Vec3& p) const { return bounds().ClosestPoint(p); }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The Bullet shape, scaled by the Transform (null until simulated).
    btCollisionShape* nativeShape() const { return shape_.get(); }
    // The collision object of a static or trigger collider; null for a
    // solid collider that is part of a Rigidbody.
    btCollisionObject* nativeObject() const { return object_.get(); }

protected:
    Collider();
    // The shape at this lossy scale, centred on the shape's own origin
    // (center is applied by the caller). Null when the shape is unusable.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // Bounds in the object's local space, `center` included, before scale.
    virtual Bounds LocalBounds() const = 0;
    // Can be part of a moving body (static triangle meshes cannot).
    virtual bool SupportsDynamic() const { return true; }
    virtual Bounds WorldBounds(const Mat4& localToWorld) const;
    // A field that shapes the collider changed: rebuild before the next step.
    void MarkShapeDirty();
    // Takes the collider out of the simulation (trigger exits included) and
    // returns the world it was in, for JoinSimulation; null when it was out.
    PhysicsWorld* LeaveSimulation();
    void JoinSimulation(PhysicsWorld* w);

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    Vec3 center_{0.f};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;

    // Simulation state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;     // set while registered
    Rigidbody* body_ = nullptr;         // owner body when solid and attached
    Rigidbody* attached_ = nullptr;     // nearest enabled Rigidbody above
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Vec3 builtScale_{0.f};
    uint32_t syncedVersion_ = 0;
    int32_t index_ = -1;       // in PhysicsWorld's collider list
    int32_t childIndex_ = -1;  // in the owner body's compound
    bool dirty_ = true;
    bool inDirtyList_ = false;
    bool objectInWorld_ = false;
    int layer_ = -1;  // the layer its filter was made for
};

}  // namespace platform
