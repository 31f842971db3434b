#pragma once
// The garage's detail panel for the chosen car: class, name, picture, stars,
// upgrade stage, and for speed, acceleration, handling and nitro the value
// now, the gain and price of the next step, a row of bars and an upgrade
// button. Upgrades are bought here. The rim and paint panels derive from it
// and use only its price label and its use and unlock buttons.
#include <functional>
#include <memory>
#include <vector>

#include "game/catalogue/CarInfo.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Label;
class Texture;
}  // namespace platform

namespace game {

class DetailCarInfoUI : public platform::Behaviour {
    TARMAQ_COMPONENT(DetailCarInfoUI)
public:
    // Bar slots shown per row: the class value plus this.
    static constexpr int kBaseBarSlots = 2;
    static constexpr int kBarSlots = 5;

    // ---- authored ----------------------------------------------------------
    platform::Ref<platform::Label> priceTxt;
    platform::Ref<platform::Button> useBttn;
    platform::Ref<platform::Button> unlockBttn;
    platform::Ref<platform::Button> watchAdsBttn;  // never changed by code
    platform::Ref<platform::Image> previewIcon;
    platform::Ref<platform::Label> carNameTxt;
    platform::Ref<platform::Label> carTyeTxt;
    std::vector<platform::Ref<platform::GameObject>> startArr;
    platform::Ref<platform::Label> currentStageTxt;

    platform::Ref<platform::Label> currentSpeedTxt, bonusSpeedTxt, upgradeSpeedPriceTxt;
    std::vector<platform::Ref<platform::GameObject>> speedProcessArr;
    platform::Ref<platform::GameObject> maxSpeedIcon;
    platform::Ref<platform::Button> speedUpgradeBttn;

    platform::Ref<platform::Label> currentAccelerationTxt, bonusAccelerationTxt, upgradeAccelerationPriceTxt;
    std::vector<platform::Ref<platform::GameObject>> accelerationProcessArr;
    platform::Ref<platform::GameObject> maxAccelerationIcon;
    platform::Ref<platform::Button> accelerationUpgradeBttn;

    platform::Ref<platform::Label> currentHandlingTxt, bonusHandlingTxt, upgradeHandlingPriceTxt;
    std::vector<platform::Ref<platform::GameObject>> handlingProcessArr;
    platform::Ref<platform::GameObject> maxHandlingIcon;
    platform::Ref<platform::Button> handlingUpgradeBttn;

    platform::Ref<platform::Label> currentNitroTxt, bonusNitroTxt, upgradeNitroPriceTxt;
    std::vector<platform::Ref<platform::GameObject>> nitroProcessArr;
    platform::Ref<platform::GameObject> maxNitroIcon;
    platform::Ref<platform::Button> nitroUpgradeBttn;

    platform::Ref<platform::GameObject> maxSpeedTxtGO, maxAccelerationTxtGO, maxHandlingTxtGO, maxNitroTxtGO;

    // The car shown (a catalogue record, which outlives the panel).
    const CarInfo* carInfo = nullptr;
    // The shown car's own engine torque, N m: its acceleration steps add to
    // it, and the acceleration row shows the sum. The garage sets it from the
    // car on the turntable.
    float engineTorque = 0.f;

    // ---- operations ----------------------------------------------------------
    virtual void UpdateInfo(const PersistantInfo& infor);
    virtual void Refresh();
    void SetActive(bool isVisible);
    void ShowPrice();
    void ShowPrice(int price);
    void UpdateRelateButtonState(bool isUnlocked);
    // Sets engineTorque and shows the rows again.
    void SetEngineTorque(float nm);
    // What a row shows at step `step` of its ladder: the step's value, and
    // for acceleration the torque the car then has.
    float ValueAt(UpgradeKind kind, int step) const;
    // A picture for the panel (the garage's rendered car pictures).
    void SetPreview(std::shared_ptr<platform::Texture> picture);

    void OnSpeedUpgradeBttn() { BuyUpgrade(UpgradeKind::Speed); }
    void OnAccelerationUpgradeBttn() { BuyUpgrade(UpgradeKind::Acceleration); }
    void OnHandlingUpgradeBttn() { BuyUpgrade(UpgradeKind::Handling); }
    void OnNitroUpgradeBttn() { BuyUpgrade(UpgradeKind::Nitro); }
    // Buys the next step of `kind` for the shown car; false (nothing changed)
    // when it is not owned, already at the last step, or too dear.
    bool BuyUpgrade(UpgradeKind kind);

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

protected:
    platform::Connections buttons_;

private:
    struct Row {
        platform::Ref<platform::Label>* current;
        platform::Ref<platform::Label>* bonus;
        platform::Ref<platform::Label>* price;
        std::vector<platform::Ref<platform::GameObject>>* bars;
        platform::Ref<platform::GameObject>* lockIcon;
        platform::Ref<platform::Button>* upgrade;
        platform::Ref<platform::GameObject>* maxLabel;
    };
    Row RowOf(UpgradeKind kind);
    void ShowStage();
    void ShowRow(UpgradeKind kind);
    void ShowRows();
};

}  // namespace game
