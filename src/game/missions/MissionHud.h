#pragma once
// What the missions ask of the driving HUD: the mission frame (timer and
// collision counter), the start banner, the quit and control buttons, the
// result screens and the money dock that cash flies to. The HUD lives in a
// library above this one, so it implements this and registers itself when
// it first runs; zones, checkers and result screens reach it through
// Current(), which is null while no HUD runs.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Mission;

class MissionHud {
public:
    virtual ~MissionHud() = default;

    static MissionHud* Current();
    // `owner` is the HUD's component (it must also be a MissionHud).
    static void Register(platform::Behaviour* owner);

    virtual void SetControlBtns(bool visible) = 0;
    virtual void SetQuitMissionButton(bool visible) = 0;
    virtual void ShowMissionUIFrame(bool active) = 0;
    virtual void ShowMissionTimer() = 0;
    virtual void StartMissionTimer(float duration, std::function<void()> callback) = 0;
    virtual void CancelMissionTimer() = 0;
    virtual void ShowMissionCollision() = 0;
    virtual void StartMissionCollision(int maxCollision, std::function<void()> callback) = 0;
    virtual void CancelMissionCollision() = 0;
    virtual void AnimateStartMissionMessage(const std::string& missionName, std::function<void()> callback) = 0;
    virtual void ShowWinMission(Mission& mission) = 0;
    virtual void ShowFailMission(Mission& mission) = 0;
    virtual void HightlightTop() = 0;
    virtual void DimTop() = 0;
    // The big flying-cash burst towards the money dock; `landed` runs when
    // the last note arrives (at once when there is nothing to fly).
    virtual void FlyCashToMoneyDock(std::function<void()> landed) = 0;

private:
    static inline platform::Ref<platform::Behaviour> owner_;
};

}  // namespace game
