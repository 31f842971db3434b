/*
 * Turns a driver's wishes into the drive, steering, grip and wheel poses of one car. OnCreate
 * records the authored wheel poses, the first enable builds the wheel model, and FixedUpdate then
 * converts input_ into the Intent that VehicleDynamics acts on at the end of the same step.
 * Results come back through out(), so the slip and ground contact read early in a step are those
 * of the step before. Update refreshes the player's input, and LateUpdate moves the wheel objects
 * to the simulated pose. Disabling clears world_, which idles FixedUpdate but keeps the wheel
 * model for the next enable.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleDynamics.h"
#include "platform/vehicle/VehicleEffects.h"
#include "platform/vehicle/VehicleLamps.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleController);

namespace {
constexpr float kDegToRad = 0.01745329252f;
constexpr float kTorqueMin = 50.f;
constexpr float kTorqueMax = 50000.f;
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// The charges are read straight into nitroCharges_, so loading neither goes through the nitro
// store nor raises nitroCountChanged.
void VehicleController::Reflect(FieldVisitor& v) {
    v.Field("vehicleId", vehicleId);
    v.Field("tuning", tuning);
    v.Field("wheels", wheels);
    v.Field("damageLayers", damageLayers);
    v.Field("canControl", canControl_);
    v.Field("engineRunning", engineRunning_);
    v.Field("invulnerable", invulnerable_);
    v.Field("nitroCharges", nitroCharges_);
}

// ---- lifecycle ---------------------------------------------------------------

void VehicleController::OnCreate() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) Log::Error("VehicleController on \"{}\" needs a Rigidbody on the same object", gameObject().name());
    if (wheels.size() > static_cast<size_t>(VehicleDynamics::kMaxWheels)) {
        Log::Error("VehicleController on \"{}\": {} wheels, only the first {} are used", gameObject().name(),
                   wheels.size(), VehicleDynamics::kMaxWheels);
        // Trimmed before the rest poses are recorded, so wheelRest_ and wheelRestRot_ end up as
        // long as wheels.
        wheels.resize(VehicleDynamics::kMaxWheels);
    }
    // One bit per layer: layers 0 and 3 give 1 + 8 = 9. Numbers outside 0..31 are skipped, as they
    // have no bit in the mask. An empty list means all layers, but a list with nothing except
    // skipped numbers leaves the mask at 0.
    damageMask_ = 0;
    for (int layer : damageLayers)
        if (layer >= 0 && layer < 32) damageMask_ |= 1u << layer;
    if (damageLayers.empty()) damageMask_ = 0xffffffffu;

    Transform& root = transform();
    for (size_t i = 0; i < wheels.size(); ++i) {
        Transform* pivot = wheels[i].pivot.Get();
        if (!pivot) {
            Log::Error("VehicleController on \"{}\": wheel {} has no pivot object", gameObject().name(), i);
            // A placeholder keeps the index in step with wheels; Build and PlaceWheels look up the
            // rest pose by wheel number.
            wheelRest_.push_back(Vec3(0.f));
            wheelRestRot_.push_back(Quat(1.f, 0.f, 0.f, 0.f));
            continue;
        }
        // Taken relative to the car's root, not the pivot's own parent, so a wheel nested deeper
        // in the hierarchy gets a rest pose in the same space as the others.
        wheelRest_.push_back(root.InverseTransformPoint(pivot->position()));
        wheelRestRot_.push_back(glm::inverse(root.rotation()) * pivot->rotation());
    }

    // Smoke, skid marks, the nitro flame and the car's sounds: a template
    // that does not bring its own gets the standard ones.
    if (!gameObject().GetComponentInChildren<VehicleEffects>(true)) {
        GameObject* fx = GameObject::Create("Effects", &transform());
        fx->AddComponent<VehicleEffects>();
        fx->AddComponent<VehicleAudio>();
    }
    if (!gameObject().GetComponentInChildren<VehicleLamps>(true)) {
        // Runs after the effects block, so an "Effects" child made just above is found here and
        // carries the lamps too.
        Transform* fx = transform().Find("Effects");
        GameObject::Create("Lamps", fx ? fx : &transform())->AddComponent<VehicleLamps>();
    }

    // Must be stored before SetAcceleration below, which derives the torque from it.
    authoredTorque_ = tuning.maxEngineTorque;
    autoBalance_ = tuning.autoBalance;
    spawnedAsPlayer_ = VehicleManager::Get().pendingPlayerSpawn_;
    VehicleManager::Get().vehicleCreated(*this);
    // Comes after vehicleCreated, so a change a listener makes to tuning.acceleration is picked
    // up. A torque set directly by a listener is overwritten here.
    SetAcceleration(tuning.acceleration);
}

// Attaches first, so with a Rigidbody present the wheel model exists by the time vehicleEnabled is
// raised.
void VehicleController::OnEnable() {
    Attach();
    VehicleManager::Get().Enlist(this);
    VehicleManager::Get().vehicleEnabled(*this);
}

void VehicleController::OnStart() {}

// dyn_ outlives a disable; the input does not, so a throttle held at that moment is not still
// pressed on the next enable.
void VehicleController::OnDisable() {
    VehicleManager::Get().Delist(this);
    Detach();
    input_ = VehicleInput{};
}

void VehicleController::OnDestroy() {
    VehicleManager::Get().Delist(this);
    Detach();
    dyn_.reset();
}

void VehicleController::Build() {
    // Does nothing on a second enable, which keeps the existing wheels instead of adding them
    // twice.
    if (!body_ || dyn_) return;
    // A parked car must still answer the throttle: its wheels push from
    // outside the solver, which would not wake a sleeping body.
    body_->SetSleepAllowed(false);
    dyn_ = std::make_unique<VehicleDynamics>(world_->native(), body_->native(), tuning);
    const Vec3 com = body_->centerOfMass();
    for (size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        VehicleDynamics::WheelSetup s;
        // The suspension top sits restLength above the authored wheel centre.
        s.connection = wheelRest_[i] + kUp * tuning.suspensionRestLength - com;
        s.radius = w.radius > 0.f ? w.radius : tuning.wheelRadius;
        s.front = w.front;
        s.steer = w.steer;
        s.drive = w.drive;
        s.handbrake = w.handbrake;
        dyn_->AddWheel(s);
    }
}

// world_ doubles as the "attached" flag: set here, cleared by Detach.
void VehicleController::Attach() {
    if (!body_ || world_) return;
    world_ = &PhysicsWorld::Get();
    Build();
}

void VehicleController::Detach() { world_ = nullptr; }

// ---- control ---------------------------------------------------------------

void VehicleController::SetCanControl(bool on) {
    canControl_ = on;
    // Clears the held input, so an old throttle or steer does not come back when control is
    // returned.
    if (!on) input_ = VehicleInput{};
}

void VehicleController::StartEngine() { engineRunning_ = true; }
void VehicleController::StopEngine() { engineRunning_ = false; }

void VehicleController::SetSteeringSensitivity(float s) { steeringSensitivity_ = std::clamp(s, 0.1f, 2.f); }

// Moves the object and the Bullet body together, then drops state that belongs to the old place:
// wheels, righting, handbrake recovery and drift. A running nitro boost carries on.
void VehicleController::Transport(const Vec3& position, const Quat& rotation) {
    const Quat q = glm::normalize(rotation);
    transform().SetPositionAndRotation(position, q);
    if (body_) {
        // Bullet learns the new pose at the next step; the wheels ask before it.
        const Vec3 com = position + q * body_->centerOfMass();
        // btQuaternion takes x, y, z, w, while the Quat constructor used in OnCreate takes w
        // first.
        btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(com.x, com.y, com.z));
        body_->native()->setWorldTransform(pose);
        // Bullet interpolates drawn poses from this second transform; left at the old pose, it
        // could show the car between the two places.
        body_->native()->setInterpolationWorldTransform(pose);
        body_->SetVelocity(Vec3(0.f));
        body_->SetAngularVelocity(Vec3(0.f));
        body_->native()->clearForces();
    }
    if (dyn_) dyn_->ResetWheels();
    righting_ = false;
    flipTimer_ = 0.f;
    handbrakeTimer_ = 0.f;
    drift_ = 0.f;
}

void VehicleController::SetMaxSpeed(float kmh) { tuning.maxSpeed = std::max(1.f, kmh); }

void VehicleController::SetMaxEngineTorque(float nm) { maxEngineTorque_ = std::clamp(nm, kTorqueMin, kTorqueMax); }

// Adds to the authored torque, not the current one, so repeated calls replace each other: with 450
// authored, 100 gives 550, and a later 50 gives 500.
void VehicleController::SetAcceleration(float a) {
    tuning.acceleration = a;
    SetMaxEngineTorque(authoredTorque_ + a);
}

void VehicleController::SetSteerAngle(float deg) { tuning.steerAngle = std::clamp(deg, 1.f, 80.f); }

void VehicleController::SetTractionAssist(float strength) { tuning.tractionAssist = std::clamp(strength, 0.f, 1.f); }

// ---- nitro -------------------------------------------------------------------

void VehicleController::SetNitroCapacity(float c) { tuning.nitroCapacity = std::max(0.f, c); }

int VehicleController::NitroCount() const { return nitroGet_ ? nitroGet_() : nitroCharges_; }

// Negative counts become 0. The signal is raised after the write, even when the count has not
// changed.
void VehicleController::SetNitroCount(int n) {
    n = std::max(0, n);
    if (nitroSet_)
        nitroSet_(n);
    else
        nitroCharges_ = n;
    nitroCountChanged(n);
}

// Give both functions or neither: reading and writing each check their own, so a lone one would
// split the count between the store and nitroCharges_. The local count is not copied into the
// store.
void VehicleController::SetNitroStore(std::function<int()> get, std::function<void(int)> set) {
    nitroGet_ = std::move(get);
    nitroSet_ = std::move(set);
}

bool VehicleController::UseNitro() {
    // Both refusals come before the charge is spent, so pressing again during a boost costs
    // nothing.
    if (boosting_ || tuning.nitroCapacity <= 0.f) return false;
    const int n = NitroCount();
    if (n <= 0) return false;
    SetNitroCount(n - 1);
    nitroTank_ = tuning.nitroCapacity;
    boosting_ = true;
    nitroProgress(1.f);
    return true;
}

// ---- state -------------------------------------------------------------------

float VehicleController::speed() const { return body_ ? glm::length(body_->velocity()) * 3.6f : 0.f; }

// Velocity projected on the car's nose direction: negative in reverse and near 0 in a purely
// sideways slide, where speed() still shows the full speed.
float VehicleController::forwardSpeed() const {
    return body_ ? glm::dot(body_->velocity(), body_->rotation() * kForward) : 0.f;
}

float VehicleController::rearSlip() const { return dyn_ ? dyn_->out().rearSlip : 0.f; }

bool VehicleController::grounded() const { return dyn_ && dyn_->out().wheelsOnGround > 0; }

void VehicleController::ResetWheels() {
    if (dyn_) dyn_->ResetWheels();
    // Moves the visible wheels at once instead of waiting for the next LateUpdate.
    PlaceWheels();
}

float VehicleController::steerAngleNow() const { return dyn_ ? dyn_->out().steerAngle / kDegToRad : 0.f; }

int VehicleController::wheelCount() const { return static_cast<int>(wheels.size()); }

bool VehicleController::wheelGrounded(int i) const {
    return dyn_ && i >= 0 && i < dyn_->wheelCount() && dyn_->wheelState(i).contact;
}

float VehicleController::wheelRadius(int i) const {
    if (dyn_ && i >= 0 && i < dyn_->wheelCount()) return dyn_->wheel(i).radius;
    if (i >= 0 && i < wheelCount()) return wheels[static_cast<size_t>(i)].radius > 0.f ? wheels[static_cast<size_t>(i)].radius : tuning.wheelRadius;
    return 0.f;
}

void VehicleController::SetWheelRadius(int i, float r) {
    if (i < 0 || i >= wheelCount()) return;
    wheels[static_cast<size_t>(i)].radius = r;
    // The authored value above is what Build reads later; this one updates wheels already built.
    if (dyn_) dyn_->SetWheelRadius(i, r);
}

bool VehicleController::wheelDetached(int i) const { return dyn_ && i >= 0 && i < dyn_->wheelCount() && dyn_->wheelDetached(i); }

void VehicleController::SetWheelDetached(int i, bool detached) {
    if (i < 0 || i >= wheelCount()) return;
    if (dyn_) dyn_->SetWheelDetached(i, detached);
    if (Transform* pivot = wheels[static_cast<size_t>(i)].pivot.Get()) pivot->gameObject().SetActive(!detached);
}

bool VehicleController::IsDamageLayer(int layer) const {
    // The range test comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    return layer >= 0 && layer < 32 && (damageMask_ & (1u << layer)) != 0;
}

// ---- per step ------------------------------------------------------------------

float VehicleController::SteerTarget(float steer, float speedMs) const {
    // Starts from the speed-eased lock, lowers it to what front grip can use, then raises it again
    // for a counter-steer. The order matters: the slide's extra lock has to come after the grip
    // limit to override it. Takes m/s and returns radians.
    const float kmh = std::abs(speedMs) * 3.6f;
    float maxDeg = tuning.steerAngle * Lerp(1.f, tuning.highSpeedSteerFactor, kmh / std::max(tuning.steerEaseSpeed, 1.f));
    // The angle at which the front tyres reach their grip: more only scrubs
    // speed, and it makes small steering inputs twitchy at speed.
    if (tuning.steerGripLimit > 0.f && dyn_) {
        const float v = std::max(std::abs(speedMs), 1.f);
        // A turn of radius R needs tan(angle) = wheelbase / R, and grip allows R = v * v /
        // acceleration. With a wheelbase of 2.6, both grip factors at 1 and 20 m/s, that is
        // atan(2.6 * 9.81 / 400), about 3.7 degrees. The 1 m/s floor on v avoids dividing by zero.
        const float gripDeg = std::atan(dyn_->wheelbase() * tuning.steerGripLimit * tuning.frontGrip * 9.81f / (v * v)) / kDegToRad;
        maxDeg = std::min(maxDeg, gripDeg);
    }
    // Counter-steering into a slide gets the lock the slide needs.
    const float slip = rearSlip();
    // Positive when the steering and the rear's sideways slip point the same way, which is the
    // counter-steer case.
    if (steer * slip > 0.f) {
        // Slip is read as the sine of the slide angle: 0.5 is 30 degrees, so up to 35 degrees of
        // lock is allowed, never beyond the base lock.
        const float slideDeg = std::asin(std::clamp(std::abs(slip), 0.f, 1.f)) / kDegToRad;
        maxDeg = std::max(maxDeg, std::min(tuning.steerAngle, slideDeg + 5.f));
    }
    return std::clamp(steer, -1.f, 1.f) * maxDeg * kDegToRad;
}

// Looks through Bullet's contact manifolds for one that involves this body and stops at the first
// real touch.
void VehicleController::UpdateInContact() {
    inContact_ = false;
    if (!world_ || !body_) return;
    const btCollisionObject* self = body_->native();
    btDispatcher* d = world_->native()->getDispatcher();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n && !inContact_; ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == self)
            other = m->getBody1();
        else if (m->getBody1() == self)
            other = m->getBody0();
        // Objects without contact response, such as trigger volumes, do not count as touching.
        if (!other || !other->hasContactResponse()) continue;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < 0.03f) {
                inContact_ = true;
                break;
            }
    }
}

// Waits until the car has been stuck without a break for flipRecoverDelay, then holds righting_
// until the dynamics report completion. Relies on FixedUpdate having checked dyn_.
void VehicleController::UpdateRighting(float dt) {
    if (!autoBalance_ || !body_) {
        righting_ = false;
        flipTimer_ = 0.f;
        return;
    }
    if (!righting_) {
        const Vec3 up = body_->rotation() * kUp;
        // An up.y below 0.35 means tilted more than about 70 degrees. The speed and wheel tests
        // keep a car that is still rolling over, or standing on three wheels, from being righted.
        const bool stuck = up.y < 0.35f && glm::length(body_->velocity()) < 2.f && dyn_->out().wheelsOnGround < 3;
        flipTimer_ = stuck ? flipTimer_ + dt : 0.f;
        if (flipTimer_ >= tuning.flipRecoverDelay) {
            righting_ = true;
            rightingTime_ = 0.f;
            // Fixed once at the start; recomputed each step, the target would climb with the car.
            dyn_->in.rightTargetY = static_cast<float>(body_->native()->getCenterOfMassPosition().y()) + tuning.flipLift;
        }
        return;
    }
    rightingTime_ += dt;
    // The 4 second limit ends an attempt that cannot finish, for instance under an obstacle. With
    // the timer cleared, the full delay must pass before another try.
    if (dyn_->out().rightingDone || rightingTime_ > 4.f) {
        righting_ = false;
        flipTimer_ = 0.f;
    }
}

// Order matters: contacts and last step's results are read first, nitro, grip and righting are
// worked out from them, and the finished Intent is handed to updateAction last.
void VehicleController::FixedUpdate() {
    if (!dyn_ || !world_) return;
    const float dt = Time::deltaTime();
    UpdateInContact();
    const bool ground = grounded();
    if (ground != lastGrounded_) {
        lastGrounded_ = ground;
        groundedChanged(ground);
    }

    const bool drivable = canControl_ && !wrecked_;
    // A wrecked or locked car gets blank input for this step, while input_ itself stays untouched.
    const VehicleInput in = drivable ? input_ : VehicleInput{};
    const float v = forwardSpeed();

    // Fires on the press, not while held; otherwise a held button would spend the next charge as
    // soon as a boost ended.
    if (useNitroFromInput && in.nitro && !nitroHeld_) UseNitro();
    nitroHeld_ = in.nitro;
    if (boosting_) {
        // A capacity of 3 burnt at 1 per second lasts 3 seconds. The tank drains even while the
        // engine is off, and the last step reports 0 to listeners.
        nitroTank_ -= tuning.nitroBurnRate * dt;
        if (nitroTank_ <= 0.f) {
            nitroTank_ = 0.f;
            boosting_ = false;
        }
        nitroProgress(tuning.nitroCapacity > 0.f ? nitroTank_ / tuning.nitroCapacity : 0.f);
    }

    // The handbrake breaks the rear loose; it bites again over driftRecoveryTime.
    const float slip = rearSlip();
    const bool sliding = std::abs(slip) > 0.2f;
    if (in.handbrake)
        handbrakeTimer_ = tuning.driftRecoveryTime;
    else
        handbrakeTimer_ = std::max(0.f, handbrakeTimer_ - dt);
    float wantDrift = 0.f;
    // Throttle can keep a slide going but not begin one, since it needs drift_ above 0.3 already.
    // Below 3 m/s the line after this cancels the drift.
    if (in.handbrake || handbrakeTimer_ > 0.f || (sliding && in.throttle > 0.5f && drift_ > 0.3f)) wantDrift = 1.f;
    if (std::abs(v) < 3.f) wantDrift = 0.f;
    // Builds at 6 per second and fades at 1.5, so a full drift takes about 0.17 s to set in and
    // 0.67 s to die away.
    drift_ = MoveTowards(drift_, wantDrift, dt * (wantDrift > drift_ ? 6.f : 1.5f));

    float rear = 1.f;
    if (in.handbrake)
        rear = tuning.handbrakeGrip;
    else if (handbrakeTimer_ > 0.f && tuning.driftRecoveryTime > 0.f)
        rear = Lerp(tuning.handbrakeGrip, 1.f, 1.f - handbrakeTimer_ / tuning.driftRecoveryTime);
    // The min lets throttle lower the grip further but never restore what the handbrake took.
    if (drift_ > 0.3f && sliding && in.throttle > 0.3f) rear = std::min(rear, Lerp(1.f, tuning.driftThrottleGrip, in.throttle));
    // Past about 40 degrees the tyres bite again, so a slide does not become a spin.
    if (std::abs(slip) > 0.65f) rear = Lerp(rear, 1.f, (std::abs(slip) - 0.65f) / 0.2f);

    // Must run before the Intent is filled, which copies righting_.
    UpdateRighting(dt);

    float driveRadius = 0.f;
    int driven = 0;
    for (int i = 0; i < dyn_->wheelCount(); ++i)
        if (dyn_->wheel(i).drive) {
            driveRadius += dyn_->wheel(i).radius;
            ++driven;
        }
    // Averages the driven wheels' radii; with none driven, the tuning's radius avoids a division
    // by zero.
    driveRadius = driven ? driveRadius / static_cast<float>(driven) : tuning.wheelRadius;

    VehicleDynamics::Intent& it = dyn_->in;
    it.throttle = std::clamp(in.throttle, 0.f, 1.f);
    it.brake = std::clamp(in.brake, 0.f, 1.f);
    // Scaled before clamping, so a sensitivity of 2 reaches full lock at half stick. Scripted
    // drivers are not scaled.
    it.steer = std::clamp(in.steer * (inputSource_ == InputSource::Player ? steeringSensitivity_ : 1.f), -1.f, 1.f);
    it.steerTarget = SteerTarget(it.steer, v);
    it.handbrake = in.handbrake;
    it.engineOn = engineRunning_ && drivable;
    it.park = !drivable;
    it.boosting = boosting_ && it.engineOn;
    it.maxSpeed = tuning.maxSpeed / 3.6f;
    // Force at the tyre is torque times ratio over radius: 450 * 3 / 0.3 = 4500 N. The 0.05 floor
    // keeps a tiny radius from blowing it up.
    it.driveForce = maxEngineTorque_ * tuning.driveRatio / std::max(driveRadius, 0.05f);
    it.frontGripScale = 1.f;
    it.rearGripScale = rear;
    it.drift = drift_;
    it.tractionAssist = tuning.tractionAssist;
    it.autoBalance = autoBalance_;
    it.righting = righting_;
    // The wheels push before the step integrates, so a car at rest reads
    // zero velocity afterwards (as an action after the step it would not).
    dyn_->updateAction(world_->native(), dt);
}

void VehicleController::Update() {
    // Read before vehicleUpdate is raised, so its listeners see this frame's input.
    if (inputSource_ == InputSource::Player && VehicleManager::Get().IsPlayer(this))
        input_ = VehicleManager::Get().ReadPlayerInput();
    VehicleManager::Get().vehicleUpdate(*this);
}

void VehicleController::LateUpdate() { PlaceWheels(); }

void VehicleController::PlaceWheels() {
    if (!dyn_) return;
    const float rest = tuning.suspensionRestLength;
    for (int i = 0; i < dyn_->wheelCount() && i < wheelCount(); ++i) {
        Transform* pivot = wheels[static_cast<size_t>(i)].pivot.Get();
        if (!pivot) continue;
        const auto& s = dyn_->wheelState(i);
        // How far the suspension is compressed: rest 0.3 and length 0.2 raise the wheel by 0.1. A
        // wheel in the air stays at its authored height.
        const float drop = s.contact ? rest - s.suspensionLength : 0.f;
        const Vec3 local = wheelRest_[static_cast<size_t>(i)] + kUp * drop;
        const float steer = dyn_->wheel(i).steer ? dyn_->out().steerAngle : 0.f;
        // Rolling forward (-Z) turns the wheel backwards about +X.
        const Quat rot = wheelRestRot_[static_cast<size_t>(i)] * glm::angleAxis(-steer, kUp) * glm::angleAxis(-s.spin, kRight);
        if (pivot->parent() == &transform()) {
            pivot->SetLocalPosition(local);
            pivot->SetLocalRotation(rot);
        } else {
            // A pivot under another parent is placed in world space, since its rest pose is stored
            // relative to the car's root.
            pivot->SetPositionAndRotation(transform().TransformPoint(local), transform().rotation() * rot);
        }
    }
}

void VehicleController::SwitchLights() {
    if (highBeam) {
        highBeam = lowBeam = false;
    } else if (lowBeam) {
        // lowBeam stays true under high beam, which is why switching off has to clear both.
        highBeam = true;
    } else {
        lowBeam = true;
    }
    Log::Info("Lights: {}", highBeam ? "high beam" : lowBeam ? "low beam" : "off");
    VehicleManager::Get().lightsSwitched(*this);
}

void VehicleController::OnCollisionEnter(const Collision& c) {
    // The car's own listeners hear of the hit before the manager's playerCollision does.
    collided(c);
    if (VehicleManager::Get().IsPlayer(this)) VehicleManager::Get().playerCollision(*this, c);
}

}  // namespace platform
