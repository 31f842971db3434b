#pragma once
// Lines up the active children one after another, top to bottom or left to
// right, with spacing and padding; optionally stretches them across and
// grows this rect to hold them all (the content of a scroll list).
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class LayoutAxis : uint8_t { Vertical, Horizontal };

class ListLayout : public Behaviour {
    TARMAQ_COMPONENT(ListLayout)
public:
    ListLayout();
    ~ListLayout() override;

    LayoutAxis axis() const { return axis_; }
    void SetAxis(LayoutAxis a) { axis_ = a; }
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    // left, right, top, bottom
    const Vec4& padding() const { return padding_; }
    void SetPadding(const Vec4& p) { padding_ = p; }
    // Children fill the width (vertical) or height (horizontal) inside the padding.
    bool stretchChildren() const { return stretchChildren_; }
    void SetStretchChildren(bool on) { stretchChildren_ = on; }
    // This rect's size along the axis becomes what the children need.
    bool fitContent() const { return fitContent_; }
    void SetFitContent(bool on) { fitContent_ = on; }

    // Places the children now (the UI pass does it every frame).
    void Apply();

    void Reflect(FieldVisitor& v) override;

private:
    LayoutAxis axis_ = LayoutAxis::Vertical;
    float spacing_ = 0.f;
    Vec4 padding_{0.f};
    bool stretchChildren_ = false;
    bool fitContent_ = true;
};

}  // namespace platform
