#include "platform/vehicle/VehicleDynamics.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/RayProbe.h"

namespace platform {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.01745329252f;

// How far a car with this orientation is tipped from upright (radians), and
// the world axis that turns it back; flat on its roof it rolls over its long axis.
float TipFromUpright(const btMatrix3x3& basis, btVector3& axis) {
    const btVector3 worldUp(0, 1, 0);
    const btVector3 carUp = basis.getColumn(1);
    axis = carUp.cross(worldUp);
    const float s = static_cast<float>(axis.length());
    const float c = static_cast<float>(carUp.dot(worldUp));
    // The cross product's length is the sine of the tip and the dot product its cosine, so a car
    // on its side gives atan2(1, 0), a quarter turn, and one on its roof gives half a turn. Near
    // upright or upside down the cross product is too short to give an axis, so the long axis
    // stands in; near upright the angle is about 0 and the axis hardly matters.
    if (s > 1e-4f)
        axis /= s;
    else
        axis = -basis.getColumn(2);
    return std::atan2(s, c);
}

// Wheel rays hit what the chassis collides with, never the chassis itself and
// never triggers. Bullet only needs a non-null ground object back: it treats
// every ground as fixed.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(self_, from, to);
        if (!ray.Cast(*world_->getBroadphase())) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, ray.hitFraction());
        result.m_hitNormalInWorld = ray.hitNormal();
        result.m_distFraction = ray.hitFraction();
        return const_cast<btCollisionObject*>(ray.hitObject());
    }

private:
    struct WheelRay : RayProbe {
        WheelRay(const btCollisionObject* chassis, const btVector3& from, const btVector3& to)
            : RayProbe(from, to), self(chassis) {}

        bool Accepts(const btBroadphaseProxy& proxy, const btCollisionObject& o) override {
            if (&o == self || !o.hasContactResponse()) return false;
            if (const btBroadphaseProxy* h = self->getBroadphaseHandle())
                return (h->m_collisionFilterMask & proxy.m_collisionFilterGroup) &&
                       (proxy.m_collisionFilterMask & h->m_collisionFilterGroup);
            return true;
        }

        const btCollisionObject* self;
    };

    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

inline btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 Gl(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

VehicleDynamics::VehicleDynamics(btDynamicsWorld* world, btRigidBody* chassis, const VehicleTuning& tuning)
    : chassis_(chassis), tuning_(tuning) {
    // Bullet's vehicle keeps a bare pointer to the raycaster, so this object must live as long as
    // vehicle_ does.
    raycaster_ = std::make_unique<WheelRaycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning t;
    vehicle_ = std::make_unique<btRaycastVehicle>(t, chassis, raycaster_.get());
    // Right is +X, up is +Y; forward is -Z, which Bullet gets from the axle
    // direction below (it only uses the forward index for its own speed sign).
    vehicle_->setCoordinateSystem(0, 1, 2);
    // A body that has gone to sleep would not answer the throttle, so sleeping is switched off.
    chassis_->setActivationState(DISABLE_DEACTIVATION);
}

VehicleDynamics::~VehicleDynamics() = default;

int VehicleDynamics::AddWheel(const WheelSetup& w) {
    if (wheelCount_ >= kMaxWheels) return -1;
    // The same index is used for the setup, the state, the detached flag and Bullet's own wheel.
    const int i = wheelCount_++;
    setups_[static_cast<size_t>(i)] = w;
    btRaycastVehicle::btVehicleTuning t;
    // An axle along +X makes Bullet's wheel forward -Z, ours.
    vehicle_->addWheel(Bt(w.connection), btVector3(0, -1, 0), btVector3(1, 0, 0), tuning_.suspensionRestLength,
                       w.radius, t, w.front);
    float front = 0.f, rear = 0.f;
    int nf = 0, nr = 0;
    for (int k = 0; k < wheelCount_; ++k) {
        const auto& s = setups_[static_cast<size_t>(k)];
        if (s.front) {
            front += s.connection.z;
            ++nf;
        } else {
            rear += s.connection.z;
            ++nr;
        }
    }
    // The wheelbase is the distance between the mean z of the front and rear wheels: fronts at
    // -1.3 and rears at 1.4 give 2.7 m. It keeps its former value until both axles have a wheel,
    // and its floor of 0.5 guards the division in Assists.
    if (nf && nr) wheelbase_ = std::max(0.5f, std::abs(rear / nr - front / nf));
    // The wheel was added with Bullet's default tuning; this puts the car's own values in, for the
    // earlier wheels as well.
    ApplyTuning();
    return i;
}

void VehicleDynamics::ApplyTuning() {
    for (int i = 0; i < wheelCount_; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_suspensionStiffness = tuning_.suspensionStiffness;
        w.m_wheelsDampingCompression = tuning_.suspensionCompression;
        w.m_wheelsDampingRelaxation = tuning_.suspensionRelaxation;
        // Bullet takes the travel in centimetres: 0.2 m becomes 20.
        w.m_maxSuspensionTravelCm = tuning_.suspensionTravel * 100.f;
        w.m_maxSuspensionForce = tuning_.maxSuspensionForce;
        w.m_rollInfluence = tuning_.rollInfluence;
        // A starting value; Drive writes the grip again on each step.
        w.m_frictionSlip = setups_[static_cast<size_t>(i)].front ? tuning_.frontGrip : tuning_.rearGrip;
        ApplyWheelRadius(i);
    }
}

void VehicleDynamics::ApplyWheelRadius(int i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (detached_[static_cast<size_t>(i)]) {
        // The ray no longer reaches the ground: that corner rests on the body.
        w.m_wheelsRadius = 0.01f;
        w.m_suspensionRestLength1 = 0.01f;
    } else {
        w.m_wheelsRadius = setups_[static_cast<size_t>(i)].radius;
        w.m_suspensionRestLength1 = tuning_.suspensionRestLength;
    }
}

void VehicleDynamics::SetWheelRadius(int i, float radius) {
    if (i < 0 || i >= wheelCount_) return;
    // The radius goes into the setup even while the wheel is off, and takes effect when it is put
    // back.
    setups_[static_cast<size_t>(i)].radius = std::max(0.05f, radius);
    ApplyWheelRadius(i);
}

void VehicleDynamics::SetWheelDetached(int i, bool detached) {
    if (i < 0 || i >= wheelCount_) return;
    detached_[static_cast<size_t>(i)] = detached;
    ApplyWheelRadius(i);
}

void VehicleDynamics::ResetWheels() {
    // Clears what the wheels remember of their motion; the chassis velocity and the drawn spin
    // angle are left as they are.
    vehicle_->resetSuspension();
    steer_ = 0.f;
    for (int i = 0; i < wheelCount_; ++i) {
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        w.m_steering = 0.f;
        w.m_rotation = 0.f;
        w.m_deltaRotation = 0.f;
        w.m_engineForce = 0.f;
        w.m_brake = 0.f;
        auto& s = states_[static_cast<size_t>(i)];
        s.suspensionLength = tuning_.suspensionRestLength;
        s.spinSpeed = 0.f;
        s.contact = false;
        // 1 means full grip. Drive cuts power by how far skid falls below 1, so a 0 here would
        // weaken the first step under traction assist.
        s.skid = 1.f;
        s.sideSlip = 0.f;
    }
    out_.rearSlip = 0.f;
    out_.steerAngle = 0.f;
}

void VehicleDynamics::updateAction(btCollisionWorld*, btScalar dt) {
    if (dt <= 0.f || wheelCount_ == 0) return;
    // The order matters. Drive sets the forces that updateVehicle applies, Measure reads the
    // contacts that updateVehicle has just found, and the later stages rely on Measure's ground
    // count. Righting comes last because it overwrites the chassis velocities.
    Drive(dt);
    vehicle_->updateVehicle(dt);
    Measure(dt);
    AntiRoll(dt);
    Assists(dt);
    Air(dt);
    if (in.righting) Right(dt);
}

void VehicleDynamics::Drive(float dt) {
    const btMatrix3x3& basis = chassis_->getCenterOfMassTransform().getBasis();
    const btVector3 fwd = -basis.getColumn(2);
    const btVector3 v = chassis_->getLinearVelocity();
    const float vf = static_cast<float>(v.dot(fwd));
    const float speed = static_cast<float>(v.length());

    // Steering follows the asked angle at a limited rate, faster on the way back.
    // The wheels turn into a slide by themselves, as a driver would.
    const float lock = std::max(std::abs(in.steerTarget), tuning_.steerAngle * kDegToRad);
    // The slide angle is positive when the nose points right of the path, so subtracting it steers
    // back toward the path: a slide of 0.3 rad with counterSteer 0.5 and no steering asked gives
    // -0.15. The lock widens if the asked angle is larger than the tuned one.
    const float target = std::clamp(in.steerTarget - tuning_.counterSteer * out_.slideAngle, -lock, lock);
    // Outward means further from centre on the same side. Crossing over to the other side uses the
    // return speed until the wheels pass the middle.
    const bool outward = std::abs(target) > std::abs(steer_) && target * steer_ >= 0.f;
    const float rate = (outward ? tuning_.steerSpeed : tuning_.steerReturnSpeed) * kDegToRad;
    steer_ = MoveTowards(steer_, target, rate * dt);

    int driven = 0;
    for (int i = 0; i < wheelCount_; ++i)
        if (setups_[static_cast<size_t>(i)].drive && !detached_[static_cast<size_t>(i)]) ++driven;

    // Speeds here are in m/s but the tuning is in km/h: a bonus of 36 raises the limit by 10 m/s.
    const float top = in.maxSpeed + (in.boosting ? tuning_.nitroSpeedBonus / 3.6f : 0.f);
    float drive = 0.f;       // total N, + forward
    float brakeAll = 0.f;    // N per wheel
    float brakeDriven = 0.f; // N per driven wheel
    if (in.park) {
        // Parking at speed uses a quarter of the brake force, and full force holds the car below 2
        // m/s.
        brakeAll = tuning_.brakeForce * (speed < 2.f ? 1.f : 0.25f);
    } else {
        // Throttle and brake swap roles by direction of travel. Between -1 and 1 m/s either pedal
        // drives its own way; beyond that, the pedal opposing the motion brakes first.
        if (in.engineOn && in.throttle > 0.f && vf > -1.f) {
            const float r = std::clamp(vf / std::max(top, 1.f), 0.f, 1.2f);
            // Torque falls with the square of speed: with torqueFalloff 0.4, half the top speed
            // leaves 0.85 of the force and the top itself leaves 0.4.
            drive = in.driveForce * in.throttle * (1.f - (1.f - tuning_.torqueFalloff) * r * r);
            // A soft limiter over the last 2% keeps the top speed steady.
            drive *= Clamp01((top - vf) / (0.02f * std::max(top, 1.f)));
        } else if (in.engineOn && in.brake > 0.f && vf < 1.f) {
            const float rtop = tuning_.reverseMaxSpeed / 3.6f;
            // vf is negative in reverse, so the force fades over the last tenth of the reverse
            // limit: with a limit of 10 m/s, about half is left at 9.5.
            drive = -in.driveForce * tuning_.reverseTorqueFactor * in.brake * Clamp01((rtop + vf) / (0.1f * rtop + 0.01f));
        }
        if (in.throttle > 0.f && vf < -1.f) brakeAll = tuning_.brakeForce * in.throttle;
        if (in.brake > 0.f && vf > 1.f) brakeAll = tuning_.brakeForce * in.brake;
        // Engine braking applies when nothing else drives or brakes. It is shared among the driven
        // wheels, and a stopped engine gives 30% of it.
        if (drive == 0.f && brakeAll == 0.f && driven > 0)
            brakeDriven = (in.engineOn ? tuning_.engineBraking : tuning_.engineBraking * 0.3f) / static_cast<float>(driven);
    }

    // Detached wheels are not counted, so those that remain share the whole force.
    const float perWheel = driven > 0 ? drive / static_cast<float>(driven) : 0.f;
    // Grip is scaled by lowSpeedGrip at a standstill and reaches its tuned value at 11 m/s.
    const float lowSpeed = Lerp(tuning_.lowSpeedGrip, 1.f, speed / 11.f);
    for (int i = 0; i < wheelCount_; ++i) {
        const auto& s = setups_[static_cast<size_t>(i)];
        auto& st = states_[static_cast<size_t>(i)];
        btWheelInfo& w = vehicle_->getWheelInfo(i);
        const bool lost = detached_[static_cast<size_t>(i)];
        float engine = (s.drive && !lost) ? perWheel : 0.f;
        // Traction assist trims the drive of a wheel that is spinning.
        if (engine != 0.f) engine *= 1.f - in.tractionAssist * 0.6f * (1.f - st.skid);
        float brake = brakeAll;
        if (s.drive) brake = std::max(brake, brakeDriven);
        if (in.handbrake && s.handbrake) {
            // Past a big slide the lock eases off, so the tyre can catch the tail.
            const float ease = std::abs(st.sideSlip) > 0.55f ? 0.25f : 1.f;
            brake = std::max(brake, tuning_.handbrakeForce * ease);
            engine = 0.f;
        }
        if (brake > 0.f && engine * vf > 0.f) engine = 0.f;  // Bullet ignores the brake of a driven wheel
        w.m_engineForce = engine;
        w.m_brake = brake * dt;  // Bullet wants an impulse per step
        w.m_steering = s.steer ? -steer_ : 0.f;  // Bullet turns left for +
        const float grip = s.front ? tuning_.frontGrip * in.frontGripScale : tuning_.rearGrip * in.rearGripScale;
        w.m_frictionSlip = grip * lowSpeed;
    }

    // Nitro pushes the whole car while it is below the raised limit.
    if (in.boosting && vf < top) {
        // Multiplying by the mass makes the gain in speed nitroAcceleration * dt for a car of any
        // weight. An inverse mass of 0 marks a body that cannot move, which gets no push.
        const float m = chassis_->getInvMass() > 0.f ? 1.f / chassis_->getInvMass() : 0.f;
        chassis_->applyCentralImpulse(fwd * (m * tuning_.nitroAcceleration * dt));
    }
    // Assists reads this later in the same step, so it works with the speed from before the
    // vehicle update.
    out_.forwardSpeed = vf;
    out_.steerAngle = steer_;
}

void VehicleDynamics::Measure(float dt) {
    const btTransform& tr = chassis_->getCenterOfMassTransform();
    const btMatrix3x3& basis = tr.getBasis();
    const btVector3 right = basis.getColumn(0);
    const btVector3 fwd = -basis.getColumn(2);
    const btVector3 com = tr.getOrigin();
    int onGround = 0, rearCount = 0;
    float rearSum = 0.f;
    for (int i = 0; i < wheelCount_; ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        auto& s = states_[static_cast<size_t>(i)];
        const auto& setup = setups_[static_cast<size_t>(i)];
        s.contact = w.m_raycastInfo.m_isInContact && !detached_[static_cast<size_t>(i)];
        s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
        s.skid = w.m_skidInfo;
        if (s.contact) {
            ++onGround;
            const btVector3 p = w.m_raycastInfo.m_contactPointWS;
            s.contactPoint = Gl(p);
            // The velocity at the contact includes the chassis rotation, so the outer wheels of a
            // turning car move faster than the inner ones.
            const btVector3 vel = chassis_->getVelocityInLocalPoint(p - com);
            const float a = setup.steer ? steer_ : 0.f;
            // A positive angle turns the wheel right: at a quarter turn its forward axis would lie
            // along the car's right.
            const btVector3 wheelRight = right * std::cos(a) - fwd * std::sin(a);
            const btVector3 wheelFwd = fwd * std::cos(a) + right * std::sin(a);
            const float lat = static_cast<float>(vel.dot(wheelRight));
            const float lon = static_cast<float>(vel.dot(wheelFwd));
            // This is the sideways share of the motion, from -1 to 1. The 3 m/s floor calms it
            // near a standstill: 0.3 m/s purely sideways reads 0.1 instead of 1.
            s.sideSlip = lat / std::max(std::sqrt(lat * lat + lon * lon), 3.f);
            // A locked wheel does not turn; a driven one on full power spins a little ahead.
            const bool locked = w.m_brake > 0.f && w.m_engineForce == 0.f && setup.handbrake && in.handbrake;
            // A rolling wheel turns at ground speed over radius: 12 m/s on 0.36 m is about 33
            // rad/s.
            s.spinSpeed = locked ? 0.f : lon / std::max(setup.radius, 0.05f);
            if (!setup.front) {
                rearSum += s.sideSlip;
                ++rearCount;
            }
        } else {
            s.sideSlip = 0.f;
            // In the air the wheel slowly runs down, losing about half its speed per second,
            // unless throttle winds a driven one up toward top speed.
            s.spinSpeed *= std::max(0.f, 1.f - 0.5f * dt);
            if (setup.drive && in.throttle > 0.f && in.engineOn)
                s.spinSpeed = MoveTowards(s.spinSpeed, in.maxSpeed / std::max(setup.radius, 0.05f), 60.f * dt);
        }
        // Wrapping at a full turn keeps the angle small, so it does not lose precision over a long
        // drive.
        s.spin = std::fmod(s.spin + s.spinSpeed * dt, 6.2831853f);
    }
    out_.wheelsOnGround = onGround;
    out_.rearSlip = rearCount ? rearSum / static_cast<float>(rearCount) : 0.f;
    // Time is counted only while no wheel touches. Air reads it to delay the balancing, and the
    // first contact uses it and then clears it.
    if (onGround == 0)
        airTime_ += dt;
    else if (airTime_ > 0.f) {
        // Landing: soak up most of the pitch and roll the jump built up.
        if (airTime_ > 0.3f) {
            const btVector3 up(0, 1, 0);
            btVector3 w = chassis_->getAngularVelocity();
            // The turn about world up is kept whole and the rest is halved. Hops of 0.3 s or less
            // are left alone, so ordinary bumps do not trigger this.
            const btVector3 yaw = up * w.dot(up);
            chassis_->setAngularVelocity(yaw + (w - yaw) * 0.5f);
        }
        airTime_ = 0.f;
    }
}

void VehicleDynamics::AntiRoll(float dt) {
    const float mass = chassis_->getInvMass() > 0.f ? 1.f / chassis_->getInvMass() : 0.f;
    const btTransform& tr = chassis_->getCenterOfMassTransform();
    const btVector3 up = tr.getBasis().getColumn(1);
    const float travel = std::max(tuning_.suspensionTravel, 0.01f);
    for (int axle = 0; axle < 2; ++axle) {
        int left = -1, right = -1;
        for (int i = 0; i < wheelCount_; ++i) {
            const auto& s = setups_[static_cast<size_t>(i)];
            // Takes the first attached wheel on each side of the axle; an axle without a pair gets
            // no anti-roll force.
            if (s.front != (axle == 0) || detached_[static_cast<size_t>(i)]) continue;
            if (s.connection.x < 0.f && left < 0) left = i;
            if (s.connection.x > 0.f && right < 0) right = i;
        }
        if (left < 0 || right < 0) continue;
        const auto& l = states_[static_cast<size_t>(left)];
        const auto& r = states_[static_cast<size_t>(right)];
        // Compression as a share of the travel, with a wheel in the air counting as -1, fully
        // extended. With rest length 0.3 and travel 0.2, a left spring at 0.2 gives 0.5 and a
        // right one at 0.3 gives 0.
        const float cl = l.contact ? (tuning_.suspensionRestLength - l.suspensionLength) / travel : -1.f;
        const float cr = r.contact ? (tuning_.suspensionRestLength - r.suspensionLength) / travel : -1.f;
        // The more compressed side is pushed up and the other down, which levels the body. Scaling
        // by mass lets one tuning value suit light and heavy cars, and the cap is 0.6 of the car's
        // weight.
        const float force = std::clamp((cl - cr) * tuning_.antiRoll * mass, -0.6f * mass * kGravity, 0.6f * mass * kGravity);
        const btVector3& pl = vehicle_->getWheelInfo(left).m_raycastInfo.m_hardPointWS;
        const btVector3& pr = vehicle_->getWheelInfo(right).m_raycastInfo.m_hardPointWS;
        // A wheel in the air has no ground to push against, so its side gets no impulse.
        if (l.contact) chassis_->applyImpulse(up * (force * dt), pl - tr.getOrigin());
        if (r.contact) chassis_->applyImpulse(up * (-force * dt), pr - tr.getOrigin());
    }
}

void VehicleDynamics::Assists(float dt) {
    const float mass = chassis_->getInvMass() > 0.f ? 1.f / chassis_->getInvMass() : 0.f;
    const btMatrix3x3& basis = chassis_->getCenterOfMassTransform().getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 v = chassis_->getLinearVelocity();
    const float speed = static_cast<float>(v.length());
    const float vf = out_.forwardSpeed;

    // Air drag grows with the square of speed so that every car reaches its
    // top speed whatever its torque; rolling resistance only on the ground.
    if (speed > 0.01f) {
        const float ref = std::max(in.maxSpeed, 1.f);
        // At top speed the drag equals dragAtTopSpeed times the drive force, and at half speed a
        // quarter of that.
        float resist = tuning_.dragAtTopSpeed * in.driveForce * (speed / ref) * (speed / ref);
        // Below 1 m/s the resistance shrinks with speed, so it fades out instead of pushing a
        // nearly stopped car backwards.
        if (out_.wheelsOnGround > 0) resist += tuning_.rollingResistance * std::min(speed, 1.f);
        chassis_->applyCentralImpulse(-v / speed * (resist * dt));
    }

    if (out_.wheelsOnGround >= 2) {
        // Downforce grows with the square of speed, but adds at most the car's own weight.
        const float push = std::min(tuning_.downforce * speed * speed, mass * kGravity);
        chassis_->applyCentralImpulse(-up * (push * dt));
    }

    // Yaw control needs three wheels down and some speed. Zeroing the slide angle also stops the
    // counter-steering in the next Drive. Drag and downforce have already been applied by then.
    if (out_.wheelsOnGround < 3 || speed < 2.f || in.righting) {
        out_.slideAngle = 0.f;
        return;
    }
    btVector3 w = chassis_->getAngularVelocity();
    // Yaw to the right is negative about up.
    const float yawRight = -static_cast<float>(w.dot(up));
    // The yaw rate a car has when it simply follows its front wheels: 10 m/s at 0.1 rad with a 2.5
    // m wheelbase gives about 0.4 rad/s. In reverse vf flips its sign.
    float wanted = vf * std::tan(steer_) / wheelbase_;
    // The tyres can only bend the path so much, so the wanted rate is capped by grip: about 0.54
    // rad/s at 20 m/s with grip 1.
    const float limit = 1.1f * tuning_.frontGrip * kGravity / std::max(std::abs(vf), 1.f);
    wanted = std::clamp(wanted, -limit, limit);
    float change = 0.f;
    // Stability: the car turns as much as the wheels point, no more and no less.
    const float assist = in.tractionAssist * 5.f * (1.f - in.drift);
    // Each step closes part of the gap: full assist at 0.02 s takes a tenth of it. The cap at 1
    // prevents overshoot, and a full drift switches the correction off.
    change -= (yawRight - wanted) * std::min(1.f, assist * dt);
    // Drifting: the stick swings the tail, so a slide can be held and caught.
    if (in.drift > 0.f) change += in.steer * tuning_.driftYawAssist * in.drift * dt;
    // The angle between heading and path stays within maxDriftAngle, and the
    // path bends toward the heading, so a drift carries its speed round.
    const btVector3 flatFwd = btVector3(-basis[0][2], 0, -basis[2][2]);
    const btVector3 flatVel = btVector3(v.x(), 0, v.z());
    const float flatSpeed = static_cast<float>(flatVel.length());
    float beta = 0.f;  // + when the nose points right of the path
    // At low speed, or with the nose pointing straight up or down, there is no usable heading or
    // path to compare, and beta stays 0.
    if (flatSpeed > 3.f && flatFwd.length2() > 1e-6f) {
        const btVector3 f = flatFwd.normalized();
        const btVector3 p = flatVel / flatSpeed;
        beta = std::atan2(static_cast<float>(p.x() * f.z() - p.z() * f.x()), static_cast<float>(p.dot(f)));
        if (vf < 0.f) beta = 0.f;  // reversing: not a drift
    }
    out_.slideAngle = beta;
    if (in.drift > 0.f && beta != 0.f) {
        const float maxBeta = tuning_.maxDriftAngle * kDegToRad;
        // Past the limit the nose is turned back toward the path, harder the further it is over:
        // 0.1 rad of excess at 0.02 s in a full drift changes the yaw rate by 0.2 rad/s.
        if (std::abs(beta) > maxBeta)
            change -= (beta > 0.f ? 1.f : -1.f) * (std::abs(beta) - maxBeta) * std::min(1.f, 10.f * dt) * 10.f * in.drift;
        // The turn is at most beta itself, so the path cannot swing past the nose. Without
        // throttle the pull is half as strong.
        const float turn = std::min(std::abs(beta), tuning_.driftPull * in.drift * (0.5f + 0.5f * in.throttle) * dt);
        const float a = beta > 0.f ? -turn : turn;  // rotate the path toward the nose (about +Y)
        const float c = std::cos(a), s = std::sin(a);
        btVector3 nv = v;
        // A plain rotation in the ground plane: the direction changes, while horizontal speed and
        // vertical velocity stay the same.
        nv.setX(v.x() * c + v.z() * s);
        nv.setZ(-v.x() * s + v.z() * c);
        chassis_->setLinearVelocity(nv);
    }
    const float next = yawRight + change;
    // A soft limit: at 0.02 s, 30% of the excess over maxDriftYawRate is taken off per step, so
    // there is no sudden jerk.
    if (std::abs(next) > tuning_.maxDriftYawRate)
        change -= (std::abs(next) - tuning_.maxDriftYawRate) * (next > 0.f ? 1.f : -1.f) * std::min(1.f, 15.f * dt);
    // change counts rightward yaw as positive, which is negative about up, hence the minus.
    w -= up * change;
    chassis_->setAngularVelocity(w);
}

void VehicleDynamics::Air(float dt) {
    if (out_.wheelsOnGround > 0 || in.righting) return;
    const btVector3 worldUp(0, 1, 0);
    btVector3 w = chassis_->getAngularVelocity();
    const btVector3 yaw = worldUp * w.dot(worldUp);
    btVector3 tilt = w - yaw;
    // Only pitch and roll are damped; the turn about world up carries on through the jump.
    tilt *= std::max(0.f, 1.f - tuning_.airAngularDamping * dt);
    if (in.autoBalance && airTime_ > 0.15f) {
        btVector3 axis;
        const float angle = TipFromUpright(chassis_->getCenterOfMassTransform().getBasis(), axis);
        // A spring and damper: the lean pulls the car upright in proportion to its angle, and the
        // second term slows the motion so it does not swing past. The 0.15 s wait keeps short hops
        // free of it.
        tilt += (axis * (angle * tuning_.balanceStrength) - tilt * tuning_.balanceDamping) * dt;
    }
    chassis_->setAngularVelocity(yaw + tilt);
}

void VehicleDynamics::Right(float dt) {
    const btTransform& tr = chassis_->getCenterOfMassTransform();
    btVector3 axis;
    const float angle = TipFromUpright(tr.getBasis(), axis);
    const float y = static_cast<float>(tr.getOrigin().y());
    // Climbing speed follows the remaining height: 0.5 m below the target gives 2 m/s. It is held
    // between 3 m/s up and 1 m/s down, and setting it outright overrides the fall.
    const float lift = std::clamp((in.rightTargetY - y) * 4.f, -1.f, 3.f);
    btVector3 v = chassis_->getLinearVelocity();
    v.setX(v.x() * std::max(0.f, 1.f - 4.f * dt));
    v.setZ(v.z() * std::max(0.f, 1.f - 4.f * dt));
    v.setY(lift);
    chassis_->setLinearVelocity(v);
    // Turn upright only once clear of the ground, so the roof does not dig in.
    const float rise = Clamp01(1.f - (in.rightTargetY - y) / std::max(tuning_.flipLift, 0.1f) + 0.35f);
    // With flipLift 1, rotation starts at 0.35 strength a full metre below the target and reaches
    // full strength 0.35 m below it. It slows as the angle closes, and replaces whatever spin the
    // car had.
    chassis_->setAngularVelocity(axis * (std::min(angle * 3.f, 3.5f) * rise));
    // Done means within 0.08 rad of upright, about 4.6 degrees, and no more than 0.25 m short of
    // the target height. This only reports it; in.righting is not cleared here.
    out_.rightingDone = angle < 0.08f && y > in.rightTargetY - 0.25f;
}

}  // namespace platform
