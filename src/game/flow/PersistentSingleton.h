#pragma once
// Base of the managers that live for the whole process. The first one
// created becomes Instance and survives scene loads; a copy placed in a later
// scene removes its whole object as soon as it is created, so the first one
// keeps its references. There is no lazy creation: Instance is null until the
// object exists.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace game {

template <class T>
class PersistentSingleton : public platform::Behaviour {
public:
    static T* Instance() { return instance_.Get(); }

    void OnCreate() override {
        if (instance_) {
            // Deactivated now so nothing of the newcomer runs; the object
            // itself goes at the end of the frame (it may be mid-creation).
            platform::GameObject& go = gameObject();
            go.SetActive(false);
            platform::GameObject::Destroy(&go);
            return;
        }
        instance_ = platform::Ref<T>(static_cast<T*>(this));
        gameObject().DontDestroyOnLoad();
        OnSingletonCreate();
    }

protected:
    // The creation step of the instance that is kept (duplicates never get it).
    virtual void OnSingletonCreate() {}
    bool IsInstance() const { return instance_.Get() == this; }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace game
