#pragma once
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
    TARMAQ_COMPONENT(CapsuleCollider)
public:
    enum Direction : int { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float r);
    // Total height, end caps included; never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float h);
    // The local axis the capsule runs along.
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    void Reflect(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Bounds LocalBounds() const override;
    Bounds WorldBounds(const Mat4& localToWorld) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Direction direction_ = Y;
};

}  // namespace platform
