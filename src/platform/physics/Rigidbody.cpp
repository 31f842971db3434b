/*
 * Wraps one btRigidBody that lives as long as the component, whether or not it is being simulated.
 * Setters store their value, then push it into Bullet through ApplyMassProps and ApplyFlags or
 * hand the change to the PhysicsWorld. Bullet places a body by its centre of mass while callers
 * use the object's origin, so the pose methods convert between the two. The world pointer starts
 * null, so calls through it are guarded; enabling the component registers it.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// Shared by bodies and owned by none of them. ApplyMassProps compares against its address to tell
// that there is no collider shape to take inertia from.
btCollisionShape* SharedEmptyShape() {
    static btEmptyShape empty;
    return &empty;
}

Rigidbody::Rigidbody() {
    // No motion state is given, so poses have to be copied to and from the body explicitly.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, SharedEmptyShape(), btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserIndex(2);
    // Leads from a Bullet object back to its component; it cannot dangle, because the component
    // owns the body.
    body_->setUserPointer(this);
    // Bullet's default thresholds put slow-rolling cars to sleep.
    body_->setSleepingThresholds(0.05f, 0.05f);
}

Rigidbody::~Rigidbody() {
    // The world keeps raw pointers to this component, so it must let go before body_ is freed.
    if (world_) world_->Unregister(this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet takes zero mass to mean an immovable body, so a dynamic one must stay above it.
    mass_ = glm::max(kg, 1e-4f);
    ApplyMassProps();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (world_) world_->ClaimColliders(this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyFlags();
}

void Rigidbody::SetDrag(float d) { drag_ = glm::max(d, 0.f); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = glm::max(d, 0.f); }

void Rigidbody::SetContinuous(bool on) {
    continuous_ = on;
    ApplyFlags();
}

Vec3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
    if (isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting zero does not wake the body, so code that holds it still every step lets it sleep.
    if (v != Vec3(0.f)) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    if (w != Vec3(0.f)) body_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Despite its name, the Bullet call takes an offset from the centre of mass along world axes.
    // Spinning at (0, 2, 0), a point 1 m along +x gets an extra (0, 0, -2).
    return FromBt(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    if (local == centerOfMass_) return;
    centerOfMass_ = local;
    if (world_) world_->MarkDirty(this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (inWorld_) return FromBt(body_->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::inertiaTensor() const {
    if (customInertia_) return inertia_;
    const btVector3 inv = body_->getInvInertiaDiagLocal();
    // Bullet keeps inverse moments: 0.5 comes back as 2. A zero inverse, as on a kinematic body,
    // is reported as 0 rather than divided by.
    return Vec3(inv.x() > 0 ? 1.f / inv.x() : 0.f, inv.y() > 0 ? 1.f / inv.y() : 0.f, inv.z() > 0 ? 1.f / inv.z() : 0.f);
}

void Rigidbody::SetInertiaTensor(const Vec3& moments) {
    // A zero moment would become a zero inverse in Bullet, which locks rotation about that axis.
    inertia_ = glm::max(moments, Vec3(1e-6f));
    customInertia_ = true;
    ApplyMassProps();
}

void Rigidbody::ResetInertiaTensor() {
    customInertia_ = false;
    ApplyMassProps();
}

void Rigidbody::ApplyMassProps() {
    if (isKinematic_) {
        body_->setMassProps(0.f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        btCollisionShape* shape = body_->getCollisionShape();
        if (customInertia_) {
            inertia = ToBt(inertia_);
        } else if (shape && shape != SharedEmptyShape()) {
            shape->calculateLocalInertia(mass_, inertia);
        } else {
            // Side squared times mass over 6: at 12 kg each moment is 2.
            inertia = btVector3(1, 1, 1) * (mass_ / 6.f);  // a 1 m cube
        }
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local moments; the world-space inverse tensor has to be
    // recomputed from them.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
    // setMassProps sets the static flag when the mass is zero, so both bits are cleared and only
    // the kinematic one is put back.
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->forceActivationState(DISABLE_DEACTIVATION);
        body_->setCcdMotionThreshold(0.f);
    } else {
        body_->setCollisionFlags(flags);
        // The forced call is needed because setActivationState cannot leave DISABLE_DEACTIVATION.
        // A body that is merely asleep keeps its state.
        if (!sleepAllowed_)
            body_->forceActivationState(DISABLE_DEACTIVATION);
        else if (body_->getActivationState() == DISABLE_DEACTIVATION)
            body_->forceActivationState(ACTIVE_TAG);
        // Sweeping starts once a step moves the body further than the threshold, and 0 turns it
        // off. A minExtent_ of 0.5 gives a threshold of 0.25 and a swept radius of 0.2.
        body_->setCcdMotionThreshold(continuous_ ? minExtent_ * 0.5f : 0.f);
        body_->setCcdSweptSphereRadius(minExtent_ * 0.4f);
    }
    const btVector3 g = world_ && useGravity_ && !isKinematic_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0);
    // Without this flag Bullet overwrites the body's gravity with the world's when the body is
    // added or the world's gravity changes.
    if (useGravity_)
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(g);
}

namespace {
// Turns an angular acceleration into the torque that causes it: v goes into the body's frame, is
// scaled by the principal moments there, and is turned back. A moment of 2 and 3 rad/s^2 about
// that axis need 6 N*m.
btVector3 WorldInertiaTimes(const btRigidBody& b, const btVector3& v) {
    const btVector3 inv = b.getInvInertiaDiagLocal();
    const btVector3 moments(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    return r * (moments * (r.transpose() * v));
}
}  // namespace

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 v = ToBt(f);
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    // Bullet divides by the mass again: 2 m/s^2 on 1000 kg is applied as 2000 N.
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + v); break;
    }
    // Bullet's apply calls do not wake a sleeping body, which would otherwise ignore the push.
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 v = ToBt(t);
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(v); break;
    case ForceMode::Acceleration: body_->applyTorque(WorldInertiaTimes(*body_, v)); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + v); break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 rel = ToBt(p) - body_->getCenterOfMassPosition();
    const btVector3 v = ToBt(f);
    switch (mode) {
    case ForceMode::Force: body_->applyForce(v, rel); break;
    case ForceMode::Acceleration: body_->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(v, rel); break;
    // The centre of mass changes speed by exactly v; the spin gained still depends on the mass and
    // moments.
    case ForceMode::VelocityChange: body_->applyImpulse(v * mass_, rel); break;
    }
    body_->activate(true);
}

Vec3 Rigidbody::position() const {
    if (!inWorld_) return transform().position();
    const btTransform& t = body_->getWorldTransform();
    // Steps back from the centre of mass to the origin. Unrotated, with centerOfMass_ at y -0.5
    // and the body at y 1, the origin is at y 1.5.
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * centerOfMass_;
}

Quat Rigidbody::rotation() const {
    if (!inWorld_) return transform().rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(const Vec3& p) {
    // The first queued move fills in the half of the pose it does not set. Later calls leave the
    // other half alone, so MovePosition and MoveRotation combine in either order.
    if (!moveQueued_) moveRot_ = rotation();
    movePos_ = p;
    moveQueued_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!moveQueued_) movePos_ = position();
    moveRot_ = glm::normalize(q);
    moveQueued_ = true;
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this while the body is in DISABLE_DEACTIVATION, so one that may not sleep
    // only stops.
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::SetSleepAllowed(bool on) {
    sleepAllowed_ = on;
    ApplyFlags();
}

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::InterpolatedPose(float alpha, Vec3& pos, Quat& rot) const {
    if (!interpolate_) {
        pos = curPos_;
        rot = curRot_;
        return;
    }
    // Clamped so that drawing never runs ahead of the latest step. An alpha of 0.25 between x 0
    // and x 4 gives 1.
    const float a = glm::clamp(alpha, 0.f, 1.f);
    pos = glm::mix(prevPos_, curPos_, a);
    rot = glm::slerp(prevRot_, curRot_, a);
}

void Rigidbody::Reflect(FieldVisitor& v) {
    v.Field("mass", mass_);
    v.Field("isKinematic", isKinematic_);
    v.Field("useGravity", useGravity_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("centerOfMass", centerOfMass_);
    v.Field("continuous", continuous_);
    v.Field("interpolate", interpolate_);
    // Loading writes the fields directly and bypasses the setters, so their limits are repeated
    // here.
    if (v.reading()) {
        mass_ = glm::max(mass_, 1e-4f);
        drag_ = glm::max(drag_, 0.f);
        angularDrag_ = glm::max(angularDrag_, 0.f);
    }
}

void Rigidbody::OnCreate() {
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    // Both poses start at the Transform, so drawing before the first step does not blend from the
    // world origin.
    prevPos_ = curPos_ = p;
    prevRot_ = curRot_ = q;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->Unregister(this);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Rigidbody);
