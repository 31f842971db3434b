/*
 * Holds what the concrete animations share: the lookup of the canvas group and rect, the clock
 * setting and a ready-made fade.
 */
#include "platform/panels/PanelAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace platform {

void PanelAnimation::Play(Step, Step) {}

void PanelAnimation::OnCreate() {
    CanvasGroup* g = gameObject().GetComponent<CanvasGroup>();
    // Added when absent so that a fade has an alpha to change; the rect is only looked up.
    if (!g) g = gameObject().AddComponent<CanvasGroup>();
    panel_ = g;
    rect_ = gameObject().GetComponent<RectTransform>();
}

void PanelAnimation::Reflect(FieldVisitor& v) { v.Field("unscaledTime", unscaledTime); }

void PanelAnimation::Fade(float to, float duration, Step startAction, Step finishAction) {
    CanvasGroup* g = panel();
    // Without a group no tween starts and neither step is called.
    if (!g) return;
    UITween::Fade(*g, to, duration)
        .SetUnscaled(unscaledTime)
        .OnStart(std::move(startAction))
        .OnComplete(std::move(finishAction));
}

}  // namespace platform
