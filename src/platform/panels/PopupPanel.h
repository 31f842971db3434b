#pragma once
// An animated panel that is its own one-entry stack: ShowPopup puts it on
// its own stack and shows it, HidePopup pops it. It starts invisible and
// lets touches through until shown.
#include "platform/panels/AnimatedPanel.h"

namespace platform {

class PopupPanel : public AnimatedPanel {
    TARMAQ_COMPONENT(PopupPanel)
public:
    virtual void ShowPopup();
    virtual void HidePopup();

    void OnCreate() override;
};

}  // namespace platform
