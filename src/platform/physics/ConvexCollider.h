#pragma once
// The convex hull of a set of points: wedges, ramps, car bodies.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace platform {

class ConvexCollider : public Collider {
    TARMAQ_COMPONENT(ConvexCollider)
public:
    // Points in the object's local space (before center); fewer than 4 give
    // no shape.
    void SetPoints(std::vector<Vec3> points);
    const std::vector<Vec3>& points() const { return points_; }
    // A wedge over the box (center, size): full height at -Z falling to
    // nothing at +Z, the usual ramp driven up from +Z.
    void SetWedge(const Vec3& size);

    void Reflect(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Bounds LocalBounds() const override;

private:
    std::vector<Vec3> points_;
};

}  // namespace platform
