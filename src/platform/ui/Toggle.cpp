/*
 * Runs value changes from clicks and code through one path: write the value, let the group react,
 * then show the graphic and raise the signal. group_ is the chosen group and registeredWith_ the
 * one joined while active, so leaving goes to the group that was joined.
 */
#include "platform/ui/Toggle.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* g = registeredWith_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (isOn_) {
            // The value is already written here, so the group sees this toggle as on.
            g->NotifyToggleOn(this, notify);
        } else if (!g->allowSwitchOff() && !g->AnyTogglesOn()) {
            // Undone before the graphic or the signal is touched, so a refused switch-off goes
            // unheard.
            isOn_ = true;  // the group must keep one on
            return;
        }
    }
    ShowGraphic();
    if (notify) onValueChanged(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredWith_.Get()) old->Unregister(this);
    registeredWith_.Reset();
    group_ = g;
    if (g && isActiveAndEnabled()) {
        registeredWith_ = g;
        g->Register(this);
    }
}

Graphic* Toggle::graphic() const { return graphic_.Get(); }

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    // Brings the graphic in line with isOn_, whatever it was set to before enabling.
    ShowGraphic();
    if (ToggleGroup* g = group_.Get()) {
        registeredWith_ = g;
        g->Register(this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredWith_.Get()) g->Unregister(this);
    registeredWith_.Reset();
}

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("isOn", isOn_);
    v.Field("group", group_);
    v.Field("graphic", graphic_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Toggle);
