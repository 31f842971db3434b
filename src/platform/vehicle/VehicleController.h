#pragma once
// The car: engine, steering, brakes, nitro and the self-righting aid on top
// of a Bullet raycast vehicle. Put it on an object with a Rigidbody and a
// collider (the chassis); each wheel is a child object whose authored local
// position is the wheel centre at rest.
//
// Game rules that sit in the car (saved health, nitro charges, upgrades,
// drift and air rewards) plug in from outside: the nitro-charge store below,
// VehicleDamage's stores, and VehicleManager's per-car hooks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleTuning.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
class VehicleDynamics;
struct Collision;

struct VehicleWheel {
    Ref<Transform> pivot;     // the wheel's object; its children are the model
    bool front = false;
    bool steer = false;       // defaults to `front` when not written
    bool drive = true;
    bool handbrake = false;   // defaults to !front when not written
    float radius = 0.f;       // 0: the tuning's wheelRadius

    void Reflect(FieldVisitor& v) {
        v.Field("pivot", pivot);
        v.Field("front", front);
        if (v.reading()) {
            steer = front;
            handbrake = !front;
        }
        v.Field("steer", steer);
        v.Field("drive", drive);
        v.Field("handbrake", handbrake);
        v.Field("radius", radius);
    }
};

class VehicleController : public Behaviour {
    TARMAQ_COMPONENT(VehicleController)
public:
    enum class InputSource { Script, Player };

    VehicleController();
    ~VehicleController() override;

    // ---- authored -------------------------------------------------------
    int vehicleId = 0;               // the car's id in the car list
    VehicleTuning tuning;
    std::vector<VehicleWheel> wheels;
    // Object layers whose contacts can damage this car (empty: all).
    std::vector<int> damageLayers;
    // The wheel model (0-based) the customiser last put on, -1 while the
    // car has the wheels it was built with.
    int wheelModel = -1;

    // ---- control -----------------------------------------------------------
    bool canControl() const { return canControl_; }
    void SetCanControl(bool on);
    bool engineRunning() const { return engineRunning_; }
    void StartEngine();
    void StopEngine();
    // The driver's wishes for the coming steps (held until the next call).
    void SetInput(const VehicleInput& in) { input_ = in; }
    template <class In>
        requires requires(const In& i) { i.throttle; i.steer; i.handbrake; }
    void SetInput(const In& in) { input_ = VehicleInput::From(in); }
    const VehicleInput& input() const { return input_; }
    // Player: each step the input comes from VehicleManager's player input.
    InputSource inputSource() const { return inputSource_; }
    void SetInputSource(InputSource s) { inputSource_ = s; }
    // Steering sensitivity of the player's controls, 0.1..2 (1 = as tuned).
    float steeringSensitivity() const { return steeringSensitivity_; }
    void SetSteeringSensitivity(float s);
    // Set by the damage component: a wrecked car has no drive.
    bool wrecked() const { return wrecked_; }
    void SetWrecked(bool on) { wrecked_ = on; }

    // Moves the car there standing still (velocities, forces and wheels reset).
    void Transport(const Vec3& position, const Quat& rotation);
    bool invulnerable() const { return invulnerable_; }
    void SetInvulnerable(bool on) { invulnerable_ = on; }
    bool autoBalance() const { return autoBalance_; }
    void SetAutoBalance(bool on) { autoBalance_ = on; }

    // ---- tuning at run time -------------------------------------------------
    float maxSpeed() const { return tuning.maxSpeed; }  // km/h
    void SetMaxSpeed(float kmh);
    float maxEngineTorque() const { return maxEngineTorque_; }
    void SetMaxEngineTorque(float nm);  // clamped to 50..50,000
    // Setting it makes the torque the authored torque plus this, clamped.
    float acceleration() const { return tuning.acceleration; }
    void SetAcceleration(float a);
    float steerAngle() const { return tuning.steerAngle; }  // base lock, degrees
    void SetSteerAngle(float deg);
    float tractionAssist() const { return tuning.tractionAssist; }
    void SetTractionAssist(float strength);  // 0..1

    // ---- nitro ----------------------------------------------------------------
    float nitroCapacity() const { return tuning.nitroCapacity; }
    void SetNitroCapacity(float c);
    float nitroTank() const { return nitroTank_; }
    bool boosting() const { return boosting_; }
    // Charges left. Backed by the store when one is set (saved progress).
    int NitroCount() const;
    void SetNitroCount(int n);
    void SetNitroStore(std::function<int()> get, std::function<void(int)> set);
    // Starts a boost when a charge is left and none burns: one charge is
    // spent and the tank filled to capacity. False when nothing happened.
    bool UseNitro();
    // Whether a nitro press in the driver's input calls UseNitro here. The
    // game turns it off on the player's car, whose presses go through its HUD.
    bool useNitroFromInput = true;

    // ---- state ------------------------------------------------------------------
    float speed() const;          // km/h, always >= 0
    float forwardSpeed() const;   // m/s, + forward
    float rearSlip() const;       // average sideways slip of the rear wheels (+ right)
    bool grounded() const;        // a wheel touches the ground
    bool inContact() const { return inContact_; }  // the body touches something
    bool resetting() const { return righting_; }
    // Suspension back to rest and the wheels straight.
    void ResetWheels();
    float steerAngleNow() const;  // degrees the front wheels point (+ right)

    int wheelCount() const;
    bool wheelGrounded(int i) const;
    float wheelRadius(int i) const;
    void SetWheelRadius(int i, float r);
    bool wheelDetached(int i) const;
    void SetWheelDetached(int i, bool detached);

    uint32_t damageLayerMask() const { return damageMask_; }
    void SetDamageLayerMask(uint32_t mask) { damageMask_ = mask; }
    bool IsDamageLayer(int layer) const;

    // Lights and engine sound level: state for the dashboard, the lamps
    // (VehicleLamps) and the audio.
    bool lowBeam = false;
    bool highBeam = false;
    // Off -> low beam -> high beam -> off, with a log line and
    // VehicleManager::lightsSwitched: what the lights key and the dashboard's
    // headlights button do.
    void SwitchLights();
    float soundVolumeFactor = 1.f;

    // How the car was spawned (VehicleManager sets it before OnCreate).
    bool spawnedAsPlayer() const { return spawnedAsPlayer_; }

    Rigidbody* rigidbody() const { return body_; }
    VehicleDynamics* dynamics() const { return dyn_.get(); }

    // ---- notifications ------------------------------------------------------------
    Signal<int> nitroCountChanged;     // the new count, after every write
    Signal<float> nitroProgress;       // share of the boost left, 1 -> 0, every step of a boost
    Signal<const Collision&> collided; // every collision of this car
    Signal<bool> groundedChanged;

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    friend class VehicleManager;
    void Build();
    void Attach();
    void Detach();
    void UpdateInContact();
    void UpdateRighting(float dt);
    void PlaceWheels();
    float SteerTarget(float steer, float speedMs) const;

    Rigidbody* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;  // where the action is registered
    std::unique_ptr<VehicleDynamics> dyn_;
    std::vector<Vec3> wheelRest_;    // authored local pivot positions
    std::vector<Quat> wheelRestRot_;
    VehicleInput input_;
    InputSource inputSource_ = InputSource::Script;
    float authoredTorque_ = 0.f;
    float maxEngineTorque_ = 450.f;
    float steeringSensitivity_ = 1.f;
    uint32_t damageMask_ = 0xffffffffu;
    bool canControl_ = true;
    bool engineRunning_ = true;
    bool wrecked_ = false;
    bool invulnerable_ = false;
    bool autoBalance_ = true;
    bool spawnedAsPlayer_ = false;
    bool inContact_ = false;
    bool lastGrounded_ = false;
    bool nitroHeld_ = false;

    // Nitro.
    std::function<int()> nitroGet_;
    std::function<void(int)> nitroSet_;
    int nitroCharges_ = 2;
    float nitroTank_ = 0.f;
    bool boosting_ = false;

    // Drift and self-righting.
    float handbrakeTimer_ = 0.f;  // counts down after the handbrake is let go
    float drift_ = 0.f;
    float flipTimer_ = 0.f;
    bool righting_ = false;
    float rightingTime_ = 0.f;
};

}  // namespace platform
