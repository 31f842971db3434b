#pragma once
// A body moved by the physics world. Its colliders are the enabled colliders
// on its object and children (down to any nested Rigidbody). Dynamic bodies
// are written back to their Transform after every fixed step; setting the
// Transform of a body yourself teleports it (velocities kept).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;
class btCollisionShape;

namespace platform {

class Collider;
class PhysicsWorld;

enum class ForceMode : int {
    Force,           // N, applied over the next step, mass-dependent
    Impulse,         // N*s, applied at once, mass-dependent
    VelocityChange,  // m/s, applied at once, mass-independent
    Acceleration,    // m/s^2, applied over the next step, mass-independent
};

class Rigidbody : public Behaviour {
    TARMAQ_COMPONENT(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);  // clamped to at least 1e-4
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Fraction of velocity lost per second, roughly: v *= 1 - drag * dt.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Sweep fast motion against static and other bodies (on by default).
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);
    // Keep the previous step's pose for drawing between steps (on by default).
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool on) { interpolate_ = on; }

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // In the object's local space; the object's origin by default.
    const Vec3& centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;
    // Principal moments (kg*m^2), from the colliders unless set.
    Vec3 inertiaTensor() const;
    void SetInertiaTensor(const Vec3& moments);
    // Back to the moments the colliders give.
    void ResetInertiaTensor();

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    // Pose of the object's origin as the simulation has it.
    Vec3 position() const;
    Quat rotation() const;
    // Kinematic bodies: move there during the next step, pushing dynamic
    // bodies on the way. Dynamic bodies: a teleport.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // A body that may never sleep (a car: its wheels push it from outside
    // the solver, which would not wake it). On by default.
    bool sleepAllowed() const { return sleepAllowed_; }
    void SetSleepAllowed(bool on);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Pose of the object's origin at the previous and at the latest step.
    const Vec3& previousPosition() const { return prevPos_; }
    const Quat& previousRotation() const { return prevRot_; }
    const Vec3& currentPosition() const { return curPos_; }
    const Quat& currentRotation() const { return curRot_; }
    // Between the last two steps (alpha 0: previous, 1: latest).
    void InterpolatedPose(float alpha, Vec3& pos, Quat& rot) const;

    // Always valid, for as long as this component lives; for code that
    // needs Bullet itself (vehicles). The shape is managed here: do not
    // replace it.
    btRigidBody* native() const { return body_.get(); }
    bool inSimulation() const { return inWorld_; }
    // The colliders that make up the body's shape, in compound order.
    const std::vector<Collider*>& colliders() const { return solids_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplyMassProps();
    void ApplyFlags();

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = true;
    bool interpolate_ = true;
    bool sleepAllowed_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    Vec3 centerOfMass_{0.f};
    Vec3 inertia_{0.f};
    bool customInertia_ = false;

    // Simulation state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> compound_;
    std::vector<Collider*> solids_;
    Vec3 prevPos_{0.f}, curPos_{0.f};
    Quat prevRot_{1.f, 0.f, 0.f, 0.f}, curRot_{1.f, 0.f, 0.f, 0.f};
    Vec3 preStepVelocity_{0.f}, preStepAngular_{0.f};
    Vec3 movePos_{0.f};
    Quat moveRot_{1.f, 0.f, 0.f, 0.f};
    uint32_t syncedVersion_ = 0;
    int32_t index_ = -1;
    float minExtent_ = 0.5f;
    bool moveQueued_ = false;
    bool dirty_ = true;
    bool inDirtyList_ = false;
    bool inWorld_ = false;
    int layer_ = -1;
};

}  // namespace platform
