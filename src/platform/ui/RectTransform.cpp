/*
 * Turns anchors, pivot, offsets and sizes into a local rect and a matrix to screen pixels. Resolve
 * climbs the parents to a root, which gets its place from a canvas or the screen, and Place then
 * fits each rect into its parent on the way back down. Rect, corner and hit queries all go through
 * Resolve, so a changed field shows in the next query and a query costs more the deeper the object
 * sits. Separately, parts() caches the object's UI components against a generation counter shared
 * by all RectTransforms.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtx/matrix_transform_2d.hpp>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ListLayout.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"

namespace platform {

// Rects that do not overlap give zero size instead of a negative one: spans 0 to 10 and 20 to 30
// give x = 20, width 0.
UIRect UIRect::Intersect(const UIRect& o) const {
    const Vec2 lo = glm::max(min(), o.min());
    const Vec2 hi = glm::min(max(), o.max());
    const Vec2 s = glm::max(hi - lo, Vec2(0.f));
    return {lo.x, lo.y, s.x, s.y};
}

// Moves the lower-left corner and keeps offsetMax where it was, which is why the pivot shifts by
// the share (1 - pivot). With pivot 0.5, size 100 and position 0, going from -50 to -30 gives size
// 80 and position 10, and the upper offset stays 50.
void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
}

void RectTransform::Stretch(float inset) {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    sizeDelta_ = Vec2(-2.f * inset);
    anchoredPosition_ = Vec2(0.f);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = parentRect();
    float parentSize;
    if (p)
        parentSize = p->rect().size()[axis];
    else
        parentSize = rect().size()[axis] - sizeDelta_[axis];
    // Inverts the size rule in Place. In a parent 400 wide with anchors at 0.25 and 0.75, a size
    // of 300 needs a sizeDelta of 300 - 200 = 100.
    sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
}

void RectTransform::AnchorAt(const Vec2& point, const Vec2& position, const Vec2& size) {
    anchorMin_ = anchorMax_ = pivot_ = point;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::Place(const UIRect& pr, const Mat3& pm, UIRect& r, Mat3& m) const {
    const Vec2 aMin = pr.min() + anchorMin_ * pr.size();
    const Vec2 aMax = pr.min() + anchorMax_ * pr.size();
    const Vec2 size = (aMax - aMin) + sizeDelta_;
    Vec2 pivotAt = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    // Scales the pivot's distance from the origin; the rect's own size is scaled in the matrix
    // below. With origin 100 and scale 0.5, a pivot at 60 moves to 80.
    if (layoutScale_ != 1.f) pivotAt = layoutOrigin_ + (pivotAt - layoutOrigin_) * layoutScale_;
    r = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};

    const Transform& t = gameObject().transform();
    // Translate, rotate, scale, in that order: local zero is the pivot, so turn and scale both act
    // about it. The scale stays out of r and reaches children through the matrix they inherit.
    m = glm::translate(pm, pivotAt);
    const Quat& q = t.localRotation();
    if (q.w != 1.f) {
        const Vec3 x = q * Vec3(1.f, 0.f, 0.f);
        const float angle = std::atan2(x.y, x.x);
        if (angle != 0.f) m = glm::rotate(m, angle);
    }
    const Vec3& s = t.localScale();
    const Vec2 scale = Vec2(s.x, s.y) * layoutScale_;
    if (scale.x != 1.f || scale.y != 1.f) m = glm::scale(m, scale);
}

void RectTransform::Resolve(UIRect& r, Mat3& m) const {
    // The parent is asked before the canvas, so a nested canvas is placed like any other rect and
    // only one without a parent rect takes the screen placement.
    if (const RectTransform* p = parentRect()) {
        UIRect pr;
        Mat3 pm;
        p->Resolve(pr, pm);
        Place(pr, pm, r, m);
        return;
    }
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) {
        c->ScreenPlacement(r, m);
        return;
    }
    // Outside any canvas: laid out against the screen at one pixel a unit.
    const UIRect screen{0.f, 0.f, float(Screen::width()), float(Screen::height())};
    Place(screen, Mat3(1.f), r, m);
}

UIRect RectTransform::rect() const {
    UIRect r;
    Mat3 m;
    Resolve(r, m);
    return r;
}

Mat3 RectTransform::localToScreen() const {
    UIRect r;
    Mat3 m;
    Resolve(r, m);
    return m;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    UIRect r;
    Mat3 m;
    Resolve(r, m);
    out[0] = ApplyPoint(m, r.min());
    out[1] = ApplyPoint(m, {r.x + r.width, r.y});
    out[2] = ApplyPoint(m, r.max());
    out[3] = ApplyPoint(m, {r.x, r.y + r.height});
}

UIRect RectTransform::screenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    Vec2 lo = c[0], hi = c[0];
    // All four corners count, since under rotation any of them can be the extreme one.
    for (int i = 1; i < 4; ++i) lo = glm::min(lo, c[i]), hi = glm::max(hi, c[i]);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(const Vec2& screen, Vec2& local) const {
    const Mat3 m = localToScreen();
    // The determinant is the product of the axis scales, so a scale near zero on either axis
    // leaves nothing to invert; `local` is then left untouched.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    local = ApplyPoint(glm::inverse(m), screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    UIRect r;
    Mat3 m;
    Resolve(r, m);
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    return r.Contains(ApplyPoint(glm::inverse(m), screen));
}

Vec2 RectTransform::screenPosition() const { return ApplyPoint(localToScreen(), Vec2(0.f)); }

void RectTransform::SetScreenPosition(const Vec2& screen) {
    Mat3 pm(1.f);
    if (const RectTransform* p = parentRect()) {
        pm = p->localToScreen();
    } else if (gameObject().GetComponent<Canvas>()) {
        return;  // a root canvas covers the screen and does not move
    }
    if (std::abs(glm::determinant(pm)) < 1e-12f) return;
    const Vec2 delta = screen - screenPosition();
    // The delta is a difference of points, so only the parent's turn and scale apply, not its
    // translation. Under a parent at 2 pixels a unit, 10 pixels become 5 units.
    anchoredPosition_ += ApplyVector(glm::inverse(pm), delta);
}

// Looks at the direct parent only: a plain object in between ends the chain, and the rect below it
// resolves as a root.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = gameObject().transform().parent();
    return p ? Of(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        const RectTransform* rt = Of(t->gameObject());
        if (!rt) return nullptr;
        // A disabled canvas is passed over and the search goes on upward.
        if (Canvas* c = rt->parts().canvas; c && c->enabled()) return c;
    }
    return nullptr;
}

RectTransform* RectTransform::Of(const GameObject& go) {
    const auto& cs = go.components();
    if (cs.empty()) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(cs.front().get())) return rt;
    return go.GetComponent<RectTransform>();
}

// The cached pointers do not own their components, so InvalidateParts must run whenever a UI
// component is added or destroyed, or they go stale. One call makes every RectTransform rescan on
// its next use. The generation starts at 1 and partsSeen_ at 0, so the first call always scans.
const RectTransform::Parts& RectTransform::parts() const {
    if (partsSeen_ == partsGeneration_) return parts_;
    partsSeen_ = partsGeneration_;
    parts_ = Parts{};
    for (const auto& owned : gameObject().components()) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            // Graphics past the fourth are dropped silently, as are handlers below. Of several
            // canvases, masks or layouts the last one is kept, but of groups and selectables the
            // first.
            if (parts_.graphicCount < Parts::kMaxGraphics) parts_.graphics[parts_.graphicCount++] = g;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            parts_.canvas = cv;
        } else if (auto* grp = dynamic_cast<CanvasGroup*>(c)) {
            if (!parts_.group) parts_.group = grp;
        } else if (auto* mk = dynamic_cast<RectMask*>(c)) {
            parts_.mask = mk;
        } else if (auto* ll = dynamic_cast<ListLayout*>(c)) {
            parts_.layout = ll;
        }
        // Tested outside the chain above because one component can be both a selectable and a
        // pointer handler.
        if (auto* s = dynamic_cast<Selectable*>(c); s && !parts_.selectable) parts_.selectable = s;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && parts_.handlerCount < Parts::kMaxHandlers) {
            parts_.handlers[parts_.handlerCount] = h;
            // The count rises only here, after both arrays are written, so the handler and its
            // component share an index.
            parts_.handlerComponents[parts_.handlerCount++] = c;
        }
    }
    return parts_;
}

// The layout scale and origin are not visited, as they are set at run time.
void RectTransform::Reflect(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    // Added before the caller can add anything else, which suits the first try in Of.
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::RectTransform);
