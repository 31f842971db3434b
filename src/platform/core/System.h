#pragma once
// An engine service that the world calls at fixed points of the frame
// (physics, tweens, rendering, audio, scene switching). See docs/frame-order.md.
namespace platform {

class GameObject;

class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAfterFixedStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnRender(float /*alpha*/) {}
    virtual void OnEndOfFrame() {}
    // Before the object's components get OnDisable/OnDestroy on destruction.
    virtual void OnObjectDestroyed(GameObject&) {}
};

}  // namespace platform
