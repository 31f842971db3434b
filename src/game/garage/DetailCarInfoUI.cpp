/*
 * Fills the detail panel for one car and sells its upgrades. UpdateInfo stores the chosen record
 * in carInfo and redraws everything. Refresh, SetEngineTorque and BuyUpgrade then redraw only what
 * they can have changed. RowOf maps an upgrade kind to its widgets, so speed, acceleration,
 * handling and nitro share one drawing and one buying path. The step reached and the stage live in
 * UserProgress, not in the panel, and are read afresh on each redraw.
 */
#include "game/garage/DetailCarInfoUI.h"

#include <fmt/format.h>

#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::DetailCarInfoUI);

using platform::GameObject;
using platform::Ref;

namespace {

// An empty reference is passed over, so a panel may lack some of its widgets.
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
void SetShown(const Ref<platform::Button>& b, bool on) {
    if (platform::Button* button = b.Get()) button->gameObject().SetActive(on);
}
template <class... A>
void Write(const Ref<platform::Label>& label, fmt::format_string<A...> format, A&&... args) {
    // The text is built in a stack buffer and cut at 64 characters. format_to_n returns the length
    // the whole text would have had, so it must be clamped: a text of 70 characters reports 70,
    // but only 64 were written. The string_view carries the length, so no terminator is needed.
    if (platform::Label* l = label.Get()) {
        char buffer[64];
        const auto end = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<A>(args)...);
        l->SetText(std::string_view(buffer, end.size < sizeof buffer ? end.size : sizeof buffer));
    }
}

// The write side of UserProgress::GetVehicleUnlockedIndex, which takes the kind as an argument;
// storing has one setter per kind. A new kind needs a case here, one in RowOf and an entry in
// kKinds.
void SetStoredIndex(int id, UpgradeKind kind, int index) {
    switch (kind) {
        case UpgradeKind::Speed: UserProgress::SetVehicleUnlockedSpeed(id, index); break;
        case UpgradeKind::Acceleration: UserProgress::SetVehicleUnlockedAcceleration(id, index); break;
        case UpgradeKind::Handling: UserProgress::SetVehicleUnlockedHandling(id, index); break;
        case UpgradeKind::Nitro: UserProgress::SetVehicleUnlockedNitro(id, index); break;
    }
}

constexpr UpgradeKind kKinds[] = {UpgradeKind::Speed, UpgradeKind::Acceleration, UpgradeKind::Handling,
                                  UpgradeKind::Nitro};

}  // namespace

// carInfo and engineTorque are left out because they are set while the garage runs, not authored.
void DetailCarInfoUI::Reflect(platform::FieldVisitor& v) {
    v.Field("priceTxt", priceTxt);
    v.Field("useBttn", useBttn);
    v.Field("unlockBttn", unlockBttn);
    v.Field("watchAdsBttn", watchAdsBttn);
    v.Field("previewIcon", previewIcon);
    v.Field("carNameTxt", carNameTxt);
    v.Field("carTyeTxt", carTyeTxt);
    v.Field("startArr", startArr);
    v.Field("currentStageTxt", currentStageTxt);
    v.Field("currentSpeedTxt", currentSpeedTxt);
    v.Field("bonusSpeedTxt", bonusSpeedTxt);
    v.Field("upgradeSpeedPriceTxt", upgradeSpeedPriceTxt);
    v.Field("speedProcessArr", speedProcessArr);
    v.Field("maxSpeedIcon", maxSpeedIcon);
    v.Field("speedUpgradeBttn", speedUpgradeBttn);
    v.Field("currentAccelerationTxt", currentAccelerationTxt);
    v.Field("bonusAccelerationTxt", bonusAccelerationTxt);
    v.Field("upgradeAccelerationPriceTxt", upgradeAccelerationPriceTxt);
    v.Field("accelerationProcessArr", accelerationProcessArr);
    v.Field("maxAccelerationIcon", maxAccelerationIcon);
    v.Field("accelerationUpgradeBttn", accelerationUpgradeBttn);
    v.Field("currentHandlingTxt", currentHandlingTxt);
    v.Field("bonusHandlingTxt", bonusHandlingTxt);
    v.Field("upgradeHandlingPriceTxt", upgradeHandlingPriceTxt);
    v.Field("handlingProcessArr", handlingProcessArr);
    v.Field("maxHandlingIcon", maxHandlingIcon);
    v.Field("handlingUpgradeBttn", handlingUpgradeBttn);
    v.Field("currentNitroTxt", currentNitroTxt);
    v.Field("bonusNitroTxt", bonusNitroTxt);
    v.Field("upgradeNitroPriceTxt", upgradeNitroPriceTxt);
    v.Field("nitroProcessArr", nitroProcessArr);
    v.Field("maxNitroIcon", maxNitroIcon);
    v.Field("nitroUpgradeBttn", nitroUpgradeBttn);
    v.Field("maxSpeedTxtGO", maxSpeedTxtGO);
    v.Field("maxAccelerationTxtGO", maxAccelerationTxtGO);
    v.Field("maxHandlingTxtGO", maxHandlingTxtGO);
    v.Field("maxNitroTxtGO", maxNitroTxtGO);
}

// The panels that derive from this one inherit these connections. The paint panel leaves carInfo
// null, so there BuyUpgrade returns before it touches any money.
void DetailCarInfoUI::OnCreate() {
    for (UpgradeKind kind : kKinds)
        if (platform::Button* b = RowOf(kind).upgrade->Get())
            buttons_.Add(b->onClick.Connect([this, kind] { BuyUpgrade(kind); }));
}

// The pointers lead to this panel's own members, so a Row is for use on the spot and must not
// outlive the panel.
DetailCarInfoUI::Row DetailCarInfoUI::RowOf(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Speed:
            return {&currentSpeedTxt, &bonusSpeedTxt,  &upgradeSpeedPriceTxt, &speedProcessArr,
                    &maxSpeedIcon,    &speedUpgradeBttn, &maxSpeedTxtGO};
        case UpgradeKind::Acceleration:
            return {&currentAccelerationTxt, &bonusAccelerationTxt,    &upgradeAccelerationPriceTxt,
                    &accelerationProcessArr, &maxAccelerationIcon,     &accelerationUpgradeBttn,
                    &maxAccelerationTxtGO};
        case UpgradeKind::Handling:
            return {&currentHandlingTxt, &bonusHandlingTxt,    &upgradeHandlingPriceTxt, &handlingProcessArr,
                    &maxHandlingIcon,    &handlingUpgradeBttn, &maxHandlingTxtGO};
        // Answered by the return after the switch, which gives the function a result on every
        // path.
        case UpgradeKind::Nitro:
            break;
    }
    return {&currentNitroTxt, &bonusNitroTxt,    &upgradeNitroPriceTxt, &nitroProcessArr,
            &maxNitroIcon,    &nitroUpgradeBttn, &maxNitroTxtGO};
}

void DetailCarInfoUI::SetActive(bool isVisible) { gameObject().SetActive(isVisible); }

void DetailCarInfoUI::ShowPrice() {
    if (carInfo) ShowPrice(carInfo->price);
}

void DetailCarInfoUI::ShowPrice(int price) { Write(priceTxt, "{}", price); }

// Exactly one of the two buttons is shown.
void DetailCarInfoUI::UpdateRelateButtonState(bool isUnlocked) {
    SetShown(useBttn, isUnlocked);
    SetShown(unlockBttn, !isUnlocked);
}

// A null picture, as when nothing was rendered, leaves the image as it was.
void DetailCarInfoUI::SetPreview(std::shared_ptr<platform::Texture> picture) {
    if (platform::Image* image = previewIcon.Get(); image && picture) image->SetTexture(std::move(picture));
}

// `infor` must really be a CarInfo: the cast below is unchecked. The pointer is kept, so the
// record has to stay alive after the call.
void DetailCarInfoUI::UpdateInfo(const PersistantInfo& infor) {
    platform::Log::Info("User click {}", infor.id);
    for (const Ref<GameObject>& star : startArr) SetShown(star, false);
    carInfo = static_cast<const CarInfo*>(&infor);
    const int type = static_cast<int>(carInfo->carType);
    for (UpgradeKind kind : kKinds) {
        const auto& bars = *RowOf(kind).bars;
        // A bar's parent is its slot. The car's class decides how many slots are visible: class
        // value 1 gives 1 + 2 = 3, so slots 0 to 2 show and 3 and 4 hide. ShowRow lights the bars
        // inside them separately.
        for (int i = 0; i < kBarSlots && i < static_cast<int>(bars.size()); ++i)
            if (GameObject* bar = bars[static_cast<size_t>(i)].Get())
                if (platform::Transform* slot = bar->transform().parent())
                    slot->gameObject().SetActive(i < type + kBaseBarSlots);
    }
    UpdateRelateButtonState(carInfo->IsUnlocked());
    if (platform::Label* l = carTyeTxt.Get()) l->SetText(CarInfo::GetCarTypeLabel(carInfo->carType));
    if (platform::Label* l = carNameTxt.Get()) l->SetText(carInfo->moduleName);
    ShowStage();
    // Class value 0 lights one star, value 2 lights three.
    for (size_t i = 0; i < startArr.size(); ++i) SetShown(startArr[i], static_cast<int>(i) <= type);
    ShowRows();
    ShowPrice();
}

// Name, class, stars and price do not depend on ownership, so only the buttons and rows are
// redrawn.
void DetailCarInfoUI::Refresh() {
    if (!carInfo) return;
    UpdateRelateButtonState(carInfo->IsUnlocked());
    ShowRows();
}

void DetailCarInfoUI::SetEngineTorque(float nm) {
    engineTorque = nm;
    if (carInfo) ShowRows();
}

// With an engine torque of 300 and a step value of 40, acceleration gives 340; the other kinds
// give the step value alone. No car, or a step outside the ladder, gives 0.
float DetailCarInfoUI::ValueAt(UpgradeKind kind, int step) const {
    if (!carInfo) return 0.f;
    const std::vector<PairValue>& ladder = carInfo->Ladder(kind);
    if (step < 0 || step >= static_cast<int>(ladder.size())) return 0.f;
    const float value = ladder[static_cast<size_t>(step)].value;
    return kind == UpgradeKind::Acceleration ? engineTorque + value : value;
}

void DetailCarInfoUI::ShowStage() {
    if (carInfo) Write(currentStageTxt, "Stage {}/{}", UserProgress::GetVehicleStage(carInfo->id), carInfo->MaxStage());
}

void DetailCarInfoUI::ShowRows() {
    for (UpgradeKind kind : kKinds) ShowRow(kind);
}

// Needs carInfo to be set; the callers see to that. In a ladder of 4 steps with step 1 reached,
// the row shows the value of step 1, the gain from step 1 to 2, the price held by step 1, and one
// lit bar.
void DetailCarInfoUI::ShowRow(UpgradeKind kind) {
    const std::vector<PairValue>& ladder = carInfo->Ladder(kind);
    if (ladder.empty()) return;  // the catalogue's loader has reported it
    const Row row = RowOf(kind);
    const bool owned = carInfo->IsUnlocked();
    const int n = static_cast<int>(ladder.size());
    int k = UserProgress::GetVehicleUnlockedIndex(carInfo->id, kind);
    if (k < 0 || k >= n) {
        platform::Log::Error("Car {} has {} step {} stored, outside its {} steps; showing the nearest", carInfo->id,
                             CarInfo::UpgradeKindName(kind), k, n);
        // Only the drawing is corrected. The stored step stays as it is, and BuyUpgrade refuses to
        // sell from a step outside the ladder.
        k = k < 0 ? 0 : n - 1;
    }
    Write(*row.current, "{:.1f}", ValueAt(kind, k));
    // The lock sign depends on ownership alone, the max label on the step alone, and the upgrade
    // button needs both an owned car and a step left to buy.
    SetShown(*row.lockIcon, !owned);
    const bool last = k + 1 == n;
    SetShown(*row.maxLabel, last);
    SetShown(*row.upgrade, owned && !last);
    if (last) {
        if (platform::Label* l = row.bonus->Get()) l->SetText("");
    } else {
        // For acceleration the engine torque is in both terms and cancels out: 365 less 340 shows
        // 25.0, the plain difference of the two steps.
        Write(*row.bonus, "{:.1f}", ValueAt(kind, k + 1) - ValueAt(kind, k));
        Write(*row.price, "{}", ladder[static_cast<size_t>(k)].price);
    }
    // Step 0 lights no bar, and a ladder of n steps lights at most n - 1.
    for (size_t j = 0; j < row.bars->size(); ++j)
        if (GameObject* bar = (*row.bars)[j].Get()) bar->SetActive(static_cast<int>(j) < k);
}

bool DetailCarInfoUI::BuyUpgrade(UpgradeKind kind) {
    // Checked here as well as by hiding the button, since the handler can be called without a
    // click.
    if (!carInfo || !carInfo->IsUnlocked()) return false;
    const std::vector<PairValue>& ladder = carInfo->Ladder(kind);
    const int k = UserProgress::GetVehicleUnlockedIndex(carInfo->id, kind);
    // The button hides at the last step; a key or a bot must not go past it either.
    if (k < 0 || k + 1 >= static_cast<int>(ladder.size())) return false;
    // Each step holds the price of leaving it: going from step 1 to step 2 costs what step 1 says.
    // The last step's price is therefore not charged.
    const int price = ladder[static_cast<size_t>(k)].price;
    // Money equal to the price is enough.
    if (UserProgress::Money() < price) return false;
    UserProgress::SetMoney(UserProgress::Money() - price);
    SetStoredIndex(carInfo->id, kind, k + 1);
    // The stage is shared by the four kinds, so a step of any of them raises it by one.
    UserProgress::SetVehicleStage(carInfo->id, UserProgress::GetVehicleStage(carInfo->id) + 1);
    platform::Log::Info("Upgraded {} of car {} to step {} for {}", CarInfo::UpgradeKindName(kind), carInfo->id, k + 1,
                        price);
    // An upgrade changes the stage and this one row; the other three rows stay valid.
    ShowStage();
    ShowRow(kind);
    return true;
}

}  // namespace game
