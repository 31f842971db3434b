#pragma once
// Keeps at most one of its toggles on. Without allowSwitchOff the one that
// is on stays on until another is turned on (clicks and code alike).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Toggle;

class ToggleGroup : public Behaviour {
    TARMAQ_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    // The first toggle that is on (null when none is).
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    size_t toggleCount() const { return toggles_.size(); }

    void Reflect(FieldVisitor& v) override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `t` was turned on: every other toggle goes off (told when `notify`).
    void NotifyToggleOn(Toggle* t, bool notify);
    bool IsOnlyOneOn(const Toggle* t) const;

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform
