/*
 * Drives the game frame by frame and carries objects from creation through enabling and start to
 * destruction. Frame advances the clocks, then runs input, fixed steps, starts, updates, routines
 * and rendering before it carries out queued destroys. Behaviours sit in three schedules by raw
 * pointer and remember their slots, so leaving one only nulls a slot and Compact closes the holes
 * later. Starts and destroys wait as handles, because the object may be gone when its turn comes.
 * State flags are set before the callbacks they guard, so a callback that re-enters finds the new
 * state.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Each value indexes lists_ and listIndex_, and is also a bit position in unused_: list 2 is
// tested with 1 << 2 = 4.
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;
}

World::World() {
    assert(!current_ && "one world at a time");
    current_ = this;
    Time::Reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
    CreateScene("Untitled");
    for (auto& l : lists_) l.items.reserve(1024);
    starts_.reserve(256);
    destroys_.reserve(256);
    componentDestroys_.reserve(64);
    endOfFrame_.reserve(16);
    endOfFrameRunning_.reserve(16);
    routines_.Reserve(1024);
}

// Objects go first, while services and Current() still work for their OnDestroy. UnloadScenes
// leaves an empty active scene behind, so ActiveScene() stays valid while the persistent objects
// die.
World::~World() {
    UnloadScenes();
    std::vector<GameObject*> roots;
    persistent_->GetRootObjects(roots);
    for (GameObject* go : roots) DestroyNow(go);
    routines_.Clear();
    persistent_.reset();
    scenes_.clear();
    DestroyServices();
    current_ = nullptr;
}

// ---- services ----------------------------------------------------------

size_t World::NextServiceId() {
    static size_t next = 0;
    return next++;
}

// Ids are handed out per process, not per world, so the table can have gaps: adopting id 5 into a
// table of 2 grows it to 6 and leaves slots 2 to 4 null.
void World::AdoptService(size_t id, void* ptr, void (*destroy)(void*), System* system) {
    if (id >= services_.size()) services_.resize(id + 1);
    services_[id] = {ptr, destroy, system};
    serviceOrder_.push_back(id);
    if (system) AddSystem(system);
}

void World::DestroyServices() {
    // Newest first: a service may lean on the ones that were there before it.
    while (!serviceOrder_.empty()) {
        const size_t id = serviceOrder_.back();
        serviceOrder_.pop_back();
        // Copied and cleared before the destructor runs, so FindService returns null for a service
        // being destroyed. A service made meanwhile may resize the table, and the loop then
        // destroys it too.
        ServiceSlot slot = services_[id];
        services_[id] = {};
        if (slot.system) RemoveSystem(slot.system);
        slot.destroy(slot.ptr);
    }
}

World& World::Current() {
    assert(current_ && "no world");
    return *current_;
}

Scene& World::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    return *active_;
}

void World::UnloadScenes(const std::string& next) {
    for (auto& s : scenes_) {
        std::vector<GameObject*> roots;
        // The roots are copied out because DestroyNow removes objects from the scene's own list.
        s->GetRootObjects(roots);
        for (GameObject* go : roots) DestroyNow(go);
    }
    scenes_.clear();
    active_ = nullptr;
    CreateScene(next);
}

void World::GetScenes(std::vector<Scene*>& out) const {
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
}

void World::AddSystem(System* s) {
    if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
    // upper_bound places a newcomer after its equals: adding order 0 to -10, 0, 5 inserts at index
    // 2.
    const auto at = std::upper_bound(systems_.begin(), systems_.end(), s->order(),
                                     [](int order, const System* other) { return order < other->order(); });
    systems_.insert(at, s);
}

void World::RemoveSystem(System* s) { std::erase(systems_, s); }

void World::AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

// ---- lifecycle ---------------------------------------------------------

void World::CreateComponent(Component* c) {
    c->created_ = true;
    c->OnCreate();
    auto* b = dynamic_cast<Behaviour*>(c);
    // OnCreate may have disabled, deactivated or destroyed the component, so its state is read
    // only afterwards.
    if (b && b->enabled() && c->gameObject().activeInHierarchy() && !c->destroyed_) Enable(b);
}

void World::Enable(Behaviour* b) {
    if (b->live_ || b->destroyed_) return;
    b->live_ = true;
    Schedule(b);
    // Toggling a behaviour before its start must not queue it twice, and one that has started is
    // not queued again.
    if (!b->started_ && !b->startQueued_) QueueStart(b);
    b->OnEnable();
}

void World::Disable(Behaviour* b, bool stopRoutines) {
    if (!b->live_) return;
    b->live_ = false;
    Unschedule(b);
    if (stopRoutines) b->StopAllRoutines();
    b->OnDisable();
}

void World::Schedule(Behaviour* b) {
    for (int l = 0; l < 3; ++l) {
        // Skips lists whose hook is known to be empty and lists it is already in. With unused_ = 5
        // (bits 0 and 2) only the update list is joined.
        if ((b->unused_ >> l) & 1 || b->listIndex_[l] >= 0) continue;
        b->listIndex_[l] = static_cast<int32_t>(lists_[l].items.size());
        lists_[l].items.push_back(b);
    }
}

void World::Unschedule(Behaviour* b) {
    for (int l = 0; l < 3; ++l) {
        if (b->listIndex_[l] < 0) continue;
        // Erasing here would shift the slots under a running RunList and make the other
        // behaviours' listIndex_ wrong.
        lists_[l].items[static_cast<size_t>(b->listIndex_[l])] = nullptr;
        b->listIndex_[l] = -1;
        lists_[l].dirty = true;
    }
}

void World::QueueStart(Behaviour* b) {
    b->startQueued_ = true;
    starts_.push_back(b->GetHandle());
}

// Keeps the order and rewrites each listIndex_: in [A, null, B], B moves from slot 2 to 1. Must
// not run while the list is being walked.
void World::Compact(int list) {
    List& l = lists_[list];
    size_t out = 0;
    for (size_t i = 0; i < l.items.size(); ++i) {
        Behaviour* b = l.items[i];
        if (!b) continue;
        b->listIndex_[list] = static_cast<int32_t>(out);
        l.items[out++] = b;
    }
    l.items.resize(out);
    l.dirty = false;
}

template <class Fn>
void World::RunList(int list, Fn call) {
    List& l = lists_[list];
    if (l.dirty && l.depth == 0) Compact(list);
    ++l.depth;
    const uint8_t bit = static_cast<uint8_t>(1u << list);
    // Behaviours added during the pass wait for the next one. Slots are read by index because
    // push_back may move the storage.
    const size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l.items[i];
        if (!b || !b->started_) continue;
        // The call may destroy b. Unscheduling nulls its slot, so the check below compares the
        // slot before it reads b.
        call(b);
        // The base class's empty hook marks itself unused: stop scheduling it.
        if (l.items[i] == b && (b->unused_ & bit)) {
            l.items[i] = nullptr;
            b->listIndex_[list] = -1;
            l.dirty = true;
        }
    }
    --l.depth;
}

void World::RunStarts() {
    // Only the entries present now are handled and erased; a behaviour queued by an OnStart waits
    // for the next frame.
    const size_t n = starts_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* b = static_cast<Behaviour*>(Object::Resolve(starts_[i]));
        if (!b) continue;
        // Cleared even if the behaviour is disabled now, so that a later Enable can queue it
        // again.
        b->startQueued_ = false;
        if (b->live_ && !b->started_) {
            b->started_ = true;
            b->OnStart();
        }
    }
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<long>(n));
}

// ---- destruction -------------------------------------------------------

void World::QueueDestroy(GameObject* go) { destroys_.push_back(go->GetHandle()); }
void World::QueueDestroy(Component* c) { componentDestroys_.push_back(c->GetHandle()); }

void World::FlushDestroys() {
    // The size is read again on each turn, so components queued by an OnDestroy go in this same
    // loop. Those queued while game objects are destroyed below wait for the next flush.
    for (size_t i = 0; i < componentDestroys_.size(); ++i)
        if (auto* c = static_cast<Component*>(Object::Resolve(componentDestroys_[i]))) DestroyComponentNow(c);
    componentDestroys_.clear();
    for (size_t i = 0; i < destroys_.size(); ++i)  // OnDestroy may queue more
        if (auto* go = static_cast<GameObject*>(Object::Resolve(destroys_[i]))) DestroyNow(go);
    destroys_.clear();
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) Disable(b, true);
    if (c->created_) c->OnDestroy();
    GameObject& go = c->gameObject();
    auto& list = go.components_;
    // Searched for only now, since the callbacks may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject* go) {
    // Collect the subtree, parents first.
    std::vector<Handle> order;
    // For a root with children A and B, the stack gives root, B, A. The freeing loop walks this
    // backwards, so children go before their parents.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->pendingDestroy_ = true;
        order.push_back(g->GetHandle());
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
    for (const Handle& h : order) {
        auto* g = static_cast<GameObject*>(Object::Resolve(h));
        if (!g) continue;
        for (System* s : systems_) s->OnObjectDestroyed(*g);
        // All of an object's behaviours are disabled before any of its components gets OnDestroy
        // here. Indexing copes with callbacks that add components.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) Disable(b, true);
        }
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->created_) c->OnDestroy();
        }
    }
    // The callbacks above may have destroyed part of the tree already.
    auto* root = static_cast<GameObject*>(Object::Resolve(order.front()));
    if (!root) return;
    // The parent may outlive this subtree, so it must forget the root before the root is freed.
    if (Transform* p = root->transform().parent()) std::erase(p->children_, &root->transform());
    root->transform().parent_ = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* g = static_cast<GameObject*>(Object::Resolve(*it));
        if (!g) continue;
        g->transform().children_.clear();
        if (Scene* s = g->scene()) s->Release(g);  // frees it
    }
}

// ---- frame loop --------------------------------------------------------

void World::Frame(float realDelta) {
    inFrame_ = true;
    // The clamp applies to unscaled time too: at the default maximum of 1/3 s, a 2 s hitch
    // advances both clocks by at most 1/3 s.
    const float real = std::clamp(realDelta, 0.f, Time::maximumDeltaTime_);
    Time::unscaledDeltaTime_ = real;
    Time::deltaTime_ = real * Time::timeScale_;
    Time::unscaledTime_ += real;
    Time::time_ += Time::deltaTime_;
    ++Time::frameCount_;

    for (System* s : systems_) s->OnInput();

    const float fixed = Time::fixedDeltaTime_;
    accumulator_ += Time::deltaTime_;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. It can leave the
    // accumulator just below zero, which is reset after the loop.
    while (accumulator_ + 1e-9 >= fixed && steps < maxFixedStepsPerFrame) {
        Time::inFixedStep_ = true;
        Time::fixedTime_ += fixed;
        RunList(kFixedList, [](Behaviour* b) { b->FixedUpdate(); });
        for (System* s : systems_) s->OnFixedStep(fixed);
        for (System* s : systems_) s->OnAfterFixedStep();
        Time::inFixedStep_ = false;
        accumulator_ -= fixed;
        ++steps;
    }
    // Reached when the step cap was hit. With 1/3 s at 0.02 s per step, 8 steps leave about 0.173;
    // fmod keeps 0.0133, so alpha is about 0.67.
    if (accumulator_ >= fixed) accumulator_ = std::fmod(accumulator_, static_cast<double>(fixed));
    if (accumulator_ < 0) accumulator_ = 0;
    alpha_ = static_cast<float>(accumulator_ / fixed);

    // Starts come after the fixed steps, so a new behaviour gets OnStart before its first Update,
    // and FixedUpdate from the next frame at the earliest.
    RunStarts();
    RunList(kUpdateList, [](Behaviour* b) { b->Update(); });
    routines_.Run();
    for (System* s : systems_) s->OnAfterUpdate();
    RunList(kLateList, [](Behaviour* b) { b->LateUpdate(); });
    for (System* s : systems_) s->OnRender(alpha_);

    // Runs after rendering, so objects queued for destruction this frame still take part in its
    // updates and OnRender.
    FlushDestroys();
    if (!endOfFrame_.empty()) {
        // The swap lets a callback queue another without disturbing this walk; the new one runs at
        // the end of the next frame.
        endOfFrameRunning_.swap(endOfFrame_);
        for (auto& fn : endOfFrameRunning_) fn();
        endOfFrameRunning_.clear();
    }
    for (System* s : systems_) s->OnEndOfFrame();
    for (int l = 0; l < 3; ++l)
        if (lists_[l].dirty) Compact(l);
    inFrame_ = false;
}

void World::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

}  // namespace platform
