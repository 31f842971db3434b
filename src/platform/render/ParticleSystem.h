#pragma once
// CPU particles: emitted over time and in bursts, moved in Update (also
// headless), drawn as camera-facing quads when a renderer exists.
#include <cstdint>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/render/Material.h"

namespace platform {

// A value picked at random between two bounds for each particle.
struct MinMax {
    float min = 1.f;
    float max = 1.f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    void Reflect(FieldVisitor& v);
};

struct Burst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
    void Reflect(FieldVisitor& v);
};

class ParticleSystem : public Behaviour {
    TARMAQ_COMPONENT(ParticleSystem)
public:
    enum class StopAction { None, Disable, Destroy };
    enum class Space { Local, World };
    enum class Shape { Point, Sphere, Cone };

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    // Main.
    float duration = 1.f;
    bool looping = true;
    bool playOnAwake = true;
    MinMax startLifetime{1.f};
    MinMax startSpeed{3.f};
    MinMax startSize{0.3f};
    Color startColor{1.f, 1.f, 1.f, 1.f};
    // Colour at the end of a particle's life (lerped, alpha included).
    Color endColor{1.f, 1.f, 1.f, 0.f};
    // Size at the end of life, as a factor of the start size.
    float endSizeFactor = 1.f;
    float gravityModifier = 0.f;
    // Velocity lost per second (0 keeps it).
    float drag = 0.f;
    int maxParticles = 500;
    Space simulationSpace = Space::World;
    StopAction stopAction = StopAction::None;
    // Emission.
    float rateOverTime = 10.f;
    std::vector<Burst> bursts;
    // Shape: particles start at the object and fly along its up (+Y) axis
    // within a cone, or outward from a sphere.
    Shape shape = Shape::Cone;
    float shapeAngle = 25.f;
    float shapeRadius = 0.f;
    Material material{.name = "Particle", .transparent = true};
    // The system's own random sequence: 0 draws its start from the game's
    // random source when it is created; anything else fixes it (effects that
    // code builds, or that are made ahead of time, set it in code or in their
    // template, so they leave the game's sequence alone).
    uint32_t seed = 0;

    void Play();
    // Makes room for maxParticles now (Play does it too), so that a system
    // kept for later plays its first time without allocating.
    void Reserve();
    // Stops emitting; the live particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now (even when stopped), fewer at a low quality setting.
    void Emit(int count);
    // Runs the simulation forward (as if `seconds` of Update had passed).
    void Simulate(float seconds);

    // From Play() until stopped, or, when not looping, until the duration is
    // over and the last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting or with particles alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    bool isPaused() const { return false; }
    size_t particleCount() const { return particles_.size(); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Raised once when the system has played out (stop action follows).
    Signal<> onStopped;

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    int32_t registryIndex = -1;

private:
    void EmitScaled(int count);
    void Advance(float dt);
    void EmitOne();
    void Finish();
    void FireBursts();
    float Rand();
    float Pick(const MinMax& m) { return m.min + (m.max - m.min) * Rand(); }

    std::vector<Particle> particles_;
    float time_ = 0.f;
    float emitAccumulator_ = 0.f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool finishing_ = false;  // stopped, waiting for the last particles
    uint64_t rng_ = 0;
};

}  // namespace platform
