/*
 * Shows and hides a panel at once, with the hooks and callbacks run around the change. Alpha lives
 * in the canvas group, not here, so canvasGroup() finds or adds that first.
 */
#include "platform/panels/Panel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

CanvasGroup& Panel::canvasGroup() const {
    if (CanvasGroup* g = group_.Get()) return *g;
    CanvasGroup* g = gameObject().GetComponent<CanvasGroup>();
    if (!g) g = gameObject().AddComponent<CanvasGroup>();
    // Kept so that later calls skip the lookup; if the Ref comes back empty, the search runs
    // again.
    group_ = g;
    return *g;
}

float Panel::alpha() const { return canvasGroup().alpha(); }
void Panel::SetAlpha(float a) { canvasGroup().SetAlpha(a); }
bool Panel::blocksRaycasts() const { return canvasGroup().blocksRaycasts(); }
void Panel::SetBlocksRaycasts(bool on) { canvasGroup().SetBlocksRaycasts(on); }

bool Panel::IsShowing() const { return alpha() > 0.f && gameObject().activeSelf(); }

void Panel::Show(Callback onStart, Callback onFinish) {
    // Both must hold: an active panel at alpha 0.5 still gets the full sequence.
    if (alpha() == 1.f && gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    PanelWillShow();
    if (onStart) onStart();
    SetAlpha(1.f);
    PanelDidShow();
    if (onFinish) onFinish();
}

void Panel::Hide(Callback onStart, Callback onFinish) {
    if (alpha() == 0.f && !gameObject().activeSelf()) return;
    PanelWillHide();
    if (onStart) onStart();
    SetAlpha(0.f);
    gameObject().SetActive(false);
    PanelDidHide();
    if (onFinish) onFinish();
}

void Panel::OnCreate() { canvasGroup(); }

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Panel);
