#pragma once
// Tweens: values that move from one end to the other over time, with a
// delay, an easing curve, scaled or unscaled clock and start/update/complete
// steps. Animations of screens and counters are built from these.
//
//   Tweens::To(0.f, 1.f, 0.3f, [g](float a) { g->SetAlpha(a); })
//       .SetDelay(0.1f).SetEase(Ease::OutBack).SetUnscaled().OnComplete([] { ... });
//
// A tween with a target stops quietly (no complete step) once the target is
// destroyed. Tweens live in a preallocated pool; stepping allocates nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/tween/Ease.h"

namespace platform {

class Transform;

enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetUnscaled(bool unscaled = true);
    // `loops` plays in all (-1: forever).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetTarget(const Object* target);
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);

    // Stops it; with `complete` it jumps to the end and runs its complete step.
    void Kill(bool complete = false);
    // Plays it again from the beginning, delay included, without making it
    // anew (so it allocates nothing); its start step does not run again.
    void Restart();
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;  // seconds since it was made, delay included

    explicit operator bool() const { return IsActive(); }

private:
    friend class Tweens;
    TweenHandle(uint32_t i, uint32_t g) : index_(i), gen_(g) {}
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

// The tweens of one world: a service of it (World::Service).
class Tweens : public System {
public:
    Tweens();

    static TweenHandle To(float from, float to, float duration, std::function<void(float)> set);
    static TweenHandle To(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set);
    static TweenHandle To(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set);
    static TweenHandle To(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> set);
    // Counts whole numbers, for money labels.
    static TweenHandle Counter(long from, long to, float duration, std::function<void(long)> set);
    // Calls `fn` after `seconds` (scaled unless SetUnscaled()).
    static TweenHandle Delay(float seconds, std::function<void()> fn);

    // Transform shortcuts; the transform's object is the target.
    static TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle ScaleTo(Transform& t, Vec3 to, float duration);
    static TweenHandle RotateLocal(Transform& t, Quat to, float duration);

    static void KillTarget(const Object* target, bool complete = false);
    static void KillAll();
    static size_t ActiveCount();

    void OnAfterUpdate() override;

private:
    // What a tween writes at each step: the caller's own function, kept as
    // it was given (one of these is set), so a setter whose captures fit in
    // a std::function costs no heap when the tween is made.
    struct Setter {
        std::function<void(float)> f1;
        std::function<void(Vec2)> f2;
        std::function<void(Vec3)> f3;
        std::function<void(Vec4)> f4;
        std::function<void(long)> counter;
        explicit operator bool() const { return f1 || f2 || f3 || f4 || counter; }
        void operator()(const Vec4& v) const;
    };
    struct Slot {
        uint32_t gen = 1;
        bool active = false;
        bool paused = false;
        bool started = false;
        bool unscaled = false;
        bool forward = true;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int dims = 1;
        float duration = 0.f, delay = 0.f, elapsed = 0.f, loopElapsed = 0.f;
        Vec4 from{0.f}, to{0.f};
        Handle target{};
        bool hasTarget = false;
        Setter set;
        std::function<void()> onStart, onUpdate, onComplete;
    };
    friend class TweenHandle;
    static Tweens& Get();
    static TweenHandle Make(Vec4 from, Vec4 to, int dims, float duration, Setter set);
    Slot* Resolve(uint32_t index, uint32_t gen);
    void Free(uint32_t index);
    void Finish(uint32_t index, bool runComplete);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
};

}  // namespace platform
