/*
 * Builds and bounds a sphere whose radius follows the largest axis scale, because a Bullet sphere
 * cannot be stretched into an ellipsoid. The setter and loading both keep the radius at or above
 * 1e-4.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.h"

namespace platform {

namespace {
// Absolute values keep the radius positive under a mirroring, negative scale.
float MaxAbs(const Vec3& v) { return glm::max(glm::abs(v.x), glm::max(glm::abs(v.y), glm::abs(v.z))); }
}  // namespace

void SphereCollider::SetRadius(float r) {
    r = glm::max(r, 1e-4f);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeDirty();
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius_);
    if (v.reading()) radius_ = glm::max(radius_, 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(radius_ * MaxAbs(scale));
}

Bounds SphereCollider::WorldBounds(const Mat4& m) const {
    // Column lengths give the axis scales whatever the rotation: scales 1, 3, 2 turn a radius of
    // 0.5 into 1.5.
    const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    Bounds b;
    b.center = Vec3(m * Vec4(center(), 1.f));
    b.extents = Vec3(radius_ * MaxAbs(scale));
    return b;
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::SphereCollider);
