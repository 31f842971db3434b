#pragma once
// A scroll list: the content rect moves inside the viewport when dragged or
// scrolled with the wheel, held so that it never leaves a gap at an edge, and
// keeps gliding after a fling. The viewport clips what it shows. The content
// must be a child of the viewport; something under the pointer must be a
// raycast target (a background image or the items) for drags to reach it.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollRect : public Behaviour, public PointerHandler {
    TARMAQ_COMPONENT(ScrollRect)
public:
    // Raised with the normalized position whenever the content moves.
    Signal<Vec2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // The visible window (this object's rect when not set).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the speed left after one second of gliding.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    // Canvas units per wheel notch.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

    // 0 = left / bottom, 1 = right / top of the content in view.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(const Vec2& n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float h);
    const Vec2& velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vec2(0.f); }
    bool dragging() const { return dragging_; }

    uint32_t HandledEvents() const override { return kDrag | kScroll; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

private:
    // Content and viewport boxes in viewport-local units.
    bool Bounds(Vec2& contentMin, Vec2& contentMax, Vec2& viewMin, Vec2& viewMax) const;
    // How far the content must move to close any gap at the edges.
    Vec2 ClampOffset() const;
    void MoveContentTo(const Vec2& anchored);
    bool LocalPointer(const Vec2& screen, Vec2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 40.f;

    Vec2 velocity_{0.f};
    bool dragging_ = false;
    Vec2 dragStartPointer_{0.f};
    Vec2 dragStartContent_{0.f};
    Vec2 prevContent_{0.f};
};

}  // namespace platform
