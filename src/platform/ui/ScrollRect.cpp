/*
 * Moves a content rect inside a viewport by changing its anchored position. Dragging, the wheel
 * and gliding each propose a position, which ClampOffset then corrects so that no gap opens at an
 * edge. Measuring is done in viewport-local units through Bounds, and ToContentUnits turns the
 * resulting offsets into anchored-position units. LateUpdate runs the glide, learns the fling
 * velocity while a drag is on, and raises the change signal by comparing the position with the one
 * it last saw.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// A vector in the viewport's local units, in the units of the content's
// anchored position (the same when the content is a plain child).
Vec2 ToContentUnits(const RectTransform& view, const RectTransform& content, const Vec2& v) {
    // Directions carry no translation, so ApplyVector is used throughout. A parent scaled to
    // nothing has no inverse; the zero result then leaves the content where it is.
    const RectTransform* parent = content.parentRect();
    if (parent == &view) {
        const Vec3& s = content.gameObject().transform().localScale();
        if (s.x == 1.f && s.y == 1.f) return v;
    }
    const Vec2 screen = ApplyVector(view.localToScreen(), v);
    const Mat3 pm = parent ? parent->localToScreen() : Mat3(1.f);
    if (std::abs(glm::determinant(pm)) < 1e-12f) return Vec2(0.f);
    return ApplyVector(glm::inverse(pm), screen);
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Of(gameObject());
}

// Takes the content's corners through the screen and back into viewport space, so turned or scaled
// content is measured by the box around it. On false the outputs are not filled in, and callers
// must not read them.
bool ScrollRect::Bounds(Vec2& cmin, Vec2& cmax, Vec2& vmin, Vec2& vmax) const {
    const RectTransform* view = viewport();
    const RectTransform* c = content_.Get();
    if (!view || !c) return false;
    const Mat3 vm = view->localToScreen();
    if (std::abs(glm::determinant(vm)) < 1e-12f) return false;
    const Mat3 inv = glm::inverse(vm);
    Vec2 corners[4];
    c->GetScreenCorners(corners);
    cmin = cmax = ApplyPoint(inv, corners[0]);
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = ApplyPoint(inv, corners[i]);
        cmin = glm::min(cmin, p), cmax = glm::max(cmax, p);
    }
    const UIRect vr = view->rect();
    vmin = vr.min(), vmax = vr.max();
    return true;
}

// Works per enabled axis; a disabled one gets zero. With a view of 0..100 and content at 20..220,
// the low edge shows a gap and the offset is -20.
Vec2 ScrollRect::ClampOffset() const {
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return Vec2(0.f);
    const RectTransform* c = content_.Get();
    Vec2 off(0.f);
    const bool axes[2] = {horizontal_, vertical_};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float lo = cmin[a], hi = cmax[a];
        const float excess = (vmax[a] - vmin[a]) - (hi - lo);
        if (excess > 0.f) {
            // Content smaller than the view rests where its pivot puts it.
            const float centre = 0.5f * (lo + hi) - excess * (c->pivot()[a] - 0.5f);
            lo = centre - 0.5f * (vmax[a] - vmin[a]);
            hi = centre + 0.5f * (vmax[a] - vmin[a]);
        }
        if (lo > vmin[a])
            off[a] = vmin[a] - lo;
        else if (hi < vmax[a])
            off[a] = vmax[a] - hi;
    }
    return off;
}

void ScrollRect::MoveContentTo(const Vec2& anchored) {
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    if (!c || !view) return;
    // A disabled axis keeps its present coordinate, whatever the caller asks for.
    Vec2 p = c->anchoredPosition();
    if (horizontal_) p.x = anchored.x;
    if (vertical_) p.y = anchored.y;
    c->SetAnchoredPosition(p);
    // The position must be set before this call, because ClampOffset measures the content where it
    // now stands.
    const Vec2 off = ClampOffset();
    if (off != Vec2(0.f)) c->SetAnchoredPosition(p + ToContentUnits(*view, *c, off));
}

bool ScrollRect::LocalPointer(const Vec2& screen, Vec2& local) const {
    const RectTransform* view = viewport();
    return view && view->ScreenToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    const RectTransform* c = content_.Get();
    // From where the finger went down, so the list keeps under it.
    if (!c || !LocalPointer(e.pressPosition, dragStartPointer_)) return;
    dragStartContent_ = c->anchoredPosition();
    // Taking hold of the list stops a glide that is still running.
    velocity_ = Vec2(0.f);
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    Vec2 local;
    if (!dragging_ || !c || !view || !LocalPointer(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so movement lost at an edge
    // does not add up. A pointer going from 10 to 35 puts the content 25 units past its start.
    MoveContentTo(dragStartContent_ + ToContentUnits(*view, *c, local - dragStartPointer_));
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    if (!c || !view) return;
    // Turning the wheel away from you shows what is above.
    Vec2 d(e.scrollDelta.x, -e.scrollDelta.y);
    // With one axis enabled, the stronger of the two wheel directions drives it, so a sideways
    // wheel can still scroll a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0.f;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0.f;
    }
    velocity_ = Vec2(0.f);
    MoveContentTo(c->anchoredPosition() + ToContentUnits(*view, *c, d * scrollSensitivity_));
}

// With a view of 0..100 and content at -50..150, the range is 100 and the result 0.5. Content that
// fits has no range to divide by, so it reports 1 when it begins below the view's low edge and 0
// otherwise.
Vec2 ScrollRect::normalizedPosition() const {
    Vec2 cmin, cmax, vmin, vmax;
    if (!Bounds(cmin, cmax, vmin, vmax)) return Vec2(0.f);
    Vec2 n(0.f);
    for (int a = 0; a < 2; ++a) {
        const float range = (cmax[a] - cmin[a]) - (vmax[a] - vmin[a]);
        n[a] = range <= 0.f ? (vmin[a] > cmin[a] ? 1.f : 0.f) : (vmin[a] - cmin[a]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vec2& n) {
    Vec2 cmin, cmax, vmin, vmax;
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    if (!c || !view || !Bounds(cmin, cmax, vmin, vmax)) return;
    Vec2 off(0.f);
    for (int a = 0; a < 2; ++a) {
        const float range = (cmax[a] - cmin[a]) - (vmax[a] - vmin[a]);
        if (range <= 0.f) continue;
        // The content's low edge belongs n * range below the view's. For a range of 100 and n = 1
        // that is -100, so content starting at -50 moves by -50.
        off[a] = (vmin[a] - glm::clamp(n[a], 0.f, 1.f) * range) - cmin[a];
    }
    velocity_ = Vec2(0.f);
    c->SetAnchoredPosition(c->anchoredPosition() + ToContentUnits(*view, *c, off));
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    Vec2 n = normalizedPosition();
    n.y = v;
    const bool h = horizontal_;
    horizontal_ = false;
    SetNormalizedPosition(n);
    horizontal_ = h;
}

void ScrollRect::SetHorizontalNormalizedPosition(float hpos) {
    Vec2 n = normalizedPosition();
    n.x = hpos;
    SetNormalizedPosition(n);
}

void ScrollRect::OnEnable() {
    // Taking the present position as already seen keeps enabling from counting as a move.
    if (const RectTransform* c = content_.Get()) prevContent_ = c->anchoredPosition();
    velocity_ = Vec2(0.f);
    dragging_ = false;
    // The view clips its content.
    if (RectTransform* view = viewport(); view && !view->gameObject().GetComponent<RectMask>())
        view->gameObject().AddComponent<RectMask>();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    RectTransform* view = viewport();
    const float dt = Time::unscaledDeltaTime();
    // A frame without elapsed time is skipped, since the velocity below divides by dt.
    if (!c || !view || dt <= 0.f) return;
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && velocity_ != Vec2(0.f)) {
        // The power makes the decay independent of frame rate: at 0.135, two half-second steps of
        // about 0.367 each leave the same speed as one full second.
        velocity_ *= std::pow(decelerationRate_, dt);
        // The decay alone never reaches zero, so speeds under one unit per second are cut off to
        // end the glide.
        for (int a = 0; a < 2; ++a)
            if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
        if (!horizontal_) velocity_.x = 0.f;
        if (!vertical_) velocity_.y = 0.f;
        c->SetAnchoredPosition(pos + velocity_ * dt);
        const Vec2 off = ClampOffset();
        if (off != Vec2(0.f)) {
            c->SetAnchoredPosition(c->anchoredPosition() + ToContentUnits(*view, *c, off));
            for (int a = 0; a < 2; ++a)
                if (off[a] != 0.f) velocity_[a] = 0.f;  // stopped by the edge
        }
        pos = c->anchoredPosition();
    }
    if (dragging_ && inertia_) {
        // Blends towards the speed of this frame, with weight 0.2 at dt = 0.02 and full weight
        // from 0.1 on. Holding still before letting go therefore drains the velocity, and the list
        // does not fling.
        const Vec2 now = (pos - prevContent_) / dt;
        velocity_ = glm::mix(velocity_, now, std::min(1.f, dt * 10.f));
    }
    if (!inertia_) velocity_ = Vec2(0.f);
    // Catches a move from any source, including code that sets the anchored position directly. The
    // new position is stored before the signal, so a handler that moves the content again is
    // noticed in the next frame.
    if (pos != prevContent_) {
        prevContent_ = pos;
        onValueChanged(normalizedPosition());
    }
}

// Velocity and drag state are left out; OnEnable resets them.
void ScrollRect::Reflect(FieldVisitor& v) {
    v.Field("content", content_);
    v.Field("viewport", viewport_);
    v.Field("horizontal", horizontal_);
    v.Field("vertical", vertical_);
    v.Field("inertia", inertia_);
    v.Field("decelerationRate", decelerationRate_);
    v.Field("scrollSensitivity", scrollSensitivity_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::ScrollRect);
