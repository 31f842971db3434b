#pragma once
// A screen on a panel stack: a UI object with a canvas group. Shown means
// the object is active at alpha 1; hidden means alpha 0 and inactive. The
// base shows and hides at once, calling the hooks in order (will, the start
// callback, the change, did, the finish callback); animated panels override
// Show and Hide. A panel is a stack too, for panels of its own.
#include <functional>

#include "platform/panels/PanelStack.h"

namespace platform {

class CanvasGroup;

class Panel : public PanelStack {
    TARMAQ_COMPONENT(Panel)
public:
    using Callback = std::function<void()>;

    // Nothing happens (no hook, no callback) when it is already shown.
    virtual void Show(Callback onStart = {}, Callback onFinish = {});
    // Nothing happens when it is already hidden.
    virtual void Hide(Callback onStart = {}, Callback onFinish = {});

    virtual void PanelWillShow() {}
    virtual void PanelDidShow() {}
    virtual void PanelWillHide() {}
    virtual void PanelDidHide() {}

    // Alpha above 0 and the object active.
    virtual bool IsShowing() const;

    // The canvas group on this object (added when there is none).
    CanvasGroup& canvasGroup() const;
    float alpha() const;
    void SetAlpha(float a);
    bool blocksRaycasts() const;
    void SetBlocksRaycasts(bool on);

    // The stack that holds it (set by the stack when it is added).
    PanelStack* parentStack() const { return parentStack_.Get(); }
    void SetParentStack(PanelStack* s) { parentStack_ = s; }

    void OnCreate() override;

private:
    mutable Ref<CanvasGroup> group_;
    Ref<PanelStack> parentStack_;
};

// The panel base goes by this name too.
using PanelController = Panel;

}  // namespace platform
