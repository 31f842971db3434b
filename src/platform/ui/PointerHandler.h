#pragma once
// What a component implements to hear pointers (mouse or fingers) that the
// UISystem routes to it. An event goes to the nearest handler of its kind at
// or above the graphic under the pointer, so a label inside a button still
// presses the button. Positions are screen pixels, origin bottom-left, y up.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

struct PointerEvent {
    int64_t pointerId = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};  // since the last event of this pointer
    Vec2 pressPosition{0.f};
    Vec2 scrollDelta{0.f};  // wheel notches, y > 0 away from the user
};

class PointerHandler {
public:
    enum Kind : uint32_t {
        kPress = 1,       // down, up and click
        kHover = 2,       // enter and exit
        kDrag = 4,        // begin, drag, end
        kScroll = 8,      // wheel
    };

    virtual ~PointerHandler();

    // Which kinds of event this handler takes (a Kind mask).
    virtual uint32_t HandledEvents() const = 0;
    // False while it should ignore pointers (a non-interactable button). The
    // pointer is still stopped by the graphic it hit.
    virtual bool AcceptsPointer() const { return true; }
    // Starts dragging on the press itself, without the drag threshold.
    virtual bool DragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    // To the handler that got the down, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEvent&) {}
    // After the up, when it is over the same handler and no drag started.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}

protected:
    PointerHandler();
};

}  // namespace platform
