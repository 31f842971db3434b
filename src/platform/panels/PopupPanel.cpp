/*
 * Pushes the panel onto its own stack, then sets full alpha and touches at once, without waiting
 * for an animation.
 */
#include "platform/panels/PopupPanel.h"

namespace platform {

void PopupPanel::OnCreate() {
    AnimatedPanel::OnCreate();
    SetAlpha(0.f);
    SetBlocksRaycasts(false);
}

void PopupPanel::ShowPopup() {
    PushOnTop(this);
    SetAlpha(1.f);
    SetBlocksRaycasts(true);
}

void PopupPanel::HidePopup() {
    Pop();
    SetBlocksRaycasts(false);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::PopupPanel);
