/*
 * Gives Bullet a box from a full size that is scaled and halved, with size changes queued for a
 * rebuild.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.h"

namespace platform {

void BoxCollider::SetSize(const Vec3& s) {
    // Absolute and at least 1e-4 a side: (-2, 0, 1) becomes (2, 0.0001, 1).
    const Vec3 clamped = glm::max(glm::abs(s), Vec3(1e-4f));
    if (clamped == size_) return;
    size_ = clamped;
    MarkShapeDirty();
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("size", size_);
    if (v.reading()) size_ = glm::max(glm::abs(size_), Vec3(1e-4f));
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    const Vec3 half = size_ * scale * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The margin lives inside a box; keep it small against thin walls.
    const float smallest = glm::min(half.x, glm::min(half.y, half.z));
    // A thinnest half of 0.1 gives a margin of 0.02; from 0.2 up it stays 0.04.
    shape->setMargin(glm::min(0.04f, smallest * 0.2f));  // keeps the outer size
    return shape;
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::BoxCollider);
