/*
 * Keeps panels in a vector from bottom to top and shows or hides them as it grows and shrinks.
 * Push and Pop hide the old top and hand that Hide a step that shows the next panel, while
 * PushOnTop adds at once. Entries can turn null, so lookups skip them and Prune or Remove erases
 * them.
 */
#include "platform/panels/PanelStack.h"

#include <algorithm>
#include <memory>

#include "platform/panels/Panel.h"

namespace platform {

namespace {
// Runs once, whether the hide calls its start step now, later, or (for a
// panel that was already hidden, or one whose hide skips the start step)
// not at all.
class CarryOn {
public:
    explicit CarryOn(std::function<void()> fn) : state_(std::make_shared<State>(State{std::move(fn), false})) {}
    std::function<void()> Step() const {
        auto s = state_;
        return [s] { Run(*s); };
    }
    // Call right after Hide returns. If the step has not run and the panel no longer shows, runs
    // it here; a panel still showing is left to run it from its hide.
    void HideFinished(const Panel* hidden) const {
        if (!state_->done && (!hidden || !hidden->IsShowing())) Run(*state_);
    }

private:
    struct State {
        std::function<void()> fn;
        bool done;
    };
    static void Run(State& s) {
        if (s.done) return;
        // Set before the call, so a nested Run returns at once.
        s.done = true;
        if (s.fn) s.fn();
    }
    // Shared with the steps handed out, which can outlive this object.
    std::shared_ptr<State> state_;
};
}  // namespace

void PanelStack::Prune() {
    std::erase_if(panels_, [](const Ref<Panel>& p) { return !p; });
}

void PanelStack::Remove(const Panel* panel) {
    std::erase_if(panels_, [panel](const Ref<Panel>& p) { return !p || p.Get() == panel; });
}

Panel* PanelStack::Current() const {
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
        if (Panel* p = it->Get()) return p;
    return nullptr;
}

size_t PanelStack::Count() const {
    size_t n = 0;
    for (const Ref<Panel>& p : panels_) n += bool(p);
    return n;
}

bool PanelStack::Contains(const Panel* panel) const {
    return panel && std::any_of(panels_.begin(), panels_.end(), [panel](const Ref<Panel>& p) { return p.Get() == panel; });
}

// Counts live panels: with A, null, B, index 1 gives B.
Panel* PanelStack::At(size_t index) const {
    for (const Ref<Panel>& p : panels_)
        if (Panel* live = p.Get()) {
            if (index == 0) return live;
            --index;
        }
    return nullptr;
}

void PanelStack::Add(Panel* panel) {
    // Removing first moves a panel already held instead of listing it twice.
    Remove(panel);
    panels_.emplace_back(panel);
    panel->SetParentStack(this);
    panel->Show();
}

void PanelStack::ShowCurrentIfHidden() {
    if (Panel* top = Current(); top && !top->IsShowing()) top->Show();
}

void PanelStack::Push(Panel* panel) {
    if (!panel) return;
    Panel* current = Current();
    if (current == panel) {
        if (!panel->IsShowing()) panel->Show();
        return;
    }
    if (!current) {
        Add(panel);
        return;
    }
    Ref<PanelStack> self(this);
    Ref<Panel> next(panel);
    CarryOn carry([self, next] {
        if (self && next) self->Add(next.Get());
    });
    current->Hide(carry.Step(), {});
    carry.HideFinished(current);
}

void PanelStack::PushOnTop(Panel* panel) {
    if (panel) Add(panel);
}

void PanelStack::Pop() {
    // After this, a non-empty vector has a live panel at its back.
    Prune();
    if (panels_.empty()) return;
    Panel* top = panels_.back().Get();
    // Popped before the hide, so the step finds the panel below as Current().
    panels_.pop_back();
    Ref<PanelStack> self(this);
    CarryOn carry([self] {
        if (self) self->ShowCurrentIfHidden();
    });
    top->Hide(carry.Step(), {});
    carry.HideFinished(top);
}

void PanelStack::Pop(Panel* panel) {
    if (!Contains(panel)) return;
    // With A, B, C, popping B hides C and B, then shows A if hidden.
    while (!panels_.empty()) {
        Ref<Panel> top = panels_.back();
        panels_.pop_back();
        if (Panel* p = top.Get()) p->Hide();
        if (top.Get() == panel) break;
    }
    ShowCurrentIfHidden();
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::PanelStack);
