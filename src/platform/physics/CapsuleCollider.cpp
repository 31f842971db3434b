/*
 * Builds a capsule along one local axis and computes its bounds. The setters and Reflect apply the
 * same limits to the fields, and both BuildShape and WorldBounds derive radius and straight length
 * from them in the same way, so the box fits the simulated shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.h"

namespace platform {

void CapsuleCollider::SetRadius(float r) {
    r = glm::max(r, 1e-4f);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    h = glm::max(h, 0.f);
    if (h == height_) return;
    height_ = h;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(Direction d) {
    // The value indexes vectors and matrix columns later, so one out of range becomes Y.
    if (d < X || d > Z) d = Y;
    if (d == direction_) return;
    direction_ = d;
    MarkShapeDirty();
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("direction", direction_);
    if (v.reading()) {
        radius_ = glm::max(radius_, 1e-4f);
        height_ = glm::max(height_, 0.f);
        if (direction_ < X || direction_ > Z) direction_ = Y;
    }
}

namespace {
// Radius scale: the larger of the two axes across the capsule.
float RadiusScale(const Vec3& s, int axis) {
    const Vec3 a = glm::abs(s);
    return axis == 0 ? glm::max(a.y, a.z) : axis == 1 ? glm::max(a.x, a.z) : glm::max(a.x, a.y);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    const int axis = direction_;
    const float r = radius_ * RadiusScale(scale, axis);
    // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale 1 give 2 -
    // 1 = 1; with x scaled by 3 the radius is 1.5, 2 - 3 is clamped to 0 and a sphere remains.
    const float h = glm::max(height_ * glm::abs(scale[axis]) - 2.f * r, 0.f);
    if (axis == X) return std::make_unique<btCapsuleShapeX>(r, h);
    if (axis == Z) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}

Bounds CapsuleCollider::LocalBounds() const {
    Vec3 size(radius_ * 2.f);
    // A height below the diameter still spans a sphere.
    size[direction_] = glm::max(height_, radius_ * 2.f);
    return Bounds(center(), size);
}

Bounds CapsuleCollider::WorldBounds(const Mat4& m) const {
    const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    const int axis = direction_;
    const float r = radius_ * RadiusScale(scale, axis);
    Vec3 along(0.f);
    along[axis] = 1.f;
    // Half the straight part between the two caps, in world units.
    const float worldLen = glm::max(height_ * scale[axis] - 2.f * r, 0.f) * 0.5f;
    const Vec3 c = Vec3(m * Vec4(center(), 1.f));
    // An axis scaled to zero has no direction to normalize, so the plain local axis stands in.
    const Vec3 dir = glm::length(Vec3(m[axis])) > 0.f ? glm::normalize(Vec3(m[axis])) : along;
    const Vec3 p0 = c + dir * worldLen, p1 = c - dir * worldLen;
    // A box around both cap centres, widened by the radius, encloses the capsule at any tilt.
    return Bounds::FromMinMax(glm::min(p0, p1) - Vec3(r), glm::max(p0, p1) + Vec3(r));
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::CapsuleCollider);
