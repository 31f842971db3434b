/*
 * Simulates particles on the CPU: Update and Simulate both feed time to Advance, which ages and
 * moves the live particles, then emits new ones by rate and by burst. Play resets the clock and
 * fires the bursts due at zero. Stopping, or the end of a cycle that does not loop, only ends
 * emission; Finish follows once the last particle is gone, raises onStopped and applies the stop
 * action. Random draws come from the system's own generator, which OnCreate must seed before
 * anything is emitted.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void MinMax::Reflect(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

void Burst::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}

void ParticleSystem::Reflect(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("endSizeFactor", endSizeFactor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("maxParticles", maxParticles);
    v.Field("simulationSpace", simulationSpace);
    v.Field("stopAction", stopAction);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("shapeAngle", shapeAngle);
    v.Field("shapeRadius", shapeRadius);
    v.Field("material", material);
    // Authored as a whole number; 0 (the default) draws from the game's source.
    int authoredSeed = static_cast<int>(seed);
    // The copy is written back after the visit so that a changed value reaches seed. A negative
    // number becomes a large non-zero seed: -1 gives 4294967295.
    v.Field("seed", authoredSeed);
    seed = static_cast<uint32_t>(authoredSeed);
}

// The low bit is forced on because Rand() would stay at zero forever from a zero state; seed 5
// starts it at 11. Changing seed later has no effect on a running sequence.
void ParticleSystem::OnCreate() {
    // From the game's seeded source, so headless runs repeat.
    rng_ = seed ? (uint64_t(seed) << 1) | 1u : (uint64_t(Random::Value() * 4294967296.0) << 1) | 1u;
    if (!material.texture) material.texture = Textures::SoftCircle();
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Get().particles.Add(this);
    if (playOnAwake) Play();
}

// Drops everything without going through Finish, so onStopped is not raised and no stop action
// runs.
void ParticleSystem::OnDisable() {
    RenderRegistry::Get().particles.Remove(this);
    particles_.clear();
    playing_ = emitting_ = finishing_ = false;
}

void ParticleSystem::Update() { Advance(Time::deltaTime()); }

void ParticleSystem::Reserve() {
    // Room for every particle it may hold, so emitting never allocates.
    if (maxParticles > 0 && particles_.capacity() < static_cast<size_t>(maxParticles))
        particles_.reserve(static_cast<size_t>(maxParticles));
}

// Particles left from an earlier play are kept and go on ageing. FireBursts needs the bursts
// sorted, since it halts at the first one not yet due.
void ParticleSystem::Play() {
    Reserve();
    // In time order; a stable sort takes a buffer from the heap, so only
    // when they are not in order already (they are from the second play on).
    const auto earlier = [](const Burst& a, const Burst& b) { return a.time < b.time; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), earlier)) std::stable_sort(bursts.begin(), bursts.end(), earlier);
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    nextBurst_ = 0;
    playing_ = emitting_ = true;
    finishing_ = false;
    FireBursts();
}

void ParticleSystem::Stop(bool clear) {
    // Only an active system can finish, so stopping one that has already played out does not raise
    // onStopped again. With particles still alive, finishing_ stays set and Advance calls Finish
    // later.
    const bool wasActive = playing_ || finishing_;
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
    finishing_ = wasActive;
    if (finishing_ && particles_.empty()) Finish();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // The quality setting thins bursts out, but a burst never vanishes.
    const float d = RenderQuality::Current().particleDensity;
    // Rounds to nearest with a floor of one: at density 0.25, 10 becomes 3 and 1 stays 1.
    if (d < 1.f && count > 0) count = std::max(1, int(float(count) * d + 0.5f));
    EmitScaled(count);
}

// Takes a count already thinned by density and applies only the cap, which shrinks too: 500 at
// density 0.5 allows 250. What does not fit is dropped, not postponed.
void ParticleSystem::EmitScaled(int count) {
    const float d = std::min(RenderQuality::Current().particleDensity, 1.f);
    const int cap = std::max(1, int(float(maxParticles) * d));
    for (int i = 0; i < count && int(particles_.size()) < cap; ++i) EmitOne();
}

// Cuts the time into steps of at most 1/30 s, so 0.05 s runs as one full step and one of about
// 1/60 s.
void ParticleSystem::Simulate(float seconds) {
    const float step = 1.f / 30.f;
    while (seconds > 0.f) {
        const float dt = std::min(step, seconds);
        Advance(dt);
        seconds -= dt;
    }
}

// An xorshift step with a multiplied output. The top 24 bits divided by 2^24 fit a float exactly,
// so the result is at least 0 and always below 1.
float ParticleSystem::Rand() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return float((rng_ * 0x2545F4914F6CDD1DULL) >> 40) / float(1u << 24);
}

void ParticleSystem::FireBursts() {
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.f) return;
    // Age and move what is alive first, so new particles start at age 0.
    const Vec3 gravity = Vec3(0.f, -9.81f, 0.f) * gravityModifier * dt;
    // Clamped so that strong drag stops a particle instead of reversing it: drag 20 over 0.1 s
    // would otherwise give -1.
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put because that one has not been aged
            // yet. Order in the list is therefore not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        time_ += dt;
        // Fractions carry over between steps: rate 10 over 0.25 s adds 2.5, emits 2 and keeps 0.5.
        // Density is applied here, so the count goes to EmitScaled; Emit would thin it twice.
        emitAccumulator_ += std::max(0.f, rateOverTime) * std::min(RenderQuality::Current().particleDensity, 1.f) * dt;
        const int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        EmitScaled(n);
        // The floor keeps a zero duration from looping below without end.
        const float cycle = std::max(duration, 1e-3f);
        while (emitting_ && time_ >= cycle) {
            // Bursts late in the cycle still fire before it ends.
            const float t = time_;
            // The clock is held at the cycle's end while bursts fire, so those set later than the
            // duration never do. With duration 1 and looping, a time of 2.25 plays two cycle ends
            // and leaves 0.25 for the call after the loop.
            time_ = cycle;
            FireBursts();
            if (looping) {
                time_ = t - cycle;
                nextBurst_ = 0;
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
        FireBursts();
    }
    // Kept last because Finish runs outside handlers and may disable or destroy the object.
    if ((playing_ || finishing_) && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::EmitOne() {
    const Transform& t = transform();
    Vec3 dir(0.f, 1.f, 0.f);
    Vec3 offset(0.f);
    const float twoPi = 6.2831853f;
    // A uniform height and angle spread directions evenly over the sphere; the cube root fills its
    // volume evenly instead of crowding the centre.
    if (shape == Shape::Sphere) {
        const float z = Rand() * 2.f - 1.f, a = Rand() * twoPi, r = std::sqrt(std::max(0.f, 1.f - z * z));
        dir = Vec3(r * std::cos(a), z, r * std::sin(a));
        offset = dir * shapeRadius * std::cbrt(Rand());
    } else if (shape == Shape::Cone) {
        const float maxAngle = glm::radians(std::clamp(shapeAngle, 0.f, 180.f));
        // Drawing the cosine evenly, not the angle, keeps directions from bunching round the axis.
        // The square root below does the same for the base disc.
        const float cosA = 1.f - Rand() * (1.f - std::cos(maxAngle));
        const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA)), a = Rand() * twoPi;
        dir = Vec3(sinA * std::cos(a), cosA, sinA * std::sin(a));
        if (shapeRadius > 0.f) {
            const float rr = shapeRadius * std::sqrt(Rand()), b = Rand() * twoPi;
            offset = Vec3(rr * std::cos(b), 0.f, rr * std::sin(b));
        }
    }
    Particle p;
    const float speed = Pick(startSpeed);
    // World particles take the object's position and rotation at birth and then ignore its
    // movement; its scale is not applied. Local ones stay in the object's own frame.
    if (simulationSpace == Space::World) {
        const Quat q = t.rotation();
        p.position = t.position() + q * offset;
        p.velocity = q * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.age = 0.f;
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    particles_.push_back(p);
}

// The flags drop before onStopped, so a handler sees isPlaying() false and calling Stop there
// cannot finish twice.
void ParticleSystem::Finish() {
    playing_ = false;
    finishing_ = false;
    onStopped();
    switch (stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            gameObject().SetActive(false);
            break;
        case StopAction::Destroy:
            GameObject::Destroy(&gameObject());
            break;
    }
}

TARMAQ_REGISTER_COMPONENT(platform::ParticleSystem);

}  // namespace platform
