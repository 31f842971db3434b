#pragma once
// Components attach behaviour and data to a game object. Behaviours can be
// enabled and get the per-frame calls; the order of every call is written in
// docs/frame-order.md.
#include <cstdint>
#include <functional>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;
class Routine;
using RoutineId = uint32_t;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    template <class T>
    T* GetComponent() const;

    // The type name used in content documents ("BoxCollider").
    virtual const char* TypeName() const { return "Component"; }
    // Names each authored field once; the content loader fills them.
    virtual void Reflect(FieldVisitor&) {}

    // Called once when the component is created (after its authored fields
    // are filled), even when it or its object is inactive.
    virtual void OnCreate() {}
    virtual void OnDestroy() {}

    bool created() const { return created_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool created_ = false;
    bool destroyed_ = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the first Update.
    virtual void OnStart() {}
    // Per-frame hooks: only behaviours that override them are scheduled.
    virtual void FixedUpdate() { unused_ |= kFixed; }
    virtual void Update() { unused_ |= kUpdate; }
    virtual void LateUpdate() { unused_ |= kLate; }

    // Physics callbacks, delivered after the physics step to the enabled
    // behaviours of both objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Routines run on the frame loop and stop when this behaviour is
    // destroyed or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Runs `fn` after `seconds` of scaled time (0: next routine pass).
    RoutineId Invoke(std::function<void()> fn, float seconds);
    RoutineId InvokeUnscaled(std::function<void()> fn, float seconds);
    void CancelInvoke();
    int routineCount() const { return routineCount_; }

    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    enum : uint8_t { kFixed = 1, kUpdate = 2, kLate = 4 };

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    uint8_t unused_ = 0;
    int routineCount_ = 0;
    int32_t listIndex_[3] = {-1, -1, -1};
};

}  // namespace platform
