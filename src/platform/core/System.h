#pragma once
// An engine service that the world calls at fixed points of the frame
// (physics, tweens, rendering, audio, scene switching). See docs/frame-order.md.
namespace platform {

class GameObject;

class System {
public:
    // Where the system runs among the others at each point of the frame:
    // lower first, equal orders in the order they were added. Input routing
    // sits below zero, so the rest of the input step sees this frame's events.
    explicit System(int order = 0) : order_(order) {}
    virtual ~System() = default;
    int order() const { return order_; }

    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAfterFixedStep() {}
    virtual void OnAfterUpdate() {}
    virtual void OnRender(float /*alpha*/) {}
    virtual void OnEndOfFrame() {}
    // Before the object's components get OnDisable/OnDestroy on destruction.
    virtual void OnObjectDestroyed(GameObject&) {}

private:
    int order_;
};

}  // namespace platform
