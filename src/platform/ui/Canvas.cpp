/*
 * Ties a piece of UI to the screen and to UISystem, which it joins when enabled and leaves when
 * disabled. Its place in the hierarchy decides whether it is a root, and ScreenPlacement gives the
 * rectangle and matrix for covering the screen.
 */
#include "platform/ui/Canvas.h"

#include <glm/gtx/matrix_transform_2d.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UISystem.h"

namespace platform {

Canvas::Canvas() { RectTransform::InvalidateParts(); }
Canvas::~Canvas() { RectTransform::InvalidateParts(); }

float Canvas::scaleFactor() const {
    const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>();
    if (!s || !s->enabled()) return 1.f;
    return s->ScaleFor(float(Screen::width()), float(Screen::height()));
}

// Only the direct parent is looked at.
bool Canvas::isRootCanvas() const {
    const Transform* p = gameObject().transform().parent();
    return !p || !RectTransform::Of(p->gameObject());
}

Canvas* Canvas::parentCanvas() const {
    const Transform* p = gameObject().transform().parent();
    if (!p) return nullptr;
    const RectTransform* rt = RectTransform::Of(p->gameObject());
    return rt ? rt->canvas() : nullptr;
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rt = RectTransform::Of(gameObject());
    return *rt;  // OnCreate made sure there is one
}

void Canvas::ScreenPlacement(UIRect& rect, Mat3& matrix) const {
    const float w = float(Screen::width()), h = float(Screen::height());
    float s = scaleFactor();
    // Written as a negation so that NaN is caught too; the divisions below need a positive scale.
    if (!(s > 1e-4f)) s = 1e-4f;
    // The origin is the screen centre: 1920 x 1080 at scale 2 gives 960 x 540 units starting at
    // (-480, -270).
    rect = {-0.5f * w / s, -0.5f * h / s, w / s, h / s};
    matrix = glm::scale(glm::translate(Mat3(1.f), Vec2(0.5f * w, 0.5f * h)), Vec2(s));
}

void Canvas::OnCreate() {
    if (!RectTransform::Of(gameObject())) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // A fresh number each time, so enabling again moves the canvas behind its ties in the order.
    enableSerial_ = ++lastEnableSerial_;
    UISystem::Get().Register(this);
}

void Canvas::OnDisable() { UISystem::Get().Unregister(this); }

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_);
    v.Field("overrideSorting", overrideSorting_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Canvas);
