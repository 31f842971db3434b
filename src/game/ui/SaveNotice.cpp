/*
 * Checks UserProgress on every update until progress is reported as not saved, then shows the
 * reason in a panel, waits, hides it and disables itself. The flag shown_ splits Update into these
 * two phases and is never cleared, so the notice cannot come up twice.
 */
#include "game/ui/SaveNotice.h"

#include "game/progress/UserProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SaveNotice);

std::string SaveNotice::Text(std::string_view reason) {
    return "Progress is not being saved: " + std::string(reason) + ".";
}

void SaveNotice::Reflect(platform::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("message", message);
    v.Field("showSeconds", showSeconds);
}

void SaveNotice::OnSingletonCreate() {
    if (panel) panel->SetActive(false);
}

void SaveNotice::Update() {
    if (!shown_) {
        if (UserProgress::ProgressSaved()) return;
        shown_ = true;
        const std::string text = Text(UserProgress::WhyNotSaved());
        if (message) message->SetText(text);
        if (panel) panel->SetActive(true);
        // With showSeconds at 8 and the clock at 100, the panel goes at the first update from 108
        // on.
        hideAt_ = platform::Time::unscaledTime() + showSeconds;
        platform::Log::Info("Notice: {}", text);  // what a headless run shows of it
        return;
    }
    if (platform::Time::unscaledTime() < hideAt_) return;
    if (panel) panel->SetActive(false);
    SetEnabled(false);  // told once; nothing is left to watch
}

}  // namespace game
