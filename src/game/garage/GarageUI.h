#pragma once
// The garage screen: every car shown in turn on the turntable, three tabs
// (cars, rims, paints) each with a list of cards and a detail panel, the
// money label, and the buttons to buy, upgrade, repair, get free money,
// open the shop or the settings, and drive off. Rims and paints are
// previewed on the shown car and stored only when confirmed. One per visit.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "game/garage/TurntableFraming.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleCamera.h"

namespace platform {
class Button;
class GameObject;
class Label;
class RectTransform;
class ScrollRect;
class Toggle;
class VehicleController;
}  // namespace platform

namespace game {

class CarInfo;
class CarPreviews;
class DetailCarInfoUI;
class DetailLazangInfoUI;
class DetailPaintInfoUI;
class LazangShopItemUI;
class PaintShopItemUI;
class ShopItemCarUI;
class ShopItemUI;

class GarageUI : public platform::Behaviour {
    TARMAQ_COMPONENT(GarageUI)
public:
    static inline platform::Ref<GarageUI> staticScript;

    static constexpr int kFreeAdsMoney = 700;
    static constexpr float kMoneyCountDuration = 0.5f;  // s of real time

    enum class Tab { Cars, Rims, Paints };

    // ---- authored ----------------------------------------------------------
    platform::Ref<platform::Label> moneyTxt;
    platform::Ref<platform::Toggle> carToggle;
    platform::Ref<platform::Toggle> lazangToggle;
    platform::Ref<platform::Toggle> paintToggle;
    platform::Ref<DetailCarInfoUI> detailCarInfo;
    platform::Ref<DetailLazangInfoUI> detailLazangInfo;
    platform::Ref<DetailPaintInfoUI> detailPaintInfo;
    // Card templates by name, and the lists they are made in.
    std::string itemCarTemplate = "ui/GarageCarCard";
    platform::Ref<platform::RectTransform> carsContainer;
    std::string itemLazangTemplate = "ui/GarageRimCard";
    platform::Ref<platform::RectTransform> lazangContainer;
    std::string itemPaintTemplate = "ui/GaragePaintCard";
    platform::Ref<platform::RectTransform> paintContainer;
    // The scroll list of each tab, shown with its tab.
    platform::Ref<platform::ScrollRect> carsScroll;
    platform::Ref<platform::ScrollRect> lazangScroll;
    platform::Ref<platform::ScrollRect> paintScroll;
    // Where every car is shown; when not set, the scene's object with this
    // tag (and without one, where the screen itself is).
    platform::Ref<platform::GameObject> spawnPosition;
    std::string spawnPointTag = "Respawn";
    std::string nextScene;  // not used
    platform::Ref<platform::GameObject> repairBttnGO;
    platform::Ref<platform::Canvas> moneyPanelCanvas;
    platform::Ref<platform::Button> freeMoneyBttn;
    platform::Ref<platform::Button> shopBttn;
    platform::Ref<platform::Button> settingsBttn;
    platform::Ref<platform::Button> nextBttn;
    platform::Ref<platform::Button> previousBttn;
    // Scene objects left out of the cars' pictures (the showroom), by name.
    std::vector<std::string> pictureHiddenObjects;
    // Degrees a second the turntable turns the shown car.
    float turntableSpeed = 12.f;

    // ---- state ---------------------------------------------------------------
    int selectedIndex = 1;  // position in the spawned cars, from 1
    int ActiveCarID = 1;
    int ActiveLazangID = 1;
    int ActivePaintID = 1;

    platform::Canvas* MoneyPanelCanvas() const { return moneyPanelCanvas.Get(); }
    Tab CurrentTab() const { return tab_; }
    const std::vector<platform::Ref<ShopItemCarUI>>& cachedCarShopItems() const { return carCards_; }
    const std::vector<platform::Ref<LazangShopItemUI>>& cachedLazangShopItems() const { return rimCards_; }
    const std::vector<platform::Ref<PaintShopItemUI>>& cachedPaintShopItems() const { return paintCards_; }
    const std::vector<platform::Ref<platform::VehicleController>>& SpawnedVehicles() const { return spawned_; }
    // The shown car (the active player vehicle of the garage), or null.
    platform::VehicleController* ShownCar() const;
    // The part of the screen (pixels, origin bottom left) the panels, the top
    // bar and the card list leave to the car on the turntable.
    platform::UIRect FreeArea() const;

    // ---- the buttons and toggles ----------------------------------------------
    void OnCarBttn(bool isSelect);
    void OnLazangBttn(bool isSelect);
    void OnPaintBttn(bool isSelect);
    void BuySelectedCar();
    void PlaySelectedCar();
    void BuySelectedLazang();
    void PlaySelectedLazang();
    void BuySelectedPaint();
    void PlaySelectedPaint();
    void GetMoneyFromFreeAds();
    void OnShopButton();
    void OnSettingsBttn();
    void OnRepairBttn();
    void NextVehicle();
    void PreviousVehicle();
    void DeSelectVehicle();
    // Items are unlocked with money only: these do nothing.
    void WatchAdsUnlockCar() {}
    void WatchAdsUnlockLazang() {}
    void WatchAdsUnlockPaint() {}

    // ---- what the cards call ---------------------------------------------------
    void OnSelectedCarChanging(int userClickCarId);
    void OnSelectedLazangChanging(int userClickLazangId);
    void OnSelectedPaintChanging(int userClickPaintId);
    void OnMoneyChange(int currentValue);

    void ShowCars();
    void ShowLazangs();
    void ShowPaint();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Update() override;

private:
    const CarInfo* ActiveCar() const;
    void CreateCars();
    void ShowCarAt(int index);
    void ShowCarWithId(int id);
    void InitCarList();
    void InitLazangList();
    void InitPaintList();
    void HideCards(bool rims, bool paints);
    void ShowPanel(Tab tab);
    // The scene's camera with the three views of the shown car, looked up on first use.
    platform::VehicleCamera* GarageCamera();
    void SetCameraMode(platform::VehicleCamera::Mode mode);
    void PointCamera();
    // Sets the camera's views and lens for the shown car whenever the car,
    // the screen or the free part of it changes.
    void FrameShownCar();
    void TurnTable(float dt);
    template <class Card>
    Card* MakeCard(const std::string& templateName, platform::RectTransform* container);

    platform::Connections connections_;
    platform::Ref<platform::VehicleCamera> camera_;
    std::vector<platform::Ref<platform::VehicleController>> spawned_;
    std::vector<platform::Ref<ShopItemCarUI>> carCards_;
    std::vector<platform::Ref<LazangShopItemUI>> rimCards_;
    std::vector<platform::Ref<PaintShopItemUI>> paintCards_;
    std::unique_ptr<CarPreviews> previews_;
    Tab tab_ = Tab::Cars;
    float turntableYaw_ = 0.f;
    platform::Ref<platform::VehicleController> framedCar_;
    TurntableFraming::Extent framedExtent_;
    platform::UIRect framedArea_;
};

}  // namespace game
