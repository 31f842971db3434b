#pragma once
// The car inside the physics step: a btRaycastVehicle plus the forces that
// make it pleasant to drive (drive curve and speed limiter, drag, anti-roll
// bars, downforce, yaw assist, drift assist, air damping, self-righting).
// The controller runs it once per fixed step, just before the physics step;
// it touches nothing but Bullet and its own plain data.
#include <array>
#include <memory>

#include <BulletDynamics/Dynamics/btActionInterface.h>

#include "platform/core/Math.h"
#include "platform/vehicle/VehicleTuning.h"

class btRigidBody;
class btRaycastVehicle;
class btDynamicsWorld;
struct btVehicleRaycaster;

namespace platform {

class VehicleDynamics : public btActionInterface {
public:
    static constexpr int kMaxWheels = 8;

    struct WheelSetup {
        Vec3 connection{0.f};  // suspension top, in the chassis body's frame
        float radius = 0.36f;
        bool front = false;
        bool steer = false;
        bool drive = false;
        bool handbrake = false;
    };

    // What the driver and the controller ask for this step.
    struct Intent {
        float throttle = 0.f;   // 0..1
        float brake = 0.f;      // 0..1
        float steer = 0.f;      // -1..1 (+ right): the driver's stick
        float steerTarget = 0.f;// radians the steered wheels should turn (+ right)
        bool handbrake = false;
        bool engineOn = true;
        bool park = false;      // nobody drives: hold the car still
        bool boosting = false;
        float maxSpeed = 50.f;  // m/s
        float driveForce = 5000.f;  // N at the wheels at full throttle from rest
        float frontGripScale = 1.f;
        float rearGripScale = 1.f;
        float drift = 0.f;      // 0..1: how much the driver is drifting on purpose
        float tractionAssist = 0.5f;
        bool autoBalance = true;
        bool righting = false;  // turn upright and rise to rightTargetY
        float rightTargetY = 0.f;
    };

    // What the step measured.
    struct Output {
        int wheelsOnGround = 0;
        float rearSlip = 0.f;     // average sideways slip of the rear wheels in contact
        float forwardSpeed = 0.f; // m/s, + forward
        float steerAngle = 0.f;   // radians the steered wheels are turned (+ right)
        float slideAngle = 0.f;   // radians the nose points right of the path
        bool rightingDone = false;
    };

    struct WheelState {
        bool contact = false;
        float suspensionLength = 0.f;  // from the connection point to the wheel centre
        float spin = 0.f;              // radians, for the look
        float spinSpeed = 0.f;         // radians per second
        float skid = 1.f;              // Bullet's skid factor: 1 grips, lower slides
        float sideSlip = 0.f;          // sideways slip of this wheel
        Vec3 contactPoint{0.f};
    };

    VehicleDynamics(btDynamicsWorld* world, btRigidBody* chassis, const VehicleTuning& tuning);
    ~VehicleDynamics() override;
    VehicleDynamics(const VehicleDynamics&) = delete;
    VehicleDynamics& operator=(const VehicleDynamics&) = delete;

    int AddWheel(const WheelSetup& w);
    int wheelCount() const { return wheelCount_; }
    const WheelSetup& wheel(int i) const { return setups_[static_cast<size_t>(i)]; }
    const WheelState& wheelState(int i) const { return states_[static_cast<size_t>(i)]; }
    void SetWheelRadius(int i, float radius);
    // A lost wheel carries nothing and drives nothing.
    void SetWheelDetached(int i, bool detached);
    bool wheelDetached(int i) const { return detached_[static_cast<size_t>(i)]; }
    // Suspension back to rest, wheels straight and still.
    void ResetWheels();
    // Tuning numbers that the wheels copy (after a tuning change).
    void ApplyTuning();

    Intent in;
    const Output& out() const { return out_; }
    float wheelbase() const { return wheelbase_; }

    btRaycastVehicle* native() { return vehicle_.get(); }

    // btActionInterface
    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

private:
    void Drive(float dt);
    void Measure(float dt);
    void AntiRoll(float dt);
    void Assists(float dt);
    void Air(float dt);
    void Right(float dt);
    void ApplyWheelRadius(int i);

    btRigidBody* chassis_;
    const VehicleTuning& tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::array<WheelSetup, kMaxWheels> setups_{};
    std::array<WheelState, kMaxWheels> states_{};
    std::array<bool, kMaxWheels> detached_{};
    int wheelCount_ = 0;
    float wheelbase_ = 2.5f;
    float steer_ = 0.f;  // radians, + right
    float airTime_ = 0.f;
    Output out_;
};

}  // namespace platform
