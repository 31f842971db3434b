/*
 * Ties a behaviour to the current world, which schedules its frame calls and owns the scheduler
 * for its routines and delayed calls. enabled_ holds what was asked for, while live_ tells whether
 * the behaviour has really been enabled.
 */
#include "platform/core/Component.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace platform {

Transform& Component::transform() const { return gameObject_->transform(); }

Behaviour::~Behaviour() {
    // A behaviour can outlive the current world, and then there is nothing left to unregister
    // from.
    if (World* w = World::TryCurrent()) {
        w->Unschedule(this);
        if (routineCount_ > 0) w->routines().StopAll(this);
    }
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the behaviour is created and its object is awake and active, only the flag changes.
    // Awaken and UpdateActiveInHierarchy read it later and enable the behaviour then.
    if (!created() || !gameObject().awake() || !gameObject().activeInHierarchy()) return;
    World& w = World::Current();
    if (on)
        w.Enable(this);
    else
        w.Disable(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && live_; }

RoutineId Behaviour::StartRoutine(Routine routine) {
    return World::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (id) World::Current().routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    if (routineCount_ > 0) World::Current().routines().StopAll(this);
}

namespace {
Routine InvokeAfter(std::function<void()> fn, float seconds, bool unscaled) {
    if (unscaled)
        co_await WaitUnscaled(seconds);
    else
        co_await Wait(seconds);
    fn();
}
}  // namespace

RoutineId Behaviour::Invoke(std::function<void()> fn, float seconds) {
    // The last argument marks the task as an invoke, so CancelInvoke can stop it and leave tasks
    // from StartRoutine running.
    return World::Current().routines().Start(this, InvokeAfter(std::move(fn), seconds, false), true);
}

RoutineId Behaviour::InvokeUnscaled(std::function<void()> fn, float seconds) {
    return World::Current().routines().Start(this, InvokeAfter(std::move(fn), seconds, true), true);
}

void Behaviour::CancelInvoke() {
    if (routineCount_ > 0) World::Current().routines().StopAll(this, true);
}

}  // namespace platform
