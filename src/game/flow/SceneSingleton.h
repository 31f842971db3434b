#pragma once
// A component reached through Instance: the one already found, else the
// first live one in the loaded scenes (a duplicate is logged), else a new
// hidden holder object made for it. Instance never returns null.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace game {

template <class T>
class SceneSingleton : public platform::Behaviour {
public:
    static T* Instance() {
        if (_instance) return _instance.Get();
        std::vector<T*> found;
        std::vector<platform::Scene*> scenes;
        platform::World::Current().GetScenes(scenes);
        for (platform::Scene* s : scenes)
            for (const auto& go : s->objects())
                if (!go->pendingDestroy()) go->GetComponents(found);
        if (!found.empty()) {
            if (found.size() > 1)
                platform::Log::Error("There is more than one " + std::string(found.front()->TypeName()) +
                                     " in the scene.");
            _instance = platform::Ref<T>(found.front());
        } else {
            platform::GameObject* holder = platform::GameObject::Create("SceneSingleton");
            holder->SetTag(kHiddenTag);
            T* made = holder->AddComponent<T>();
            holder->SetName(std::string("(hidden) ") + made->TypeName());
            _instance = platform::Ref<T>(made);
        }
        return _instance.Get();
    }

    // The tag of holder objects made by Instance: not shown, never written out.
    static constexpr const char* kHiddenTag = "Hidden";

private:
    static inline platform::Ref<T> _instance;
};

}  // namespace game
