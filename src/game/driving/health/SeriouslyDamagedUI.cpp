/*
 * Prices and carries out the repair of a damaged car while the game stands still. Open works out
 * the cost, shows the panel and sets the time scale to 0; the money and free buttons go through
 * RepairCar, and these and the close button end in AnimateClosing, which starts time again. The
 * object's active flag serves as the open state, and it stays set until the slide out has
 * finished. CarToRepair is asked anew at opening and at repairing, so both follow the same choice
 * of car.
 */
#include "game/driving/health/SeriouslyDamagedUI.h"

#include <algorithm>

#include "game/catalogue/CarInforMonitor.h"
#include "game/driving/rewards/LabelText.h"
#include "game/progress/UserProgress.h"
#include "game/services/ManagerAds.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SeriouslyDamagedUI);

using platform::Log;
using platform::Ref;
using platform::VehicleController;
using platform::VehicleDamage;
using platform::VehicleManager;

namespace {

// The car the dialog repairs: the player's, or (in the garage, where the car
// is only on show) the selected car on display.
VehicleController* CarToRepair() {
    VehicleManager& vm = VehicleManager::Get();
    if (VehicleController* car = vm.playerVehicle()) return car;
    const int selected = UserProgress::SelectedVehicleID();
    for (VehicleController* car : vm.cars())
        if (car->vehicleId == selected) return car;
    // No car exists for the selection; callers then work on the saved data of the selected id.
    return nullptr;
}

}  // namespace

void SeriouslyDamagedUI::Reflect(platform::FieldVisitor& v) {
    v.Field("priceTxt", priceTxt);
    v.Field("canvasGroup", canvasGroup);
    v.Field("panel", panel);
    v.Field("moneyButton", moneyButton);
    v.Field("freeButton", freeButton);
    v.Field("closeButton", closeButton);
}

void SeriouslyDamagedUI::OnSingletonCreate() {
    if (moneyButton) buttons_.Add(moneyButton->onClick.Connect([this] { UseMoney(); }));
    if (freeButton) buttons_.Add(freeButton->onClick.Connect([this] { UseAds(); }));
    if (closeButton) buttons_.Add(closeButton->onClick.Connect([this] { OnCloseButtn(); }));
    if (canvasGroup) canvasGroup->SetInteractable(false);
    // The object is inactive from here on while closed, so the car signal is connected at creation
    // and dropped only in OnDestroy, not tied to enabling.
    gameObject().SetActive(false);
    VehicleManager& vm = VehicleManager::Get();
    vehicleChanged_ = vm.playerVehicleChanged.Connect([this](VehicleController* car) { OnPlayerVehicleChanged(car); });
    OnPlayerVehicleChanged(vm.playerVehicle());
}

void SeriouslyDamagedUI::OnDestroy() {
    vehicleChanged_.Disconnect();
    // Destroying an open dialog would leave the game frozen at time scale 0. The instance test
    // keeps a surplus copy from ending a pause that belongs to the real one.
    if (IsInstance() && IsTransition()) platform::Time::SetTimeScale(1.f);
}

void SeriouslyDamagedUI::OnPlayerVehicleChanged(VehicleController* car) {
    if (!car) return;
    auto* damage = car->GetComponent<VehicleDamage>();
    if (!damage) return;
    Ref<SeriouslyDamagedUI> self(this);
    // The handler is kept by the car, which may outlive the dialog, hence the Ref. The
    // IsTransition test stops further calls from pricing and sliding in again while the dialog is
    // open or still sliding out.
    damage->SetBrokenCarHandler([self] {
        if (self && !self->IsTransition()) self->Open();
    });
}

bool SeriouslyDamagedUI::IsTransition() const { return gameObject().activeSelf(); }

void SeriouslyDamagedUI::Show() {
    if (SeriouslyDamagedUI* ui = Instance())
        ui->Open();
    else
        Log::Error("Repair dialog asked for, but there is none");
}

void SeriouslyDamagedUI::Open() {
    const VehicleController* car = CarToRepair();
    const int id = car ? car->vehicleId : UserProgress::SelectedVehicleID();
    // The saved health is the starting value and stays in use when there is no car or the car has
    // no damage component. With a durability of 100 but a health of 40, the price is worked out
    // for 40.
    float left = static_cast<float>(UserProgress::GetHP(id));
    if (car)
        if (const auto* damage = car->GetComponent<VehicleDamage>())
            // The body's durability, but never more than the saved health: the
            // parts come back whole when the game restarts, the damage does not.
            left = std::min(damage->RemainingDurability(), static_cast<float>(damage->Health()));
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    cost = catalogue ? catalogue->GetRepairCost(id, left) : 0;
    SetLabelText(priceTxt.Get(), "{}", cost);
    Log::Info("Repair dialog: car {} at {}, repair costs {}", id, static_cast<int>(left), cost);

    gameObject().SetActive(true);
    // Clicks are off during the slide. SlideIn receives the group, and no other code in this class
    // turns input back on.
    if (canvasGroup) canvasGroup->SetInteractable(false);
    SlideIn(panel.Get(), kShownY, kSlideDuration, canvasGroup);
    platform::Time::SetTimeScale(0.f);
}

void SeriouslyDamagedUI::AnimateClosing() {
    // Time runs again as soon as closing begins, while the panel is still leaving; input goes off
    // so that a second click cannot pay or repair twice.
    platform::Time::SetTimeScale(1.f);
    if (canvasGroup) canvasGroup->SetInteractable(false);
    Ref<SeriouslyDamagedUI> self(this);
    SlideOut(panel.Get(), kHiddenY, kSlideDuration, [self] {
        if (self) self->gameObject().SetActive(false);
    });
}

void SeriouslyDamagedUI::UseMoney() {
    const int money = UserProgress::Money();
    // Having exactly the price is enough: 500 with a cost of 500 leaves 0. With less, the click
    // does nothing and the dialog stays open.
    if (money < cost) return;
    UserProgress::SetMoney(money - cost);
    Log::Info("Repair dialog: repaired for {}, money now {}", cost, UserProgress::Money());
    RepairCar();
}

void SeriouslyDamagedUI::UseAds() {
    Log::Info("Repair dialog: repaired for free");
    RepairCar();
}

void SeriouslyDamagedUI::OnCloseButtn() {
    Log::Info("Repair dialog: closed");
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial(nullptr);
    // Closing repairs nothing and does not give back control of the car.
    AnimateClosing();
}

void SeriouslyDamagedUI::RepairCar() {
    if (VehicleController* car = CarToRepair()) {
        // A live car with damage is repaired through its component. Without one, only its saved
        // health can be set to full.
        if (auto* damage = car->GetComponent<VehicleDamage>())
            damage->Repair();
        else
            UserProgress::SetHP(car->vehicleId, 100);
        // A car on show in the garage stays a car on show.
        if (VehicleManager::Get().IsPlayer(car)) car->SetCanControl(true);
    } else {
        const int id = UserProgress::SelectedVehicleID();
        UserProgress::SetHP(id, 100);
        // With no car to repair, the saved dents must be cleared along with the health, or they
        // would remain in the record of a whole car.
        UserProgress::SaveAppliedDeformation(id, {});
    }
    AnimateClosing();
}

}  // namespace game
