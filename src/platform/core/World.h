#pragma once
// The engine instance: scenes, the frame loop, the per-frame schedules and
// the systems. One world is current at a time; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace platform {

class Behaviour;
class GameObject;
class Component;
class System;
struct Handle;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent() { return current_; }
    // Distinct for every world made in this process (systems that live
    // outside a world use it to notice a new one).
    uint64_t serial() const { return serial_; }

    // One full frame with `realDelta` seconds of real time.
    void Frame(float realDelta);
    // `frames` frames of `dt` each (the headless runner and tests).
    void Step(int frames, float dt = 1.f / 60.f);

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // A new scene that becomes the active one (new objects go there).
    Scene& CreateScene(const std::string& name);
    // Destroys every object of every non-persistent scene now and opens an
    // empty scene named `next` as the active one.
    void UnloadScenes(const std::string& next = "Untitled");
    void GetScenes(std::vector<Scene*>& out) const;
    // Every loaded scene, the persistent one last, without building a list.
    template <class Fn>
    void ForEachScene(Fn fn) const {
        for (auto& s : scenes_) fn(*s);
        fn(*persistent_);
    }

    void AddSystem(System* s);
    void RemoveSystem(System* s);

    // Runs at the end of this frame, after deferred destroys (scene switches).
    void AtEndOfFrame(std::function<void()> fn);

    // At most this many fixed steps per frame; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 8;
    // How far render time is between the last two physics steps (0..1).
    float interpolationAlpha() const { return alpha_; }

    RoutineScheduler& routines() { return routines_; }
    bool inFrame() const { return inFrame_; }
    size_t scheduledCount(int list) const { return lists_[list].items.size(); }

private:
    friend class Behaviour;
    friend class GameObject;

    struct List {
        std::vector<Behaviour*> items;
        bool dirty = false;
        int depth = 0;
    };
    void Enable(Behaviour* b);
    void Disable(Behaviour* b, bool stopRoutines);
    void Disable(Behaviour* b) { Disable(b, false); }
    void CreateComponent(Component* c);
    void DestroyComponentNow(Component* c);
    void Schedule(Behaviour* b);
    void Unschedule(Behaviour* b);
    void QueueStart(Behaviour* b);
    template <class Fn>
    void RunList(int list, Fn call);
    void Compact(int list);
    void RunStarts();
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void FlushDestroys();
    void DestroyNow(GameObject* go);

    static inline World* current_ = nullptr;
    static inline uint64_t lastSerial_ = 0;
    uint64_t serial_ = ++lastSerial_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<System*> systems_;
    List lists_[3];
    std::vector<Handle> starts_;
    std::vector<Handle> destroys_;
    std::vector<Handle> componentDestroys_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> endOfFrameRunning_;
    RoutineScheduler routines_;
    double accumulator_ = 0.0;
    float alpha_ = 1.f;
    bool inFrame_ = false;
};

}  // namespace platform
