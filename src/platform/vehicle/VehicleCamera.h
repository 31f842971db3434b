#pragma once
// The camera that follows a car: a chase view behind it (near or far), a
// bonnet view, a close-up of a front wheel, and a fixed view (from a point in
// the scene, or a set angle on the car). It follows the car's drawn pose
// (between physics steps), so the car never jitters on screen, and glides
// from one view to the next. The chase views turn round to look ahead while
// the car reverses fast, and are pulled in front of anything solid between
// the car and the camera.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class VehicleController;

class VehicleCamera : public Behaviour {
    TARMAQ_COMPONENT(VehicleCamera)
public:
    enum class Mode { ThirdPerson = 0, WheelCloseUp = 1, Fixed = 2, FarChase = 3, Bonnet = 4 };

    // ---- authored ---------------------------------------------------------
    Mode mode = Mode::ThirdPerson;
    bool followPlayer = true;     // no target set: follow the player's car
    float distance = 6.2f;        // m behind the car
    float height = 2.1f;          // m above it
    float lookHeight = 0.9f;      // m above the car's origin that the view centres on
    float followRate = 7.f;       // 1/s: how quickly the view swings behind the car
    float speedPullBack = 1.6f;   // extra metres back at top speed
    float baseFov = 60.f;
    float speedFov = 12.f;        // extra degrees at top speed
    Vec3 wheelOffset{-1.5f, 0.35f, -1.3f};  // from the front-left wheel, in the car's space
    Vec3 fixedOffset{3.6f, 1.5f, -4.8f};    // fixed view without a point: in the car's space
    Ref<Transform> fixedPoint;    // fixed view from here, looking at the car
    float blendRate = 5.f;        // how quickly a change of view glides (about 2 / blendRate s)
    float farDistance = 10.5f;    // far chase: m behind and above the car
    float farHeight = 3.6f;
    Vec3 bonnetOffset{0.f, 0.95f, -1.25f};  // bonnet view's eye, in the car's space
    float reverseViewSpeed = 18.f;  // km/h backwards at which the chase views look ahead of the car
    float collisionRadius = 0.3f;   // how thick the camera is against walls and cars
    // The camera key (C, a controller's Y) steps through the driving views:
    // chase, far chase, bonnet.
    bool cycleViews = false;

    VehicleController* target() const;
    void SetTarget(VehicleController* car);
    Mode GetMode() const { return mode; }
    void SetMode(Mode m) { mode = m; }
    // The next driving view (chase, far chase, bonnet, chase, ...); from a
    // garage view (wheel close-up, fixed) back to the chase.
    void NextMode();
    static bool IsChase(Mode m) { return m == Mode::ThirdPerson || m == Mode::FarChase; }
    // The chase views are looking ahead of a car that reverses.
    bool reverseView() const { return reverse_; }
    // The eye distance the last frame's sweep allowed (m from the look point;
    // the full distance when nothing was in the way).
    float clearDistance() const { return clear_; }
    // Jump straight to the current view (after a teleport or a car change).
    void Snap() { snap_ = true; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool CarPose(Vec3& pos, Quat& rot) const;
    // How far from `look` toward `eye` a sphere of collisionRadius gets.
    float Sweep(const Vec3& look, const Vec3& eye) const;
    void Chase(VehicleController& car, const Vec3& carPos, const Vec3& fwd, float dt, float dist, float high, Vec3& eye, Vec3& look);
    void Desired(const Vec3& carPos, const Quat& carRot, float dt, Vec3& eye, Vec3& look);

    Ref<VehicleController> target_;
    Ref<VehicleController> lastTarget_;
    float yaw_ = 0.f;  // radians, the chase view's heading
    Vec3 eye_{0.f};
    Vec3 look_{0.f};
    Vec3 fromEye_{0.f};
    Vec3 fromLook_{0.f};
    float blend_ = 1.f;
    Mode lastMode_ = Mode::ThirdPerson;
    bool snap_ = true;
    bool reverse_ = false;
    float pull_ = -1.f;   // eased eye distance after a pull-in (-1: none yet)
    float clear_ = 0.f;
};

}  // namespace platform
