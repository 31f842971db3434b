/*
 * Gives the general collider a spherical form by overriding how its shape and bounds are made, all
 * from a single radius.
 */
#pragma once
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
    TARMAQ_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    void Reflect(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    // Leaves scale out; WorldBounds takes it from the matrix.
    Bounds LocalBounds() const override { return Bounds(center(), Vec3(radius_ * 2.f)); }
    Bounds WorldBounds(const Mat4& localToWorld) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
