/*
 * Keeps the press and hover state of a widget and turns it into a tint. Pointer events only change
 * two counters; nothing is drawn from them until RefreshTint reads the counters and flags and
 * passes one colour to the target graphic.
 */
#include "platform/ui/Selectable.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Selectable::Colors::Reflect(FieldVisitor& v) {
    v.Field("normal", normal);
    v.Field("highlighted", highlighted);
    v.Field("pressed", pressed);
    v.Field("disabled", disabled);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

// An explicitly set graphic wins over the object's own first one; the result is null when there is
// neither.
Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    const RectTransform* rt = RectTransform::Of(gameObject());
    return rt && rt->parts().graphicCount > 0 ? rt->parts().graphics[0] : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

void Selectable::RefreshTint(bool groupsInteractable) {
    Graphic* g = targetGraphic();
    if (!g) return;
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
    if (!interactable_ || !groupsInteractable)
        g->SetStateTint(colors_.disabled);
    else if (pressCount_ > 0)
        g->SetStateTint(colors_.pressed);
    else if (hoverCount_ > 0)
        g->SetStateTint(colors_.highlighted);
    else
        g->SetStateTint(colors_.normal);
}

// Counted, so with two pointers down, lifting one leaves the widget pressed.
void Selectable::OnPointerDown(const PointerEvent&) { ++pressCount_; }
void Selectable::OnPointerUp(const PointerEvent&) {
    // A release can arrive after OnDisable has cleared the count, which must not drop below zero.
    if (pressCount_ > 0) --pressCount_;
}
void Selectable::OnPointerEnter(const PointerEvent&) { ++hoverCount_; }
void Selectable::OnPointerExit(const PointerEvent&) {
    if (hoverCount_ > 0) --hoverCount_;
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    hoverCount_ = 0;
}

void Selectable::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic_);
    v.Field("colors", colors_);
}

}  // namespace platform
