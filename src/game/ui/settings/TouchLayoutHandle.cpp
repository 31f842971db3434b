/*
 * Turns touches on one control into calls on the editor. A press selects the control and takes a
 * free finger slot, drags move or size it, and the last lift commits.
 */
#include "game/ui/settings/TouchLayoutHandle.h"

#include "game/ui/settings/TouchLayoutEditor.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TouchLayoutHandle);

using platform::PointerEvent;

TouchLayoutHandle::Finger* TouchLayoutHandle::Find(int64_t id) {
    for (Finger& f : fingers_)
        if (f.down && f.id == id) return &f;
    return nullptr;
}

int TouchLayoutHandle::FingersDown() const {
    int n = 0;
    for (const Finger& f : fingers_) n += f.down;
    return n;
}

float TouchLayoutHandle::Spread() const { return glm::distance(fingers_[0].at, fingers_[1].at); }

void TouchLayoutHandle::OnPointerDown(const PointerEvent& e) {
    if (!editor_) return;
    editor_->Select(control_);
    // With both slots taken, a third finger gets none, and Find then ignores its drags and lift.
    for (Finger& f : fingers_) {
        if (f.down) continue;
        f = Finger{e.pointerId, true, e.position};
        break;
    }
    if (FingersDown() == 2) {
        pinchFrom_ = Spread();
        scaleFrom_ = editor_->layout().Get(editor_->scheme(), control_).scale;
    }
}

void TouchLayoutHandle::OnDrag(const PointerEvent& e) {
    Finger* f = Find(e.pointerId);
    if (!editor_ || !f) return;
    const platform::Vec2 before = f->at;
    f->at = e.position;
    // The division needs a starting spread above 1. From 100 to 150 at size 1, Resize gets 1.5.
    if (FingersDown() == 2 && pinchFrom_ > 1.f) {
        // Two fingers: the size follows their spread, the place their middle.
        editor_->Resize(control_, scaleFrom_ * Spread() / pinchFrom_);
        editor_->MoveByPixels(control_, 0.5f * (e.position - before));
    } else {
        editor_->MoveByPixels(control_, e.position - before);
    }
}

// A finger may report both an up and a drag end; the second finds no slot in use, so it does not
// commit again.
void TouchLayoutHandle::Lift(int64_t id) {
    Finger* f = Find(id);
    if (!f) return;
    f->down = false;
    if (FingersDown() == 0 && editor_) editor_->Commit();
}

void TouchLayoutHandle::OnPointerUp(const PointerEvent& e) { Lift(e.pointerId); }
void TouchLayoutHandle::OnEndDrag(const PointerEvent& e) { Lift(e.pointerId); }

void TouchLayoutHandle::OnDisable() {
    // Read before the slots are cleared, so a drag cut short is still stored.
    const bool held = FingersDown() > 0;
    fingers_ = {};
    if (held && editor_) editor_->Commit();
}

}  // namespace game
