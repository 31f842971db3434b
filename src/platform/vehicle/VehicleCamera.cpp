/*
 * Places the camera each frame from the car's drawn pose. LateUpdate gets that pose, Desired works
 * out an eye and a look point for the current mode, and LateUpdate blends from the previous view
 * when the mode has changed. The two chase modes share Chase, which swings the camera behind the
 * car and uses Sweep to keep it in front of obstacles. snap_ runs through all of it: while set,
 * yaw, pull-in and blending jump straight to their goals, and it is cleared only once a frame has
 * used it.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleCamera);

namespace {
float Approach(float rate, float dt) { return 1.f - std::exp(-rate * dt); }
// Brings an angle difference into -pi to pi so that the camera turns the short way: from 3.0 to
// -3.0 the raw -6.0 becomes about +0.28.
float WrapAngle(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}
}  // namespace

void VehicleCamera::Reflect(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("followPlayer", followPlayer);
    v.Field("distance", distance);
    v.Field("height", height);
    v.Field("lookHeight", lookHeight);
    v.Field("followRate", followRate);
    v.Field("speedPullBack", speedPullBack);
    v.Field("baseFov", baseFov);
    v.Field("speedFov", speedFov);
    v.Field("wheelOffset", wheelOffset);
    v.Field("fixedOffset", fixedOffset);
    v.Field("fixedPoint", fixedPoint);
    v.Field("blendRate", blendRate);
    v.Field("farDistance", farDistance);
    v.Field("farHeight", farHeight);
    v.Field("bonnetOffset", bonnetOffset);
    v.Field("reverseViewSpeed", reverseViewSpeed);
    v.Field("collisionRadius", collisionRadius);
    v.Field("cycleViews", cycleViews);
}

// Only the three driving views are in the cycle; from the wheel close-up or the fixed view it goes
// back to ThirdPerson.
void VehicleCamera::NextMode() {
    switch (mode) {
    case Mode::ThirdPerson: mode = Mode::FarChase; break;
    case Mode::FarChase: mode = Mode::Bonnet; break;
    default: mode = Mode::ThirdPerson; break;
    }
}

void VehicleCamera::OnEnable() { snap_ = true; }

// A target set explicitly wins; the player's car is used only when there is none and followPlayer
// is on.
VehicleController* VehicleCamera::target() const {
    if (VehicleController* t = target_.Get()) return t;
    return followPlayer ? VehicleManager::Get().playerVehicle() : nullptr;
}

void VehicleCamera::SetTarget(VehicleController* car) {
    target_ = Ref<VehicleController>(car);
    snap_ = true;
}

bool VehicleCamera::CarPose(Vec3& pos, Quat& rot) const {
    VehicleController* car = target();
    if (!car) return false;
    // Physics moves in fixed steps, so the pose is interpolated to the moment being drawn;
    // following the raw body pose would make the car jitter against the camera.
    const float alpha = World::Current().interpolationAlpha();
    if (Rigidbody* rb = car->rigidbody())
        rb->InterpolatedPose(alpha, pos, rot);
    else {
        pos = car->transform().position();
        rot = car->transform().rotation();
    }
    return true;
}

void VehicleCamera::Desired(const Vec3& carPos, const Quat& carRot, float dt, Vec3& eye, Vec3& look) {
    VehicleController* car = target();
    const Vec3 fwd = carRot * kForward;
    // Reversing fast turns the driving views round; a little slower turns them back.
    const float backKmh = -car->forwardSpeed() * 3.6f;
    // Two thresholds keep the view from flipping back and forth near one speed: with
    // reverseViewSpeed at 10, it turns round above 10 km/h in reverse and back only below 5.
    if (!reverse_ && backKmh > reverseViewSpeed)
        reverse_ = true;
    else if (reverse_ && backKmh < 0.5f * reverseViewSpeed)
        reverse_ = false;
    switch (mode) {
    case Mode::ThirdPerson:
        Chase(*car, carPos, fwd, dt, distance, height, eye, look);
        break;
    case Mode::FarChase:
        Chase(*car, carPos, fwd, dt, farDistance, farHeight, eye, look);
        break;
    case Mode::Bonnet: {
        // Reversing, the driver looks over the boot.
        Vec3 at = bonnetOffset;
        Vec3 ahead = kForward;
        if (reverse_) {
            // Forward is -Z, so a positive z lies behind the car's origin: an offset of -0.4
            // becomes 1.0.
            at.z = std::abs(at.z) + 0.6f;
            ahead = -kForward;
        }
        eye = carPos + carRot * at;
        look = eye + carRot * (ahead * 20.f - kUp * 1.2f);
        if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(baseFov + 5.f);
        break;
    }
    case Mode::WheelCloseUp: {
        Vec3 wheel(-0.8f, 0.f, -1.3f);
        if (car->wheelCount() > 0)
            if (Transform* p = car->wheels[0].pivot.Get()) wheel = car->transform().InverseTransformPoint(p->position());
        look = carPos + carRot * wheel;
        // The wheel was converted to car space above and is placed here with the interpolated
        // pose, so the shot stays locked to the drawn car.
        eye = carPos + carRot * (wheel + wheelOffset);
        break;
    }
    case Mode::Fixed: {
        look = carPos + kUp * lookHeight;
        // A fixedPoint holds the camera at that place in the world while it turns to watch the
        // car; otherwise the offset moves and turns with the car.
        eye = fixedPoint ? fixedPoint->position() : carPos + carRot * fixedOffset;
        break;
    }
    }
}

void VehicleCamera::Chase(VehicleController& car, const Vec3& carPos, const Vec3& fwd, float dt, float dist, float high,
                          Vec3& eye, Vec3& look) {
    // Swing behind the direction of travel when moving, else behind the nose
    // (or, reversing fast, in front of it, looking the way the car goes).
    const Vec3 facing = reverse_ ? -fwd : fwd;
    Vec3 dir = facing;
    if (Rigidbody* rb = car.rigidbody()) {
        const Vec3 v = rb->velocity();
        // Travel direction counts only above 4 m/s and when it agrees with the facing side; at
        // lower speeds it would swing about. The camera then aims halfway between the two, so a
        // slide shows some of the car's flank.
        if (glm::length(Vec2(v.x, v.z)) > 4.f && glm::dot(v, facing) > 0.f)
            dir = glm::normalize(glm::mix(facing, glm::normalize(v), 0.5f));
    }
    // The angle of the direction pointing backwards from dir: a car heading along -Z gives 0, and
    // back below becomes +Z.
    const float want = std::atan2(-dir.x, -dir.z);
    yaw_ = snap_ ? want : yaw_ + WrapAngle(want - yaw_) * Approach(followRate, dt);
    const float speed01 = glm::clamp(car.speed() / std::max(car.maxSpeed(), 1.f), 0.f, 1.2f);
    const Vec3 back(std::sin(yaw_), 0.f, std::cos(yaw_));
    look = carPos + kUp * lookHeight;
    // The look height is taken off again because eye starts from look, which leaves the camera at
    // carPos plus high.
    eye = look + back * (dist + speedPullBack * speed01) + kUp * (high - lookHeight);
    if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(baseFov + speedFov * speed01);

    // Nothing solid between the car and the camera: a wall or another car in
    // the way pulls the camera in at once; it eases back out once clear.
    const Vec3 to = eye - look;
    const float reach = glm::length(to);
    if (reach < 0.1f) return;
    clear_ = Sweep(look, eye);
    // A negative pull_ also takes the measured distance directly. Moving out is limited to 8 m per
    // second, so passing a row of posts does not make the camera bounce.
    if (snap_ || pull_ < 0.f || clear_ < pull_)
        pull_ = clear_;
    else
        pull_ = std::min(clear_, pull_ + 8.f * dt);
    if (pull_ < reach) {
        eye = look + to * (pull_ / reach);
        // Pulled in close, the camera would sit in the car's own roof:
        // it rises to look down over it instead.
        const float close = std::min(3.f, 0.5f * reach);
        // With a reach of 6, close is 3; pulled in to 1, the camera rises by (3 - 1) * 0.9 = 1.8.
        if (pull_ < close) eye += kUp * ((close - pull_) * 0.9f);
    }
}

// Returns how far from look towards eye the camera may sit. Five parallel rays stand in for a
// swept sphere, and the car's own body is left out so that it never blocks its own view.
float VehicleCamera::Sweep(const Vec3& look, const Vec3& eye) const {
    const Vec3 to = eye - look;
    const float reach = glm::length(to);
    PhysicsWorld* pw = PhysicsWorld::TryGet();
    if (!pw || reach < 0.1f) return reach;
    const Vec3 dir = to / reach;
    // The sphere's centre line and four lines on its rim, across and up.
    const Vec3 side = glm::length(glm::cross(dir, kUp)) > 1e-3f ? glm::normalize(glm::cross(dir, kUp)) : kRight;
    const Vec3 up = glm::cross(side, dir);
    const Vec3 rims[5] = {Vec3(0.f), side, -side, up, -up};
    const VehicleController* car = target();
    const Rigidbody* self = car ? car->rigidbody() : nullptr;
    float best = reach;
    for (const Vec3& rim : rims) {
        RaycastHit hit;
        const Vec3 from = look + rim * collisionRadius;
        // The ray runs one radius beyond the eye and the radius is then taken off the hit, so a
        // wall just behind the camera counts too: reach 6, radius 0.3 and a hit at 6.2 give 5.9.
        if (pw->Raycast(from, dir, reach + collisionRadius, Layers::kDefaultRaycastLayers, hit, QueryTriggers::Ignore, self))
            best = std::min(best, hit.distance - collisionRadius);
    }
    return std::max(best, 0.6f);
}

void VehicleCamera::LateUpdate() {
    if (cycleViews)
        if (const DrivingControls* controls = World::Current().FindService<DrivingControls>();
            controls && controls->Current().cameraNext)
            NextMode();
    Vec3 pos, eye, look;
    Quat rot;
    // With no car the camera stays where it is, and a pending snap_ waits for the next car.
    if (!CarPose(pos, rot)) return;
    // Catches a change of the player's car, which does not pass through SetTarget.
    if (target() != lastTarget_.Get()) {
        lastTarget_ = Ref<VehicleController>(target());
        snap_ = true;
    }
    // Unscaled, so views still glide while the game is paused (garage, dialogs).
    const float dt = Time::unscaledDeltaTime();
    Desired(pos, rot, dt, eye, look);
    if (mode != lastMode_) {
        // The glide starts from the last view drawn, so changing mode in the middle of a glide
        // does not jump.
        fromEye_ = eye_;
        fromLook_ = look_;
        blend_ = 0.f;
        lastMode_ = mode;
    }
    // Comes after the mode check so that a snap overrides a glide started in the same frame.
    if (snap_) blend_ = 1.f;
    // Each view follows the drawn car exactly; only a change of view glides.
    blend_ = std::min(1.f, blend_ + dt * blendRate * 0.4f);
    const float s = blend_ * blend_ * (3.f - 2.f * blend_);
    eye_ = glm::mix(fromEye_, eye, s);
    look_ = glm::mix(fromLook_, look, s);
    snap_ = false;
    transform().SetPosition(eye_);
    // Eye and look point can coincide during a glide; no direction exists then, so the old
    // rotation is kept.
    if (glm::length(look_ - eye_) > 1e-3f) transform().SetRotation(LookRotation(look_ - eye_, kUp));
}

}  // namespace platform
