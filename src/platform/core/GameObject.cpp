/*
 * Keeps a tree of objects, their components and their owning scenes in step as objects are
 * created, parented, switched on or off and destroyed. Awake objects hand each attached component
 * to the World at once, while dormant ones wait for Awaken, which creates and then enables a whole
 * subtree. Active state is cached per object as its own flag combined with its parent's, and
 * changes are pushed down the tree. Destruction is passed to the World, either queued or
 * immediate.
 */
#include "platform/core/GameObject.h"

#include <cassert>

#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go first, in reverse order, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::CreateDormant(std::string name, Transform* parent) {
    World& w = World::Current();
    Scene* scene = parent ? parent->gameObject().scene() : &w.ActiveScene();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), scene));
    GameObject* raw = go.get();
    // Ownership passes to the scene here; raw was taken first because go is empty after the move.
    scene->Adopt(std::move(go));
    if (parent) raw->transform_.SetParent(parent, false);
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = CreateDormant(std::move(name), parent);
    // No component exists yet, so setting the flag this late misses no OnCreate.
    go->awake_ = true;
    return go;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before the World sees the component, because gameObject() dereferences this pointer.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (awake_) World::Current().CreateComponent(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

// Stops where the combined state stays the same, since nothing below can change either. If a
// parent turns on but a child's own flag is off, the child stays false and its subtree is not
// visited.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (awake_) {
        World& w = World::Current();
        for (size_t i = 0; i < components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(components_[i].get());
            if (!b || !b->created() || !b->enabled()) continue;
            if (now)
                w.Enable(b);
            else
                w.Disable(b, true);
        }
    }
    for (size_t i = 0; i < transform_.childCount(); ++i)
        transform_.GetChild(i)->gameObject().UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.parent();
    // A child follows its parent into the parent's scene; an object that loses its parent stays in
    // the scene it is in.
    if (p && p->gameObject().scene_ != scene_) MoveToScene(p->gameObject().scene_);
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::MoveToScene(Scene* s) {
    if (scene_ != s && scene_) s->Adopt(scene_->Release(this));
    for (Transform* c : transform_.children()) c->gameObject().MoveToScene(s);
}

void GameObject::Awaken() {
    // Every component of the subtree is created before any is enabled, so
    // OnEnable can rely on the others' OnCreate.
    std::vector<GameObject*> order;
    // Children are pushed in reverse so they pop in sibling order: A with children B and C gives
    // A, B, everything under B, then C.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        order.push_back(go);
        const auto& ch = go->transform_.children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    const Transform* p = transform_.parent();
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    // Parents precede their children in order, so each parent's flag is already up to date when a
    // child reads it. The flags are written directly, so no behaviour is enabled before the
    // creation pass below.
    for (GameObject* go : order) {
        const Transform* gp = go->transform_.parent();
        go->activeInHierarchy_ = go->activeSelf_ && (go == this ? parentActive : gp->gameObject().activeInHierarchy_);
    }
    World& w = World::Current();
    for (GameObject* go : order) {
        go->awake_ = true;
        // The size is read again on each pass because OnCreate may add components. Those go
        // through Attach, as awake_ is already set, and created_ guards against a second OnCreate
        // here.
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (!go->components_[i]->created_) {
                go->components_[i]->created_ = true;
                go->components_[i]->OnCreate();
            }
    }
    for (GameObject* go : order) {
        // Checked only now, since an OnCreate or an earlier enable may have switched the object
        // off.
        if (!go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->enabled()) w.Enable(b);
    }
}

// Destroy flags only the object it is given, so a doomed parent is found by walking up.
bool GameObject::pendingDestroyInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().pendingDestroy()) return true;
    return false;
}

void GameObject::Destroy(GameObject* go) {
    if (!go || go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    World::Current().QueueDestroy(go);
}

void GameObject::Destroy(Component* c) {
    if (c) World::Current().QueueDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* go) {
    if (go) World::Current().DestroyNow(go);
}

void GameObject::DestroyImmediate(Component* c) {
    if (c) World::Current().DestroyComponentNow(c);
}

void GameObject::DontDestroyOnLoad() {
    World& w = World::Current();
    // A child forwards to its root, so the whole tree moves together and no child ends up in a
    // different scene from its parent.
    if (transform_.parent()) transform_.root()->gameObject().DontDestroyOnLoad();
    else MoveToScene(&w.PersistentScene());
}

namespace {
// The first match in scene order wins; after that the walk goes on but pred is no longer called.
template <class Pred>
GameObject* FindFirst(Pred pred) {
    GameObject* found = nullptr;
    World::Current().ForEachScene([&](const Scene& s) {
        for (auto& go : s.objects())
            if (!found && go->activeInHierarchy() && !go->pendingDestroy() && pred(*go)) found = go.get();
    });
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([&](const GameObject& g) { return g.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](const GameObject& g) { return g.tag() == tag; });
}

// Appends to out without clearing it, so earlier contents remain.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    World::Current().ForEachScene([&](const Scene& s) {
        for (auto& go : s.objects())
            if (go->activeInHierarchy() && go->tag() == tag) out.push_back(go.get());
    });
}

}  // namespace platform
