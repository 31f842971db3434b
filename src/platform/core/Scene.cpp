/*
 * Keeps a scene's objects in one flat vector, with each object remembering its own slot so that
 * taking one out needs no search.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace platform {

Scene::~Scene() = default;

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (auto& go : objects_)
        if (!go->transform().parent()) out.push_back(go.get());
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (auto& go : objects_)
        if (!go->transform().parent() && go->name() == name) return go.get();
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    const size_t i = go->sceneIndex_;
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // The last object fills the hole and learns its new slot. When the released object is itself
    // last, its slot is already null and must not be dereferenced.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    out->scene_ = nullptr;
    return out;
}

}  // namespace platform
