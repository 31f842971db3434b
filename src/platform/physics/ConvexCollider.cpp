/*
 * Turns a list of local points into a Bullet convex hull and a box around them. Replacing the
 * points queues a rebuild, and the center offset is left out of the hull because the world applies
 * it to the pose.
 */
#include "platform/physics/ConvexCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.h"

namespace platform {

void ConvexCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    MarkShapeDirty();
}

void ConvexCollider::SetWedge(const Vec3& size) {
    // Size (2, 1, 4) gives four corners at y -0.5 and a top edge at y 0.5, z -2.
    const Vec3 h = glm::abs(size) * 0.5f;
    SetPoints({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z},
               {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}});
}

void ConvexCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v.Field("points", points_);
}

std::unique_ptr<btCollisionShape> ConvexCollider::BuildShape(const Vec3& scale) const {
    if (points_.size() < 4) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update, which then runs once after the loop.
    for (const Vec3& p : points_) shape->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    shape->recalcLocalAabb();
    // The margin grows the hull; keep ramps close to their drawn size.
    shape->setMargin(0.01f);
    return shape;
}

Bounds ConvexCollider::LocalBounds() const {
    if (points_.empty()) return Bounds(center(), Vec3(0.f));
    // Seeded from a point, since starting at zero would pull the origin into the box.
    Vec3 mn = points_[0], mx = points_[0];
    for (const Vec3& p : points_) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn + center(), mx + center());
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::ConvexCollider);
