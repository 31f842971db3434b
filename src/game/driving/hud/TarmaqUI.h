#pragma once
// The driving scene's heads-up display and the hub through which the rest
// of the driving scene reaches the screen: money, nitro charges and gauge,
// the mission frame (timer, collision counter), the start banner, the quit,
// garage, settings and shop buttons, the result screens, and the bonus offer
// every minute of free driving. One per driving scene.
//
// The HUD keeps no game state of its own: money, charges, health and the
// playing mode live in UserProgress, the bonus in BonusFreeRewardManager.
#include <functional>
#include <string>

#include "game/missions/MissionHud.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Label;
class VehicleController;
}  // namespace platform

namespace game {

class FailMissionUI;
class Mission;
class MissionCollision;
class MissionTimer;
class WinMissionUI;

class TarmaqUI : public platform::Behaviour, public MissionHud {
    TARMAQ_COMPONENT(TarmaqUI)
public:
    // The live HUD, set when it first runs and never cleared.
    static inline platform::Ref<TarmaqUI> staticScript;

    static constexpr float kMoneyCountDuration = 0.5f;  // s of real time
    static constexpr int kRefilledNosTimes = 2;

    // ---- authored: the widgets ---------------------------------------------
    platform::Ref<MissionTimer> missionTimer;
    platform::Ref<MissionCollision> missionCollision;
    platform::Ref<platform::GameObject> missionUIFrame;
    // The first banner carries the label that gets the mission's name.
    platform::Ref<platform::RectTransform> startMissionMessage1GO;
    platform::Ref<platform::RectTransform> startMissionMessage2GO;
    platform::Ref<platform::Label> moneyTxt;
    platform::Ref<platform::GameObject> quitMissionGO;
    platform::Ref<platform::GameObject> controlsBtnsContainerGO;
    platform::Ref<platform::Canvas> topCanvas;
    platform::Ref<platform::GameObject> garageGO;
    platform::Ref<platform::Label> nosTimesTxt;
    platform::Ref<platform::Image> nosProcess;
    platform::Ref<platform::GameObject> nosTimesBttnGO;
    platform::Ref<platform::GameObject> nosTimesIndicatorGO;
    platform::Ref<platform::RectTransform> moneyDocker;
    platform::Ref<platform::Canvas> moneyPanel;
    platform::Ref<WinMissionUI> missionWinUI;
    platform::Ref<FailMissionUI> missionFailUI;
    // The buttons the HUD answers; quit, garage and more-NoS are the Buttons
    // on their objects above.
    platform::Ref<platform::Button> nosUseBttn;
    platform::Ref<platform::Button> settingBttn;
    platform::Ref<platform::Button> shopBttn;

    // ---- the bonus offer ------------------------------------------------------
    // Seconds to the next offer, and the period it restarts from.
    float autoStartBonusRewardTime = 0.f;
    float autoStartBonusRewardTimeCheckTime = 60.f;

    // Where flying cash ends.
    platform::RectTransform* MoneyDocker() const { return moneyDocker.Get(); }
    platform::Canvas* MoneyPanel() const { return moneyPanel.Get(); }

    // The bonus dialog's answer to an offer of `money`: on a yes it is paid
    // with flying cash; on a no the next offer is a whole period away.
    void OnBonusAnswer(int money, bool collect);

    // ---- money ----------------------------------------------------------------
    // Counts the label up from 0 to `currentValue` on real time, then shows
    // the short money text. A count already running is left to finish.
    void OnMoneyChange(int currentValue);

    // ---- mission frame and buttons ----------------------------------------------
    void SetQuitMissionButton(bool visible) override;
    // The driving buttons and the garage button together.
    void SetControlBtns(bool visible) override;
    void ShowMissionUIFrame(bool active) override;
    void ShowMissionTimer() override;
    void HideMissionTimer();
    void StartMissionTimer(float duration, std::function<void()> callback) override;
    void CancelMissionTimer() override;
    void ShowMissionCollision() override;
    void HideMissionCollision();
    void StartMissionCollision(int maxCollision, std::function<void()> callback) override;
    void CancelMissionCollision() override;
    // One collision, counted only in mission mode with the counter on screen.
    void CountCollison();
    void ShowWinMission(Mission& mission) override;
    void ShowFailMission(Mission& mission) override;
    // The top bar above a result screen, and back.
    void HightlightTop() override;
    void DimTop() override;
    // The big dollar-note burst to the money dock, for the result screens.
    void FlyCashToMoneyDock(std::function<void()> landed) override;

    // ---- nitro -------------------------------------------------------------------
    void UpdateNosTimes(int count);
    void UpdateNosProgess(float fraction);
    void OnUseNosBttn();
    // The count becomes exactly 2.
    void OnAdsGetNoSTimesBttn();

    // Drops the first banner (showing `missionName`) and then the second;
    // `callback` runs once both have left, 3.6 s of game time later.
    void AnimateStartMissionMessage(const std::string& missionName, std::function<void()> callback) override;

    // ---- the questions and the other screens --------------------------------------
    void OnQuitMissionBttn();
    void OnGaradeBttn();
    void OnSettingBttn();
    void OnShopBttn();
    void TestShowMission();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();
    void OnPlayerVehicleChanged(platform::VehicleController* car);
    void QuitMission();
    void UpdateBonusOffer();
    void OfferBonus();
    void ReadNitroKey();

    platform::Connections buttons_;
    platform::Connection money_;
    platform::Connection vehicleChanged_;
    platform::Connection playerHits_;
    // The current player car's notifications, replaced on every change.
    platform::Ref<platform::VehicleController> car_;
    platform::Connection nosCount_;
    platform::Connection nosProgress_;
    platform::Connection health_;
    int carHealth_ = 100;
    bool nitroKeyHeld_ = false;
};

}  // namespace game
