#pragma once
// The countdown of a mission's time limit, shown as mm:ss.ffff. It runs on
// scaled time and calls back once when it reaches zero.
#include <functional>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {
class Label;
}

namespace game {

class MissionTimer : public platform::Behaviour {
    TARMAQ_COMPONENT(MissionTimer)
public:
    platform::Ref<platform::Label> numberTxt;
    std::function<void()> onCompleted;
    bool hasStarted = false;
    // Seconds left (it counts down).
    float elapsedTime = 0.f;

    void StartTimer(float duration, std::function<void()> callback);
    // Stops and runs the callback, which stays set.
    void StopTimer();
    // Stops without a callback and forgets it.
    void CancelTimer();
    void Show();
    void Hide();
    virtual void UpdateTimerUI();

    // `seconds` rounded to the millisecond as mm:ss.ffff (the fourth digit is always 0).
    static void FormatTime(float seconds, char (&out)[16]);

    void Reflect(platform::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace game
