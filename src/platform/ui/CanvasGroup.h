#pragma once
// Fades and locks a whole subtree of UI at once. Groups combine down the
// hierarchy: alphas multiply, and interactable and blocksRaycasts hold only
// where every group above holds them, up to a group that ignores its parents.
// A group that does not block raycasts lets pointers through to whatever is
// below; one that is not interactable still stops them but its widgets do not
// respond.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {

class GameObject;

class CanvasGroup : public Behaviour {
    TARMAQ_COMPONENT(CanvasGroup)
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups at and above `go` add up to.
    static State Resolve(const GameObject& go);
    // Folds this group into the state inherited from above it.
    void Apply(State& inherited) const;

    void Reflect(FieldVisitor& v) override;

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
