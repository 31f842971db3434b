#include "game/missions/MissionTimer.h"

#include <cmath>
#include <cstdio>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::MissionTimer);

void MissionTimer::Reflect(platform::FieldVisitor& v) { v.Field("numberTxt", numberTxt); }

void MissionTimer::StartTimer(float duration, std::function<void()> callback) {
    onCompleted = std::move(callback);
    elapsedTime = duration;
    hasStarted = true;
    // Shown at once, not from the first frame on: the label may hold the last mission's end.
    UpdateTimerUI();
}

void MissionTimer::StopTimer() {
    hasStarted = false;
    if (onCompleted) onCompleted();
}

void MissionTimer::CancelTimer() {
    onCompleted = nullptr;
    hasStarted = false;
}

void MissionTimer::Show() { gameObject().SetActive(true); }
void MissionTimer::Hide() { gameObject().SetActive(false); }

void MissionTimer::FormatTime(float seconds, char (&out)[16]) {
    // Minutes wrap at the hour and the sign is not shown, as a time span prints.
    const long long ms = std::llabs(std::llround(static_cast<double>(seconds) * 1000.0));
    const int minutes = static_cast<int>((ms / 60000) % 60);
    const int secs = static_cast<int>((ms / 1000) % 60);
    const int tenthousandths = static_cast<int>(ms % 1000) * 10;
    std::snprintf(out, sizeof out, "%02d:%02d.%04d", minutes, secs, tenthousandths);
}

void MissionTimer::UpdateTimerUI() {
    if (!numberTxt) return;
    char text[16];
    FormatTime(elapsedTime, text);
    numberTxt->SetText(text);
}

void MissionTimer::Update() {
    if (!hasStarted) return;
    elapsedTime -= platform::Time::deltaTime();
    UpdateTimerUI();
    if (elapsedTime <= 0.f) {
        elapsedTime = 0.f;
        UpdateTimerUI();
        hasStarted = false;
        if (onCompleted) onCompleted();
    }
}

}  // namespace game
