/*
 * Keeps the one-on rule by calling back into each toggle's own Set, over a list of references that
 * is cleared of dead ones when a toggle joins or leaves.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/ui/Toggle.h"

namespace platform {

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    // Joining twice leaves one entry, so toggleCount stays right.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
    // A toggle that joins while on wins over the one that was on.
    if (t->isOn()) NotifyToggleOn(t, true);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Nothing is turned on in place of a toggle that leaves, so the group can end up with none on.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // Handlers may change the group while they are told; go by index.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* other = toggles_[i].Get();
        if (other && other != t && other->isOn()) other->Set(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Without this the last one would refuse: with only A on, its Set(false) finds no toggle on
    // and puts A back.
    allowSwitchOff_ = true;
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (Toggle* t = toggles_[i].Get()) t->Set(false, notify);
    allowSwitchOff_ = allow;
}

void ToggleGroup::Reflect(FieldVisitor& v) { v.Field("allowSwitchOff", allowSwitchOff_); }

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::ToggleGroup);
