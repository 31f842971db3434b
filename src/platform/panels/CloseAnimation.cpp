/*
 * Finds the object's canvas group, adding one if there is none, and its rect when the component is
 * created; the Play here drops both steps without calling them.
 */
#include "platform/panels/CloseAnimation.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void CloseAnimation::Play(Step, Step) {}

void CloseAnimation::OnCreate() {
    CanvasGroup* g = gameObject().GetComponent<CanvasGroup>();
    if (!g) g = gameObject().AddComponent<CanvasGroup>();
    panel_ = g;
    rect_ = gameObject().GetComponent<RectTransform>();
}

void CloseAnimation::Reflect(FieldVisitor& v) { v.Field("unscaledTime", unscaledTime); }

}  // namespace platform
