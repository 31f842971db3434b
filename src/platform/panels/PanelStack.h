#pragma once
// Screens shown one over another, last in first out. Push hides the current
// panel and shows the new one as soon as the old one starts to hide (so an
// animated close and open overlap); PushOnTop shows the new one over the
// current one, which stays shown. Popping hides the top and shows the one
// below again if it is not showing.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Panel;

class PanelStack : public Behaviour {
    TARMAQ_COMPONENT(PanelStack)
public:
    // A panel already in the stack moves to the top.
    virtual void Push(Panel* panel);
    virtual void PushOnTop(Panel* panel);
    // Pops and hides the top panel.
    virtual void Pop();
    // Pops and hides panels from the top down to `panel`, included; nothing
    // happens when the stack does not hold it.
    virtual void Pop(Panel* panel);

    // The top panel (null when the stack is empty).
    Panel* Current() const;
    size_t Count() const;
    bool Contains(const Panel* panel) const;
    // Bottom first.
    Panel* At(size_t index) const;

protected:
    // Puts it on top, makes this its stack and shows it.
    void Add(Panel* panel);
    void ShowCurrentIfHidden();

private:
    void Remove(const Panel* panel);
    void Prune();

    std::vector<Ref<Panel>> panels_;
};

}  // namespace platform
