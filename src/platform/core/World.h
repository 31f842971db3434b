#pragma once
// The engine instance: scenes, the frame loop, the per-frame schedules, the
// systems and the service table. One world is current at a time; tests make
// their own, and a fresh world is a fresh engine.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/System.h"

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

    // The world's engine service of type T (physics, UI, tweens, audio, ...):
    // made on first use, destroyed with the world after every object is gone,
    // the newest first. A service that is a System is called at its points of
    // the frame from the moment it is made.
    template <class T>
    T& Service() {
        const size_t id = ServiceId<T>();
        if (id < services_.size() && services_[id].ptr) return *static_cast<T*>(services_[id].ptr);
        T* made = new T();
        System* system = nullptr;
        if constexpr (std::is_base_of_v<System, T>) system = made;
        AdoptService(id, made, [](void* p) { delete static_cast<T*>(p); }, system);
        return *made;
    }
    // The service if it has been made, else null (never makes one).
    template <class T>
    T* FindService() const {
        const size_t id = ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id].ptr) : nullptr;
    }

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

    struct ServiceSlot {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
        System* system = nullptr;
    };
    // One small number per service type, the same in every library of the process.
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }
    void AdoptService(size_t id, void* ptr, void (*destroy)(void*), System* system);
    void DestroyServices();

    static inline World* current_ = nullptr;
    std::vector<ServiceSlot> services_;
    std::vector<size_t> serviceOrder_;  // ids, oldest first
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
