#pragma once
// A value between min and max that the player drags. The value is always
// inside the range (rounded with wholeNumbers); a change, from code or by
// dragging, raises onValueChanged with the new value. The fill rect's anchors
// and the handle follow the value.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    TARMAQ_COMPONENT(Slider)
public:
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // A new range keeps the value inside it (and tells when it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // 0 at min, 1 at max.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    uint32_t HandledEvents() const override { return kPress | kHover | kDrag; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void ValueFromPointer(const Vec2& screen);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace platform
