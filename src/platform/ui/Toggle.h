#pragma once
// An on/off widget. A click flips it; inside a ToggleGroup turning it on
// turns the one that was on off first (that one hears false, then this one
// hears true), and without allowSwitchOff the one that is on stays on.
// Setting isOn from code takes the same path and notifies the same way.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

class Toggle : public Selectable {
    TARMAQ_COMPONENT(Toggle)
public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    // Shown while on (a check mark); enabled and disabled with the value.
    Graphic* graphic() const;
    void SetGraphic(Graphic* g);

    void OnPointerClick(const PointerEvent&) override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredWith_;
    Ref<Graphic> graphic_;
};

}  // namespace platform
