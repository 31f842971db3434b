#pragma once
// What a car shows of its driving: tyre smoke and skid marks from the rear
// wheels while they slide (handbrake turns, drifts, hard cornering) and a
// flame from the exhaust while the nitro burns. Every car gets one: the
// controller adds it when its template has none.
//
// Everything it draws is made once, when it is created: one smoke emitter
// and a ring of skid-mark strips per rear wheel, and the nitro flames. A
// sliding wheel lays its marks into the strip at the head of its ring; when
// the ring comes round, the oldest strip (long faded) is reused.
#include <array>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class LineRenderer;
class ParticleSystem;
class VehicleController;

class VehicleEffects : public Behaviour {
    TARMAQ_COMPONENT(VehicleEffects)
public:
    static constexpr int kMaxSkidWheels = 4;
    static constexpr int kStripsPerWheel = 12;
    static constexpr int kPointsPerStrip = 40;

    // ---- authored -----------------------------------------------------------
    float slideThreshold = 0.18f;   // sideways slip of a rear wheel that counts as sliding
    float smokeRate = 90.f;         // puffs per second per wheel at full slide
    float markSpacing = 0.35f;      // m between the points of a skid mark
    float markWidth = 0.24f;        // m
    float markAlpha = 0.55f;        // how dark a fresh mark is
    float markHold = 10.f;          // seconds a mark stays before it fades
    float markFade = 6.f;           // seconds it takes to fade out
    // Exhaust in the car's space; x is mirrored for the second pipe. All
    // zero: behind the rear wheels, low down.
    Vec3 exhaust{0.f};

    // ---- state ----------------------------------------------------------------
    // 0..1: how hard the rear wheels slide right now (0 when none touches).
    float slide() const { return slide_; }
    bool flameOn() const { return flameOn_; }
    // Skid-mark strips being drawn or fading, over every rear wheel.
    int liveStrips() const;
    // Points laid over the whole life of this car (for tests and tools).
    long marksLaid() const { return marksLaid_; }
    const ParticleSystem* smoke(int wheel) const;
    // Strip k of a rear wheel's ring (its line is enabled while it shows).
    const LineRenderer* strip(int wheel, int k) const;
    const ParticleSystem* flame(int pipe) const { return flames_[static_cast<size_t>(pipe)]; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Strip {
        LineRenderer* line = nullptr;
        float age = 0.f;   // seconds since it stopped growing
        bool live = false;
    };
    struct SkidWheel {
        int wheel = -1;    // index in the car's wheels
        ParticleSystem* smoke = nullptr;
        std::array<Strip, kStripsPerWheel> strips{};
        int head = -1;     // the strip being laid, -1 when none
        int next = 0;      // the ring's next strip
        Vec3 last{0.f};
    };
    void Build();
    void Lay(SkidWheel& w, const Vec3& at);
    void EndMark(SkidWheel& w);
    void Fade(SkidWheel& w, float dt);

    VehicleController* car_ = nullptr;
    std::array<SkidWheel, kMaxSkidWheels> wheels_{};
    int wheelCount_ = 0;
    std::array<ParticleSystem*, 2> flames_{};
    float slide_ = 0.f;
    bool flameOn_ = false;
    long marksLaid_ = 0;
};

}  // namespace platform
