#pragma once
// A named thing in a scene: a transform, a tag, a layer, an active flag and a
// list of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;
class World;

class GameObject : public Object {
public:
    // Creates a live object in the world's active scene (or under `parent`,
    // in its scene). Components added to it get their lifecycle calls at once.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, but no lifecycle call happens until Awaken() (content loading).
    static GameObject* CreateDormant(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Parents before children on enable and on disable; components in the
    // order they were added.
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component that the content loader made; the lifecycle runs only
    // when the object is awakened.
    Component* AddComponentRaw(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform_.children())
            c->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame; children go with their parent.
    static void Destroy(GameObject* go);
    static void Destroy(Component* c);
    static void DestroyImmediate(GameObject* go);
    static void DestroyImmediate(Component* c);
    bool pendingDestroy() const { return pendingDestroy_; }
    // It or an object above it goes at the end of the frame.
    bool pendingDestroyInHierarchy() const;

    // Keeps this root object (and its children) across scene loads.
    void DontDestroyOnLoad();

    // Lookups over every loaded scene; inactive objects are not found.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    // Runs OnCreate and, where active, OnEnable for every component of this
    // subtree that has not been awakened yet (content loading uses it).
    void Awaken();
    bool awake() const { return awake_; }

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    GameObject(std::string name, Scene* scene);

    Component* Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void UpdateActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awake_ = false;
    bool pendingDestroy_ = false;
    Transform transform_{*this};
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace platform
