/*
 * Turns the car's motion into the volume and pitch of four sources created at start: engine,
 * squeal and nitro loops and a one-shot crash. Update works out the car's overall level first,
 * then smoothed revs and load, and passes each loop to Keep, which starts or stops it. Crashes
 * come separately through the car's collision signal and use the level from the latest Update.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEffects.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleAudio);

namespace {
constexpr float kSilent = 0.002f;
// Within this many metres of the camera a car is heard at its full level.
constexpr float kNear = 8.f;

// Share of the remaining gap to close in dt. The exponential makes two half-length frames cover
// the same ground as one whole frame, so smoothing does not depend on the frame rate.
float Approach(float rate, float dt) { return 1.f - std::exp(-rate * dt); }
}  // namespace

void VehicleAudio::Reflect(FieldVisitor& v) {
    v.Field("engineVolume", engineVolume);
    v.Field("idlePitch", idlePitch);
    v.Field("redlinePitch", redlinePitch);
    v.Field("gears", gears);
    v.Field("squealVolume", squealVolume);
    v.Field("nitroVolume", nitroVolume);
    v.Field("impactVolume", impactVolume);
    v.Field("impactMinSpeed", impactMinSpeed);
    v.Field("impactFullSpeed", impactFullSpeed);
    v.Field("hearingDistance", hearingDistance);
}

void VehicleAudio::OnCreate() {
    car_ = gameObject().GetComponentInParent<VehicleController>();
    effects_ = gameObject().GetComponent<VehicleEffects>();
    auto source = [this](const char* clip, bool loop) {
        AudioSource* s = gameObject().AddComponent<AudioSource>();
        s->SetChannel(AudioChannel::Sound);
        s->SetClip(AudioClip::Find(clip));
        s->SetLoop(loop);
        s->SetVolume(0.f);
        return s;
    };
    engine_ = source("engine", true);
    squeal_ = source("squeal", true);
    nitro_ = source("nitro", true);
    impact_ = source("crash", false);
}

void VehicleAudio::OnEnable() {
    if (car_) hit_ = car_->collided.Connect([this](const Collision& c) { OnHit(c); });
}

void VehicleAudio::OnDisable() { hit_.Disconnect(); }

// Play is called only on a stopped source, so a loop carries on from frame to frame. Below kSilent
// the source is stopped outright, which is how a caller passing 0 switches it off.
void VehicleAudio::Keep(AudioSource* s, float volume, float pitch) {
    if (!s) return;
    if (volume < kSilent) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    s->SetVolume(std::min(volume, 1.f));
    s->SetPitch(pitch);
    if (!s->isPlaying()) s->Play();
}

void VehicleAudio::OnHit(const Collision& c) {
    const float closing = glm::length(c.relativeVelocity);
    // The 0.2 s gap keeps a scrape with many contacts from restarting the crash over and over.
    if (closing < impactMinSpeed || sinceImpact_ < 0.2f || level_ < kSilent || !impact_) return;
    // With the default speeds, a closing speed of 9.25 m/s gives strength 0.5, and so volume 0.8 *
    // 0.625 = 0.5 at full level. The 0.1 floor avoids dividing by zero when both speeds are equal.
    const float strength = std::clamp((closing - impactMinSpeed) / std::max(impactFullSpeed - impactMinSpeed, 0.1f), 0.f, 1.f);
    sinceImpact_ = 0.f;
    impact_->SetVolume(std::min(1.f, impactVolume * (0.25f + 0.75f * strength) * level_));
    impact_->SetPitch(1.15f - 0.35f * strength);  // a heavy crash is a deeper one
    impact_->Play();
}

void VehicleAudio::Update() {
    if (!car_) return;
    const float dt = Time::deltaTime();
    sinceImpact_ += dt;

    // The car's level: the player's setting, less with distance from the camera.
    float near = 1.f;
    if (const Camera* cam = Camera::main()) {
        const float d = glm::distance(cam->transform().position(), car_->transform().position());
        near = std::clamp(1.f - (d - kNear) / std::max(hearingDistance - kNear, 1.f), 0.f, 1.f);
        // Squared so the sound drops quickly at first: at 39 m with the default range, 0.5 becomes
        // 0.25.
        near *= near;
    }
    level_ = std::max(car_->soundVolumeFactor, 0.f) * near;

    // Revs from the road speed through a made-up gearbox: each gear spans an
    // even share of the top speed, and a change up drops the revs to a third.
    const bool running = car_->engineRunning() && !car_->wrecked();
    const float v = car_->forwardSpeed();
    const float top = std::max(car_->maxSpeed() / 3.6f, 1.f);
    const int n = std::max(gears, 1);
    float want = 0.f;
    if (v < -0.5f) {
        gear_ = 0;
        want = std::clamp(-v / (top / static_cast<float>(n)), 0.f, 1.f);
    } else {
        const float band = top / static_cast<float>(n);
        // For a top speed of 180 km/h (50 m/s) and 5 gears, each band is 10 m/s. At 25 m/s that is
        // gear 3, halfway through, so want is 0.33 + 0.335 = 0.665. The clamp holds the last gear
        // at and above top speed.
        gear_ = std::clamp(static_cast<int>(std::max(v, 0.f) / band) + 1, 1, n);
        const float frac = std::clamp((std::max(v, 0.f) - static_cast<float>(gear_ - 1) * band) / band, 0.f, 1.f);
        want = gear_ == 1 ? frac : 0.33f + 0.67f * frac;
    }
    const VehicleInput& in = car_->input();
    const float throttle = car_->canControl() ? std::clamp(in.throttle, 0.f, 1.f) : 0.f;
    // Revving at a standstill, and the flare of wheels spinning in a slide.
    const float slide = effects_ ? effects_->slide() : 0.f;
    // A floor under the road-speed revs: full throttle at a standstill gives 0.3, or 0.7 in a full
    // slide.
    want = std::max(want, throttle * (0.3f + 0.4f * slide));
    revs_ += (want - revs_) * Approach(6.f, dt);
    load_ += (throttle - load_) * Approach(8.f, dt);

    const float pitch = idlePitch + (redlinePitch - idlePitch) * revs_ + 0.08f * load_;
    // Off the throttle the engine still plays at 55% of its volume; a stopped or wrecked car
    // passes 0, which silences it.
    Keep(engine_, running ? engineVolume * (0.55f + 0.45f * load_) * level_ : 0.f, pitch);
    Keep(squeal_, squealVolume * slide * level_, 0.9f + 0.25f * slide);
    const bool boosting = running && car_->boosting();
    Keep(nitro_, boosting ? nitroVolume * level_ : 0.f, 1.f + 0.25f * std::clamp(v / top, 0.f, 1.f));
}

}  // namespace platform
