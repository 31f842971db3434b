#pragma once
// The base of widgets the player presses: buttons, toggles, sliders. It is
// interactable when its own flag and every canvas group above it say so, and
// it tints its target graphic for its state (normal, highlighted under the
// mouse, pressed, disabled).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    // The graphic it tints (the first one on its own object when not set).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    struct Colors {
        Color normal{1.f, 1.f, 1.f, 1.f};
        Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
        void Reflect(FieldVisitor& v);
    };
    const Colors& colors() const { return colors_; }
    void SetColors(const Colors& c) { colors_ = c; }

    bool isPressed() const { return pressCount_ > 0; }
    bool isHighlighted() const { return hoverCount_ > 0; }

    // Puts the state tint on the target graphic; the UI pass calls it with
    // the interactable flag of the groups above.
    void RefreshTint(bool groupsInteractable);

    uint32_t HandledEvents() const override { return kPress | kHover; }
    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

protected:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Colors colors_;
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

}  // namespace platform
