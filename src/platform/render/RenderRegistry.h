#pragma once
// The enabled render components, kept by the components themselves so they
// work the same with or without a renderer. Internal to the render folder.
#include <algorithm>
#include <functional>
#include <vector>

namespace platform {

class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

template <class T>
class SwapList {
public:
    // Room for this many, so that enabling them (pooled effects that come
    // and go every frame) never grows the list.
    explicit SwapList(size_t room) { items_.reserve(room); }
    void Add(T* item) {
        if (item->registryIndex >= 0) return;
        item->registryIndex = int32_t(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const int32_t i = item->registryIndex;
        if (i < 0) return;
        items_[i] = items_.back();
        items_[i]->registryIndex = i;
        items_.pop_back();
        item->registryIndex = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

struct RenderRegistry {
    // In enable order: "the first enabled camera" is the front.
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    SwapList<MeshRenderer> meshes{4096};
    SwapList<LineRenderer> lines{1024};
    SwapList<ParticleSystem> particles{256};
    // The current world's (one of its services).
    static RenderRegistry& Get();
};

template <class T>
void AddOrdered(std::vector<T*>& v, T* item) {
    if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}
template <class T>
void RemoveOrdered(std::vector<T*>& v, T* item) {
    std::erase(v, item);
}

}  // namespace platform
