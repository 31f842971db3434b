#include "game/ui/YesNoPopup.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::YesNoPopup);

using platform::Time;

void YesNoPopup::Reflect(platform::FieldVisitor& v) {
    ReflectParts(v);
    v.Field("blocker", blocker);
    v.Field("panel", panel);
    v.Field("canvasGroup", canvasGroup);
}

void YesNoPopup::OnSingletonCreate() {
    ConnectButtons([this] { Ok(); }, [this] { Cancel(); });
}

void YesNoPopup::OnStart() {
    // Starts closed, unless someone asked a question before its first frame.
    if (!WasAsked()) gameObject().SetActive(false);
}

// Stays true while the dialog slides out, since the object is switched off only when that tween
// completes.
bool YesNoPopup::isOpen() const { return gameObject().activeSelf(); }

void YesNoPopup::Show(const std::string& text, Callback onFinish, bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialog(text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::Show(const std::string& header, const std::string& text, Callback onFinish, bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialog(header, text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::ShowWithShop(const std::string& header, const std::string& text, Callback onFinish,
                              bool showCancelButton) {
    if (YesNoPopup* p = Instance()) p->ShowDialogWithShop(header, text, std::move(onFinish), showCancelButton);
}

void YesNoPopup::ShowDialog(const std::string& text, Callback onFinish, bool showCancelButton) {
    SetQuestion(nullptr, text, "OK", "Cancel", showCancelButton);
    if (blocker) blocker->SetActive(true);
    Open(std::move(onFinish), true);
}

void YesNoPopup::ShowDialog(const std::string& header, const std::string& text, Callback onFinish,
                            bool showCancelButton) {
    SetQuestion(&header, text, "OK", "NO", showCancelButton);
    Open(std::move(onFinish), true);
}

void YesNoPopup::ShowDialogWithShop(const std::string& header, const std::string& text, Callback onFinish,
                                    bool showCancelButton) {
    SetQuestion(header.empty() ? nullptr : &header, text, "YES", "NO", showCancelButton);
    Open(std::move(onFinish), false);
    // No slide and no pause, but the question must be seen and answered: the
    // panel rests off screen and locked until a slide-in would unlock it, and
    // a close still sliding out would shut this dialog when it lands.
    StopSlide();
    if (panel) panel->SetAnchoredPositionY(kShownY);
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

void YesNoPopup::Open(Callback onFinish, bool slideIn) {
    gameObject().SetActive(true);
    Ask(std::move(onFinish));
    if (!slideIn) return;
    // Without a panel there is nothing to slide and nothing to unlock.
    if (panel) SlideIn(panel.Get(), kShownY, kSlideInDuration, canvasGroup);
    Time::SetTimeScale(0.f);
}

void YesNoPopup::Ok() { Close(true); }
void YesNoPopup::Cancel() { Close(false); }

void YesNoPopup::Close(bool yes) {
    Time::SetTimeScale(1.f);
    if (!Reply(yes)) return;  // a new question is up
    if (canvasGroup) canvasGroup->SetInteractable(false);
    platform::Ref<YesNoPopup> self(this);
    SlideOut(
        panel.Get(), kHiddenY, kSlideOutDuration,
        [self] {
            if (!self) return;
            if (self->blocker) self->blocker->SetActive(false);
            self->gameObject().SetActive(false);
        },
        platform::Ease::InExpo);
}

}  // namespace game
