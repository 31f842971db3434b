#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {

// ---- handle ------------------------------------------------------------

#define TWEEN_SLOT_OR_RETURN(ret)                                    \
    Tweens::Slot* s = Tweens::Get().Resolve(index_, gen_);           \
    if (!s) return ret

// Returns the handle even when the tween is gone, so a chain of setters can go on. The delay is
// measured from creation, as elapsed includes it.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->delay = std::max(0.f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TWEEN_SLOT_OR_RETURN(*this);
    // Zero plays would have no meaning, so it becomes one; a negative count never passes the loops
    // > 0 test in OnAfterUpdate and runs on.
    s->loops = loops == 0 ? 1 : loops;
    s->loopType = type;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const Object* target) {
    TWEEN_SLOT_OR_RETURN(*this);
    // Kept apart from the handle so that no target is not mistaken for a target that is gone.
    s->hasTarget = target != nullptr;
    s->target = target ? target->GetHandle() : Handle{};
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->onStart = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    TWEEN_SLOT_OR_RETURN(*this);
    s->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TWEEN_SLOT_OR_RETURN();
    Tweens& t = Tweens::Get();
    if (complete) {
        // Jump to the end value (the far end for a yoyo on its way back).
        if (s->set) s->set(s->to);
    }
    t.Finish(index_, complete);
}
void TweenHandle::Restart() {
    TWEEN_SLOT_OR_RETURN();
    s->elapsed = 0.f;
}
void TweenHandle::Pause() {
    TWEEN_SLOT_OR_RETURN();
    s->paused = true;
}
void TweenHandle::Play() {
    TWEEN_SLOT_OR_RETURN();
    s->paused = false;
}
bool TweenHandle::IsActive() const { return Tweens::Get().Resolve(index_, gen_) != nullptr; }
bool TweenHandle::IsPlaying() const {
    const Tweens::Slot* s = Tweens::Get().Resolve(index_, gen_);
    return s && !s->paused;
}
float TweenHandle::Elapsed() const {
    const Tweens::Slot* s = Tweens::Get().Resolve(index_, gen_);
    return s ? s->elapsed : 0.f;
}

#undef TWEEN_SLOT_OR_RETURN

// ---- scheduler ---------------------------------------------------------

Tweens& Tweens::Get() { return World::Current().Service<Tweens>(); }

Tweens::Tweens() {
    slots_.reserve(512);
    free_.reserve(512);
}

// The pointer holds only until slots_ grows, so don't keep it across a call that may make a tween.
Tweens::Slot* Tweens::Resolve(uint32_t index, uint32_t gen) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.active && s.gen == gen ? &s : nullptr;
}

void Tweens::Setter::operator()(const Vec4& v) const {
    if (f1)
        f1(v.x);
    else if (f2)
        f2(Vec2(v));
    else if (f3)
        f3(Vec3(v));
    else if (f4)
        f4(v);
    else if (counter)
        counter(std::lround(v.x));
}

TweenHandle Tweens::Make(Vec4 from, Vec4 to, int dims, float duration, Setter set) {
    Tweens& t = Get();
    uint32_t index;
    if (!t.free_.empty()) {
        index = t.free_.back();
        t.free_.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots_.size());
        t.slots_.emplace_back();
    }
    Slot& s = t.slots_[index];
    const uint32_t gen = s.gen;
    s = Slot{};
    s.gen = gen;
    s.active = true;
    s.from = from;
    s.to = to;
    s.dims = dims;
    s.duration = std::max(0.f, duration);
    s.set = std::move(set);
    ++t.active_;
    return TweenHandle(index, gen);
}

void Tweens::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.active) return;
    s.active = false;
    ++s.gen;
    s.set = Setter{};
    s.onStart = s.onUpdate = nullptr;
    s.onComplete = nullptr;
    free_.push_back(index);
    --active_;
}

// The slot is freed before the complete step runs, so that step already sees the tween as inactive
// and may make a new one in the same slot.
void Tweens::Finish(uint32_t index, bool runComplete) {
    std::function<void()> done = std::move(slots_[index].onComplete);
    Free(index);
    if (runComplete && done) done();
}

TweenHandle Tweens::To(float from, float to, float duration, std::function<void(float)> set) {
    Setter s;
    s.f1 = std::move(set);
    return Make(Vec4(from, 0, 0, 0), Vec4(to, 0, 0, 0), 1, duration, std::move(s));
}
TweenHandle Tweens::To(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> set) {
    Setter s;
    s.f2 = std::move(set);
    return Make(Vec4(from, 0, 0), Vec4(to, 0, 0), 2, duration, std::move(s));
}
TweenHandle Tweens::To(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> set) {
    Setter s;
    s.f3 = std::move(set);
    return Make(Vec4(from, 0), Vec4(to, 0), 3, duration, std::move(s));
}
TweenHandle Tweens::To(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> set) {
    Setter s;
    s.f4 = std::move(set);
    return Make(from, to, 4, duration, std::move(s));
}
TweenHandle Tweens::Counter(long from, long to, float duration, std::function<void(long)> set) {
    Setter s;
    s.counter = std::move(set);
    return Make(Vec4(static_cast<float>(from), 0, 0, 0), Vec4(static_cast<float>(to), 0, 0, 0), 1, duration,
                std::move(s))
        .SetEase(Ease::Linear);
}
TweenHandle Tweens::Delay(float seconds, std::function<void()> fn) {
    return Make(Vec4(0.f), Vec4(0.f), 0, seconds, Setter{}).SetEase(Ease::Linear).OnComplete(std::move(fn));
}

// The start position is read now, not when a delay ends. The target is the game object, so
// KillTarget needs that object rather than the transform.
TweenHandle Tweens::MoveLocal(Transform& t, Vec3 to, float duration) {
    Ref<Transform> ref(&t);
    return To(t.localPosition(), to, duration, [ref](Vec3 v) { if (ref) ref->SetLocalPosition(v); })
        .SetTarget(&t.gameObject());
}
TweenHandle Tweens::Move(Transform& t, Vec3 to, float duration) {
    Ref<Transform> ref(&t);
    return To(t.position(), to, duration, [ref](Vec3 v) { if (ref) ref->SetPosition(v); })
        .SetTarget(&t.gameObject());
}
TweenHandle Tweens::ScaleTo(Transform& t, Vec3 to, float duration) {
    Ref<Transform> ref(&t);
    return To(t.localScale(), to, duration, [ref](Vec3 v) { if (ref) ref->SetLocalScale(v); })
        .SetTarget(&t.gameObject());
}
// Tweens a fraction from 0 to 1 and slerps with it, so the turn follows the arc between both
// rotations instead of blending components.
TweenHandle Tweens::RotateLocal(Transform& t, Quat to, float duration) {
    Ref<Transform> ref(&t);
    const Quat from = t.localRotation();
    return To(0.f, 1.f, duration, [ref, from, to](float k) { if (ref) ref->SetLocalRotation(glm::slerp(from, to, k)); })
        .SetTarget(&t.gameObject());
}

void Tweens::KillTarget(const Object* target, bool complete) {
    if (!target) return;
    Tweens& t = Get();
    const Handle h = target->GetHandle();
    // The size is read again each round because a complete step may grow the pool.
    for (uint32_t i = 0; i < t.slots_.size(); ++i) {
        Slot& s = t.slots_[i];
        if (s.active && s.hasTarget && s.target == h) TweenHandle(i, s.gen).Kill(complete);
    }
}

// Drops each tween where it stands, without its complete step.
void Tweens::KillAll() {
    Tweens& t = Get();
    for (uint32_t i = 0; i < t.slots_.size(); ++i)
        if (t.slots_[i].active) t.Free(i);
}

size_t Tweens::ActiveCount() { return Get().active_; }

void Tweens::OnAfterUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const size_t n = slots_.size();  // tweens made by callbacks start next frame
    for (uint32_t i = 0; i < n; ++i) {
        if (!slots_[i].active || slots_[i].paused) continue;
        {
            Slot& s = slots_[i];
            if (s.hasTarget && !Object::Resolve(s.target)) {
                Free(i);  // the target is gone: stop without a word
                continue;
            }
            const float dt = s.unscaled ? unscaled : scaled;
            s.elapsed += dt;
            if (s.elapsed < s.delay) continue;
        }
        const uint32_t gen = slots_[i].gen;
        if (!slots_[i].started) {
            slots_[i].started = true;
            if (slots_[i].onStart) {
                std::function<void()> fn = std::move(slots_[i].onStart);
                fn();
                if (!Resolve(i, gen)) continue;
            }
        }
        Slot& s = slots_[i];
        const float runTime = s.elapsed - s.delay;
        bool ended = false;
        float k;
        if (s.duration <= 0.f) {
            k = 1.f;
            ended = true;
        } else {
            const float cycles = runTime / s.duration;
            const int done = static_cast<int>(cycles);
            if (s.loops > 0 && done >= s.loops) {
                ended = true;
                k = (s.loopType == LoopType::Yoyo && s.loops % 2 == 0) ? 0.f : 1.f;
            } else {
                k = cycles - static_cast<float>(done);
                if (s.loopType == LoopType::Yoyo && done % 2 == 1) k = 1.f - k;
            }
        }
        if (s.set && s.dims > 0) {
            const Vec4 v = s.from + (s.to - s.from) * Evaluate(s.ease, k);
            Setter set = std::move(s.set);  // a setter may grow the pool
            set(v);
            if (!Resolve(i, gen)) continue;
            slots_[i].set = std::move(set);
        }
        if (slots_[i].onUpdate) {
            std::function<void()> fn = std::move(slots_[i].onUpdate);
            fn();
            if (!Resolve(i, gen)) continue;
            slots_[i].onUpdate = std::move(fn);
        }
        if (ended) Finish(i, true);
    }
}

}  // namespace platform
