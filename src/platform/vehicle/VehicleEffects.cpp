/*
 * Turns what the physics step measured at the rear wheels into smoke, skid marks and exhaust
 * flames. Build makes the emitters and strips up front, then LateUpdate reduces each rear wheel's
 * sideways slip to an amount from 0 to 1. That amount sets the smoke rate and decides between Lay,
 * which extends the wheel's mark, and EndMark, which lets go of it. Fade runs after either one and
 * ages the strips that are no longer growing. A wheel's head index ties these together: it names
 * the strip being laid, or is -1 when there is none.
 */
#include "platform/vehicle/VehicleEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDynamics.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleEffects);

namespace {
constexpr float kMarkLift = 0.025f;  // above the road, so the marks do not flicker into it
constexpr float kMaxMarkGap = 3.f;   // m between two points of one strip, at most

// Built asleep, so its own seed is set before it wakes.
ParticleSystem* MakeSmoke(Transform& parent, const std::string& name, uint32_t seed) {
    GameObject* go = GameObject::CreateDormant(name, &parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->seed = seed;
    ps->looping = true;
    ps->playOnAwake = false;
    // The emitter plays from the start but gives off nothing; LateUpdate turns the smoke on and
    // off through this rate alone.
    ps->rateOverTime = 0.f;
    ps->startLifetime = MinMax(1.4f, 2.4f);
    ps->startSpeed = MinMax(0.4f, 1.4f);
    ps->startSize = MinMax(0.7f, 1.1f);
    ps->endSizeFactor = 4.f;
    ps->startColor = Color(0.9f, 0.9f, 0.92f, 0.8f);
    ps->endColor = Color(0.92f, 0.92f, 0.93f, 0.f);
    ps->gravityModifier = -0.03f;
    ps->drag = 1.2f;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeAngle = 70.f;
    ps->maxParticles = 260;
    // World space leaves each puff where it was born while the emitter moves on with the wheel.
    // The flame uses local space instead, so it stays with the pipe.
    ps->simulationSpace = ParticleSystem::Space::World;
    ps->material.name = "TyreSmoke";
    go->Awaken();
    ps->Play();
    return ps;
}

ParticleSystem* MakeFlame(Transform& parent, const Vec3& at, const std::string& name, uint32_t seed) {
    GameObject* go = GameObject::CreateDormant(name, &parent);
    // The emitter shoots along its +Y: turned to point out of the back (+Z).
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(QuatFromEuler({90.f, 0.f, 0.f}));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->seed = seed;
    ps->looping = true;
    ps->playOnAwake = false;
    ps->rateOverTime = 0.f;
    ps->startLifetime = MinMax(0.08f, 0.2f);
    ps->startSpeed = MinMax(6.f, 10.f);
    ps->startSize = MinMax(0.3f, 0.45f);
    ps->endSizeFactor = 0.3f;
    ps->startColor = Color(0.3f, 0.45f, 1.f, 0.9f);
    ps->endColor = Color(1.f, 0.35f, 0.02f, 0.f);
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeAngle = 6.f;
    ps->maxParticles = 120;
    ps->simulationSpace = ParticleSystem::Space::Local;
    ps->material.name = "NitroFlame";
    ps->material.emissive = true;
    ps->material.additive = true;
    go->Awaken();
    ps->Play();
    return ps;
}
}  // namespace

void VehicleEffects::Reflect(FieldVisitor& v) {
    v.Field("slideThreshold", slideThreshold);
    v.Field("smokeRate", smokeRate);
    v.Field("markSpacing", markSpacing);
    v.Field("markWidth", markWidth);
    v.Field("markAlpha", markAlpha);
    v.Field("markHold", markHold);
    v.Field("markFade", markFade);
    v.Field("exhaust", exhaust);
}

void VehicleEffects::OnCreate() { Build(); }

// Without a car nothing is made and wheelCount_ stays 0, so the loops and accessors that depend on
// it find nothing.
void VehicleEffects::Build() {
    car_ = gameObject().GetComponentInParent<VehicleController>();
    if (!car_) return;
    Transform& root = car_->transform();
    float rearZ = 1.3f, wheelY = 0.f;
    // i counts all the car's wheels and wheelCount_ only the rear ones taken so far.
    // SkidWheel::wheel keeps i, because LateUpdate needs it to ask the car and the dynamics about
    // the wheel.
    for (int i = 0; i < car_->wheelCount() && wheelCount_ < kMaxSkidWheels; ++i) {
        const VehicleWheel& vw = car_->wheels[static_cast<size_t>(i)];
        if (vw.front) continue;
        if (Transform* p = vw.pivot.Get()) {
            const Vec3 local = root.InverseTransformPoint(p->position());
            // The car's back is +Z, so the largest z is the rearmost axle; the starting 1.3 acts
            // as a minimum.
            rearZ = std::max(rearZ, local.z);
            wheelY = local.y;
        }
        SkidWheel& w = wheels_[static_cast<size_t>(wheelCount_)];
        w.wheel = i;
        w.smoke = MakeSmoke(transform(), "Smoke" + std::to_string(wheelCount_), 0x5eed0u + static_cast<uint32_t>(i));
        for (int k = 0; k < kStripsPerWheel; ++k) {
            GameObject* go = GameObject::Create("Skid" + std::to_string(wheelCount_) + "_" + std::to_string(k), &transform());
            auto* line = go->AddComponent<LineRenderer>();
            line->alignment = LineRenderer::Alignment::Flat;
            line->useWorldSpace = true;
            line->width = markWidth;
            line->material.name = "SkidMark";
            line->color = Color(0.04f, 0.04f, 0.045f, markAlpha);
            // Room for a full strip now, so laying marks never allocates.
            line->SetPositionCount(kPointsPerStrip);
            line->SetPositionCount(0);
            line->SetEnabled(false);
            w.strips[static_cast<size_t>(k)].line = line;
        }
        ++wheelCount_;
    }
    // Two pipes under the rear bumper unless the car says where.
    const Vec3 pipe = exhaust != Vec3(0.f) ? exhaust : Vec3(0.42f, wheelY - 0.02f, rearZ + 0.85f);
    flames_[0] = MakeFlame(transform(), pipe, "FlameL", 0xf1a3e1u);
    flames_[1] = MakeFlame(transform(), Vec3(-pipe.x, pipe.y, pipe.z), "FlameR", 0xf1a3e2u);
}

// The index counts rear wheels in the order Build found them, not the car's own wheel numbers.
const ParticleSystem* VehicleEffects::smoke(int wheel) const {
    return wheel >= 0 && wheel < wheelCount_ ? wheels_[static_cast<size_t>(wheel)].smoke : nullptr;
}

const LineRenderer* VehicleEffects::strip(int wheel, int k) const {
    if (wheel < 0 || wheel >= wheelCount_ || k < 0 || k >= kStripsPerWheel) return nullptr;
    return wheels_[static_cast<size_t>(wheel)].strips[static_cast<size_t>(k)].line;
}

int VehicleEffects::liveStrips() const {
    int n = 0;
    for (int i = 0; i < wheelCount_; ++i)
        for (const Strip& s : wheels_[static_cast<size_t>(i)].strips) n += s.live ? 1 : 0;
    return n;
}

// Letting go of the marks makes the next slide after enabling open a new strip instead of joining
// the old one.
void VehicleEffects::OnDisable() {
    for (int i = 0; i < wheelCount_; ++i) EndMark(wheels_[static_cast<size_t>(i)]);
    slide_ = 0.f;
}

// An open strip has at least two points: those left behind, and the newest, which follows the
// wheel. w.last is where the latest point was added. With a spacing of 0.35, a wheel 0.2 m past
// w.last only drags the newest point; at 0.4 m that point is pinned there and another is added on
// top of it to be dragged next.
void VehicleEffects::Lay(SkidWheel& w, const Vec3& at) {
    Vec3 from = at;
    // A wheel that jumped (the car was moved, or the mark was left off for
    // a frame far away) starts a new strip instead of drawing a streak.
    if (w.head >= 0 && glm::distance(at, w.last) > kMaxMarkGap) EndMark(w);
    if (w.head >= 0) {
        LineRenderer* line = w.strips[static_cast<size_t>(w.head)].line;
        const size_t n = line->positionCount();
        // The newest point rides with the wheel; a new one is left behind
        // every markSpacing.
        line->SetPosition(n - 1, at);
        if (glm::distance(at, w.last) < markSpacing) return;
        if (n < static_cast<size_t>(kPointsPerStrip)) {
            line->SetPositionCount(n + 1);
            line->SetPosition(n, at);
            w.last = at;
            ++marksLaid_;
            return;
        }
        // Full: the next strip carries on from here.
        from = w.last;
        // from has to be set before the new strip overwrites w.last. Starting at the last point
        // left behind keeps the mark free of gaps.
        EndMark(w);
    }
    // The slot is taken whether or not its old mark has faded, so the alpha, age and points are
    // all reset below.
    w.head = w.next;
    w.next = (w.next + 1) % kStripsPerWheel;
    Strip& s = w.strips[static_cast<size_t>(w.head)];
    s.live = true;
    s.age = 0.f;
    s.line->color.w = markAlpha;
    s.line->SetPositionCount(2);
    s.line->SetPosition(0, from);
    s.line->SetPosition(1, at);
    s.line->SetEnabled(true);
    w.last = at;
    ++marksLaid_;
}

// The strip stays live and visible; with head cleared, Fade no longer skips it and its age starts
// to run.
void VehicleEffects::EndMark(SkidWheel& w) { w.head = -1; }

void VehicleEffects::Fade(SkidWheel& w, float dt) {
    for (int k = 0; k < kStripsPerWheel; ++k) {
        Strip& s = w.strips[static_cast<size_t>(k)];
        if (!s.live || k == w.head) continue;
        s.age += dt;
        // With a hold of 10 and a fade of 6, an age of 13 gives t = 0.5 and half of markAlpha.
        // Before the hold ends the value is negative and clamps to 0. A fade of zero or less skips
        // the division and hides the mark at once after the hold.
        const float t = markFade > 0.f ? std::clamp((s.age - markHold) / markFade, 0.f, 1.f) : (s.age > markHold ? 1.f : 0.f);
        s.line->color.w = markAlpha * (1.f - t);
        if (t >= 1.f) {
            s.live = false;
            s.line->SetEnabled(false);
        }
    }
}

void VehicleEffects::LateUpdate() {
    if (!car_) return;
    const float dt = Time::deltaTime();
    VehicleDynamics* dyn = car_->dynamics();
    const bool moving = car_->speed() > 8.f;
    slide_ = 0.f;
    for (int i = 0; i < wheelCount_; ++i) {
        SkidWheel& w = wheels_[static_cast<size_t>(i)];
        float amount = 0.f;
        Vec3 at(0.f);
        // When any of these checks fails, or the wheel is off the ground, amount stays 0: the mark
        // ends and smoke stops, but older strips still fade.
        if (dyn && moving && w.wheel < dyn->wheelCount() && !car_->wheelDetached(w.wheel)) {
            const VehicleDynamics::WheelState& s = dyn->wheelState(w.wheel);
            if (s.contact) {
                // With the default threshold of 0.18, a slip of 0.38 either way gives 0.5, and
                // 0.58 or more gives 1.
                amount = std::clamp((std::abs(s.sideSlip) - slideThreshold) / 0.4f, 0.f, 1.f);
                at = s.contactPoint + kUp * kMarkLift;
            }
        }
        // The hardest-sliding wheel sets the car's value, not the average.
        slide_ = std::max(slide_, amount);
        if (amount > 0.f) {
            Lay(w, at);
            w.smoke->transform().SetPosition(at);
        } else {
            EndMark(w);
        }
        w.smoke->rateOverTime = smokeRate * amount;
        Fade(w, dt);
    }
    flameOn_ = car_->boosting() && car_->engineRunning() && !car_->wrecked();
    for (ParticleSystem* f : flames_)
        if (f) f->rateOverTime = flameOn_ ? 240.f : 0.f;
}

}  // namespace platform
