#pragma once
// Put by the touch layout editor on each control it shows: one finger drags
// the control, two fingers on it pinch it larger or smaller, and a press
// picks it for the editor's SIZE slider.
#include <array>
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/input/TouchLayout.h"
#include "platform/ui/PointerHandler.h"

namespace game {

class TouchLayoutEditor;

class TouchLayoutHandle : public platform::Behaviour, public platform::PointerHandler {
    TARMAQ_COMPONENT(TouchLayoutHandle)
public:
    void Bind(TouchLayoutEditor* editor, platform::TouchControl control) { editor_ = editor, control_ = control; }
    platform::TouchControl control() const { return control_; }

    uint32_t HandledEvents() const override { return kPress | kDrag; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    void OnDrag(const platform::PointerEvent& e) override;
    void OnEndDrag(const platform::PointerEvent& e) override;
    void OnDisable() override;

private:
    struct Finger {
        int64_t id = 0;
        bool down = false;
        platform::Vec2 at{0.f};
    };
    Finger* Find(int64_t id);
    int FingersDown() const;
    void Lift(int64_t id);
    float Spread() const;

    TouchLayoutEditor* editor_ = nullptr;
    platform::TouchControl control_ = platform::TouchControl::Gas;
    std::array<Finger, 2> fingers_{};
    float pinchFrom_ = 0.f;   // spread when the second finger landed
    float scaleFrom_ = 1.f;   // the control's size then
};

}  // namespace game
