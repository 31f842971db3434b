#pragma once
// A scene owns its game objects. The world keeps one persistent scene that
// is never unloaded, for objects that survive scene loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    size_t objectCount() const { return objects_.size(); }
    // Objects without a parent, in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    GameObject* FindRoot(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class World;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);

    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace platform
