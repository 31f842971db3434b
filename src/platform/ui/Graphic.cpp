/*
 * Holds what drawn UI components share: a colour multiplied by state tint and group alpha, and a
 * cached link to the RectTransform. Construction and destruction invalidate the part lists in
 * which RectTransform keeps raw Graphic pointers.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

Graphic::Graphic() { RectTransform::InvalidateParts(); }
Graphic::~Graphic() { RectTransform::InvalidateParts(); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * stateTint_;
    c.w *= groupAlpha;
    return c;
}

float Graphic::inheritedAlpha() const { return CanvasGroup::Resolve(gameObject()).alpha; }

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* r = rect_.Get()) return *r;
    RectTransform* r = RectTransform::Of(gameObject());
    // Adds the missing RectTransform, so the returned reference always has an object behind it.
    if (!r) r = gameObject().AddComponent<RectTransform>();
    rect_ = r;
    return *r;
}

void Graphic::OnCreate() { rectTransform(); }

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

}  // namespace platform
