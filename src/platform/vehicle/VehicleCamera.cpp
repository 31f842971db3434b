/*
 * Places a camera each frame from the drawn pose of a target car. LateUpdate asks CarPose for the
 * pose, Desired for the eye and look points of the current mode, then blends towards them from
 * where the last mode change began. The snap_ flag cuts both the chase swing and the blend short,
 * so it must be set before Desired runs and cleared after the blend.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleCamera);

namespace {
// Share of the remaining gap to close this frame, independent of frame rate: rate 7 at 1/60 s
// closes about 11 percent.
float Approach(float rate, float dt) { return 1.f - std::exp(-rate * dt); }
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
}

void VehicleCamera::OnEnable() { snap_ = true; }

// An explicit target wins. The player's car is looked up on each call, so LateUpdate has to
// compare against lastTarget_ to notice a switch.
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
    switch (mode) {
    case Mode::ThirdPerson: {
        // Swing behind the direction of travel when moving, else behind the nose.
        Vec3 dir = fwd;
        // The velocity counts above 4 m/s over the ground and when it points forward. Reversing
        // therefore doesn't flip the view, and the half-and-half mix can't cancel to zero.
        if (Rigidbody* rb = car->rigidbody()) {
            const Vec3 v = rb->velocity();
            if (glm::length(Vec2(v.x, v.z)) > 4.f && glm::dot(v, fwd) > 0.f) dir = glm::normalize(glm::mix(fwd, glm::normalize(v), 0.5f));
        }
        const float want = std::atan2(-dir.x, -dir.z);
        // Wrapping the difference makes the swing take the short way round: from 3.0 to -3.0
        // radians it turns by about 0.28, not by -6.
        yaw_ = snap_ ? want : yaw_ + WrapAngle(want - yaw_) * Approach(followRate, dt);
        // May reach 1.2 when a boost or a slope takes the car past its top speed; the default
        // pull-back then adds 1.92 m.
        const float speed01 = glm::clamp(car->speed() / std::max(car->maxSpeed(), 1.f), 0.f, 1.2f);
        const Vec3 back(std::sin(yaw_), 0.f, std::cos(yaw_));
        look = carPos + kUp * lookHeight;
        eye = look + back * (distance + speedPullBack * speed01) + kUp * (height - lookHeight);
        if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(baseFov + speedFov * speed01);
        // Keep a wall from coming between the camera and the car.
        if (PhysicsWorld* pw = PhysicsWorld::TryGet()) {
            RaycastHit hit;
            const Vec3 to = eye - look;
            const float len = glm::length(to);
            // The car's own body is ignored, or the ray could stop on it. A hit at 5 m puts the
            // eye at 4.7 m, and it is never set closer than 0.8 m.
            if (len > 0.1f && pw->Raycast(look, to / len, len, Layers::kDefaultRaycastLayers, hit, QueryTriggers::Ignore, car->rigidbody()))
                eye = look + to / len * std::max(0.8f, hit.distance - 0.3f);
        }
        break;
    }
    case Mode::WheelCloseUp: {
        // Stands in when there is no first wheel or it has no pivot. Otherwise the wheel is taken
        // into car space and put back with the drawn pose, so it moves with the car on screen.
        Vec3 wheel(-0.8f, 0.f, -1.3f);
        if (car->wheelCount() > 0)
            if (Transform* p = car->wheels[0].pivot.Get()) wheel = car->transform().InverseTransformPoint(p->position());
        look = carPos + carRot * wheel;
        eye = carPos + carRot * (wheel + wheelOffset);
        break;
    }
    case Mode::Fixed: {
        look = carPos + kUp * lookHeight;
        eye = fixedPoint ? fixedPoint->position() : carPos + carRot * fixedOffset;
        break;
    }
    }
}

void VehicleCamera::LateUpdate() {
    Vec3 pos, eye, look;
    Quat rot;
    // Desired uses target() without a null check, so it may run only after this succeeds.
    if (!CarPose(pos, rot)) return;
    if (target() != lastTarget_.Get()) {
        lastTarget_ = Ref<VehicleController>(target());
        snap_ = true;
    }
    // Unscaled, so views still glide while the game is paused (garage, dialogs).
    const float dt = Time::unscaledDeltaTime();
    Desired(pos, rot, dt, eye, look);
    // The glide starts from what is on screen now, so changing mode in the middle of a glide
    // causes no jump.
    if (mode != lastMode_) {
        fromEye_ = eye_;
        fromLook_ = look_;
        blend_ = 0.f;
        lastMode_ = mode;
    }
    if (snap_) blend_ = 1.f;
    // Each view follows the drawn car exactly; only a change of view glides.
    blend_ = std::min(1.f, blend_ + dt * blendRate * 0.4f);
    // Eases in and out: a blend of 0.25 gives 0.16 and 0.5 gives 0.5. At blendRate 5 the blend
    // grows by 2 per second and ends after half a second.
    const float s = blend_ * blend_ * (3.f - 2.f * blend_);
    eye_ = glm::mix(fromEye_, eye, s);
    look_ = glm::mix(fromLook_, look, s);
    snap_ = false;
    transform().SetPosition(eye_);
    if (glm::length(look_ - eye_) > 1e-3f) transform().SetRotation(LookRotation(look_ - eye_, kUp));
}

}  // namespace platform
