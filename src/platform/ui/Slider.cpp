/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle rect.
 * Presses and drags become a fraction along the track, then a value, which is clamped before it is
 * stored. Changes of range, direction or rects redo the anchors, so the picture follows the value.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
int AxisOf(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0;
}
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

// The bounds are sorted first, as the minimum may be set above the maximum. Whole numbers are
// clamped again after rounding: in 0..3.5, 3.5 rounds to 4 and comes back to 3.
float Slider::Clamp(float v) const {
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = glm::clamp(v, lo, hi);
    if (wholeNumbers_) v = glm::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = Clamp(v);
    // An unchanged value raises no signal.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    minValue_ = v;
    Set(value_, true);
    // Needed even when Set changes nothing, because the fraction depends on the range: 5 is
    // halfway in 0..10 but a quarter in 0..20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

// Both ends change before the value is clamped. Going from 0..10 to 20..30 with value 5 gives 20
// in one step, where SetMinValue(20) alone would first clamp to 10..20 and signal 10.
void Slider::SetRange(float lo, float hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    minValue_ = lo;
    maxValue_ = hi;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    SetValue(Lerp(minValue_, maxValue_, n));
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

// Only anchors along the slider's axis change. At a fraction of 0.25 the fill spans 0..0.25 with
// the handle at 0.25; reversed, it spans 0.75..1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction_);
    const float n = normalizedValue();
    const bool rev = Reversed(direction_);
    if (RectTransform* f = fillRect_.Get()) {
        Vec2 lo = f->anchorMin(), hi = f->anchorMax();
        lo[axis] = rev ? 1.f - n : 0.f;
        hi[axis] = rev ? 1.f : n;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect_.Get()) {
        Vec2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[axis] = hi[axis] = rev ? 1.f - n : n;
        h->SetAnchors(lo, hi);
    }
}

void Slider::ValueFromPointer(const Vec2& screen) {
    // The track is the area the handle (or else the fill) moves in.
    const RectTransform* track = nullptr;
    if (const RectTransform* h = handleRect_.Get()) track = h->parentRect();
    if (!track)
        if (const RectTransform* f = fillRect_.Get()) track = f->parentRect();
    if (!track) track = RectTransform::Of(gameObject());
    if (!track) return;
    Vec2 local;
    if (!track->ScreenToLocal(screen, local)) return;
    const UIRect r = track->rect();
    const int axis = AxisOf(direction_);
    const float len = r.size()[axis];
    if (len <= 0.f) return;
    // The rect is relative to the pivot, so its minimum is often negative. For a track of
    // -100..100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Pointers past the
    // ends are clamped.
    float t = (local[axis] - r.min()[axis]) / len;
    if (Reversed(direction_)) t = 1.f - t;
    SetNormalizedValue(glm::clamp(t, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) ValueFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    // Asked on each event, so a slider disabled in mid-drag stops following the pointer.
    if (IsInteractable()) ValueFromPointer(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("value", value_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("direction", direction_);
    v.Field("fillRect", fillRect_);
    v.Field("handleRect", handleRect_);
    // Must come after the fields above, since Clamp uses the range and the whole-number flag. It
    // corrects a loaded value without a signal; one that is not finite falls back to the minimum.
    if (v.reading()) value_ = std::isfinite(value_) ? Clamp(value_) : Clamp(minValue_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Slider);
