/*
 * Declares a box collider whose one field, the full size, feeds both the Bullet shape and the
 * local bounds; SetSize and reading through Reflect keep it positive.
 */
#pragma once
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
    TARMAQ_COMPONENT(BoxCollider)
public:
    // Full size in the object's local space.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);

    void Reflect(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Bounds LocalBounds() const override { return Bounds(center(), size_); }

private:
    Vec3 size_{1.f};
};

}  // namespace platform
