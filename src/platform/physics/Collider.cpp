/*
 * Holds what the collider kinds share: material and trigger fields, bounds, and entry into the
 * physics world. Enabling registers the collider, while disabling or destroying takes it out.
 * Field changes just mark it dirty, and the world rebuilds it later through BuildShape.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    MarkShapeDirty();
}

void Collider::SetCenter(const Vec3& c) {
    if (center_ == c) return;
    center_ = c;
    MarkShapeDirty();
}

void Collider::SetFriction(float f) {
    friction_ = glm::max(f, 0.f);
    MarkShapeDirty();
}

void Collider::SetBounciness(float b) {
    bounciness_ = glm::clamp(b, 0.f, 1.f);
    MarkShapeDirty();
}

Bounds Collider::bounds() const { return WorldBounds(transform().localToWorld()); }

Bounds Collider::WorldBounds(const Mat4& m) const {
    const Bounds local = LocalBounds();
    const Vec3 c = Vec3(m * Vec4(local.center, 1.f));
    // Extents of a transformed box: |M| applied to the half sizes.
    Vec3 e(0.f);
    // A unit cube turned 45 degrees about Y gets x extent 0.5 * 0.707 + 0.5 * 0.707, about 0.707.
    for (int col = 0; col < 3; ++col)
        e += glm::abs(Vec3(m[col])) * local.extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The stored owner is current once the world has built the collider. While it is queued or
    // unregistered, the parents are searched instead.
    if (world_ && !inDirtyList_) return attached_;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::MarkShapeDirty() {
    dirty_ = true;
    // Outside a world the flag is enough, because Register queues the collider and the build then
    // sees it.
    if (world_) world_->MarkDirty(this);
}

PhysicsWorld* Collider::LeaveSimulation() {
    PhysicsWorld* w = world_;
    if (w) w->Unregister(this);
    return w;
}

void Collider::JoinSimulation(PhysicsWorld* w) {
    // Accepts the null that LeaveSimulation returns for a collider that was out, and leaves it
    // out.
    if (w) w->Register(this);
}

void Collider::Reflect(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger_);
    v.Field("center", center_);
    v.Field("friction", friction_);
    v.Field("bounciness", bounciness_);
}

void Collider::OnCreate() { dirty_ = true; }

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

}  // namespace platform
