/*
 * Runs the garage screen: one car stands on a turntable while the player picks, buys and uses
 * cars, rims and paints. OnStart spawns and pictures the cars before it builds the cards, which
 * take those pictures. A card's listener leads to an OnSelected...Changing method, which fills the
 * detail panel and changes the car on show. ActiveCarID links the tabs, since rims and paints are
 * listed, bought and stored for that car. Update keeps the car framed in the free part of the
 * screen and turns it.
 */
#include "game/garage/GarageUI.h"

#include <charconv>
#include <string_view>

#include "game/catalogue/CarInforMonitor.h"
#include "game/driving/health/SeriouslyDamagedUI.h"
#include "game/flow/ExtensionMethods.h"
#include "game/flow/LevelLoader.h"
#include "game/garage/CarPreviews.h"
#include "game/garage/DetailCarInfoUI.h"
#include "game/garage/DetailLazangInfoUI.h"
#include "game/garage/DetailPaintInfoUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "game/progress/VehicleProgress.h"
#include "game/services/ManagerAds.h"
#include "game/services/ShopUI.h"
#include "game/ui/SettingUI.h"
#include "platform/bus/Bus.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::GarageUI);

using platform::GameObject;
using platform::Log;
using platform::Ref;
using platform::VehicleCamera;
using platform::VehicleController;
using platform::VehicleManager;

namespace {

// 24 characters hold any 64-bit value, whose longest form is 20 with its sign, so the conversion
// cannot run out of room.
void WriteInt(platform::Label& label, long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    label.SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

template <class T>
void SetShown(const Ref<T>& r, bool on) {
    // An empty reference is skipped, so a screen without some widget still works.
    if (T* c = r.Get()) c->gameObject().SetActive(on);
}

}  // namespace

// Only authored fields and settings are listed. The active ids, the current tab and the card lists
// are made while the screen runs.
void GarageUI::Reflect(platform::FieldVisitor& v) {
    v.Field("moneyTxt", moneyTxt);
    v.Field("carToggle", carToggle);
    v.Field("lazangToggle", lazangToggle);
    v.Field("paintToggle", paintToggle);
    v.Field("detailCarInfo", detailCarInfo);
    v.Field("detailLazangInfo", detailLazangInfo);
    v.Field("detailPaintInfo", detailPaintInfo);
    v.Field("itemCarTemplate", itemCarTemplate);
    v.Field("carsContainer", carsContainer);
    v.Field("itemLazangTemplate", itemLazangTemplate);
    v.Field("lazangContainer", lazangContainer);
    v.Field("itemPaintTemplate", itemPaintTemplate);
    v.Field("paintContainer", paintContainer);
    v.Field("carsScroll", carsScroll);
    v.Field("lazangScroll", lazangScroll);
    v.Field("paintScroll", paintScroll);
    v.Field("spawnPosition", spawnPosition);
    v.Field("spawnPointTag", spawnPointTag);
    v.Field("nextScene", nextScene);
    v.Field("repairBttnGO", repairBttnGO);
    v.Field("moneyPanelCanvas", moneyPanelCanvas);
    v.Field("freeMoneyBttn", freeMoneyBttn);
    v.Field("shopBttn", shopBttn);
    v.Field("settingsBttn", settingsBttn);
    v.Field("nextBttn", nextBttn);
    v.Field("previousBttn", previousBttn);
    v.Field("pictureHiddenObjects", pictureHiddenObjects);
    v.Field("turntableSpeed", turntableSpeed);
}

// Buttons and toggles that are not set are passed over. Each handler captures `this`, so its
// connection is kept in connections_, which OnDestroy clears.
void GarageUI::OnCreate() {
    auto click = [this](platform::Button* b, void (GarageUI::*handler)()) {
        if (b) connections_.Add(b->onClick.Connect([this, handler] { (this->*handler)(); }));
    };
    auto tab = [this](platform::Toggle* t, void (GarageUI::*handler)(bool)) {
        if (t) connections_.Add(t->onValueChanged.Connect([this, handler](bool on) { (this->*handler)(on); }));
    };
    tab(carToggle.Get(), &GarageUI::OnCarBttn);
    tab(lazangToggle.Get(), &GarageUI::OnLazangBttn);
    tab(paintToggle.Get(), &GarageUI::OnPaintBttn);
    if (DetailCarInfoUI* d = detailCarInfo.Get()) {
        click(d->unlockBttn.Get(), &GarageUI::BuySelectedCar);
        click(d->useBttn.Get(), &GarageUI::PlaySelectedCar);
        click(d->watchAdsBttn.Get(), &GarageUI::WatchAdsUnlockCar);
    }
    // The base type is enough here: the three buttons belong to DetailCarInfoUI, from which the
    // rim and paint panels derive.
    if (DetailCarInfoUI* d = detailLazangInfo.Get()) {
        click(d->unlockBttn.Get(), &GarageUI::BuySelectedLazang);
        click(d->useBttn.Get(), &GarageUI::PlaySelectedLazang);
        click(d->watchAdsBttn.Get(), &GarageUI::WatchAdsUnlockLazang);
    }
    if (DetailCarInfoUI* d = detailPaintInfo.Get()) {
        click(d->unlockBttn.Get(), &GarageUI::BuySelectedPaint);
        click(d->useBttn.Get(), &GarageUI::PlaySelectedPaint);
        click(d->watchAdsBttn.Get(), &GarageUI::WatchAdsUnlockPaint);
    }
    click(freeMoneyBttn.Get(), &GarageUI::GetMoneyFromFreeAds);
    click(shopBttn.Get(), &GarageUI::OnShopButton);
    click(settingsBttn.Get(), &GarageUI::OnSettingsBttn);
    click(nextBttn.Get(), &GarageUI::NextVehicle);
    click(previousBttn.Get(), &GarageUI::PreviousVehicle);
    if (GameObject* repair = repairBttnGO.Get())
        click(repair->GetComponent<platform::Button>(), &GarageUI::OnRepairBttn);
}

void GarageUI::OnStart() {
    staticScript = this;
    // Whichever way the shown car changes (a card, the arrows), the camera
    // turns to it: a target left on the hidden car would show an empty table.
    connections_.Add(VehicleManager::Get().playerVehicleChanged.Connect([this](VehicleController*) {
        SetCameraMode(VehicleCamera::Mode::ThirdPerson);
        PointCamera();
    }));
    connections_.Add(
        platform::Bus::Listen(GameConstants::MONEY_CHANGED_EVENT, [this](int money) { OnMoneyChange(money); }));

    // An authored spawnPosition wins; the tag is searched only when there is none. This comes
    // before CreateCars, which places the cars there.
    if (!spawnPosition && !spawnPointTag.empty()) spawnPosition = GameObject::FindWithTag(spawnPointTag);
    selectedIndex = UserProgress::SelectedVehicleID();
    // Made and given its hidden objects before CreateCars, which renders each car as soon as it is
    // spawned.
    previews_ = std::make_unique<CarPreviews>();
    previews_->hiddenObjects = pictureHiddenObjects;
    CreateCars();
    ShowCarAt(selectedIndex);

    // Set before InitCarList, which selects the card that carries this id.
    ActiveCarID = UserProgress::SelectedVehicleID();
    tab_ = Tab::Cars;
    ShowPanel(Tab::Cars);
    InitCarList();
    // Called outright, so the panel, the car and the camera are set even when no card could be
    // made.
    OnSelectedCarChanging(ActiveCarID);
    // The listener above hears only later changes, so the first amount is written here.
    OnMoneyChange(UserProgress::Money());
    // Without notice, because the cars tab has just been set up by hand and OnCarBttn need not do
    // it again.
    if (platform::Toggle* t = carToggle.Get()) t->SetIsOnWithoutNotify(true);
}

void GarageUI::OnDestroy() {
    connections_.Clear();
    // Cleared only while it still names this screen: another garage that has started since will
    // have put itself there.
    if (staticScript.Get() == this) staticScript = nullptr;
}

// ---- the cars on the turntable ----------------------------------------------------

VehicleController* GarageUI::ShownCar() const { return VehicleManager::Get().playerVehicle(); }

// Looked up on each call, so it follows ActiveCarID. Null when there is no catalogue or it does
// not hold the id; the callers then leave early.
const CarInfo* GarageUI::ActiveCar() const {
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    return catalogue ? catalogue->FindCar(ActiveCarID) : nullptr;
}

// Each car is spawned, dressed, pictured and hidden before the next one comes, because they all
// stand on the same spot and would otherwise be in each other's pictures. A car that cannot be
// spawned is left out of spawned_, so positions there can differ from those in the template list.
void GarageUI::CreateCars() {
    VehicleManager& vm = VehicleManager::Get();
    const platform::VehicleTemplateList* list = vm.templates();
    if (!list) return;  // the asset loader has said why
    // A screen opened on its own (a test, a tool) has no showroom around it:
    // the cars stand where the screen is.
    const platform::Transform& at = spawnPosition ? spawnPosition->transform() : transform();
    const platform::Vec3 position = at.position();
    const platform::Quat rotation = at.rotation();
    for (const platform::VehicleTemplateEntry& entry : list->cars) {
        VehicleController* car = vm.Spawn(entry.templateName, position, rotation, VehicleManager::SpawnMode::Shown);
        if (!car) continue;  // the vehicle package has said why
        // The garage shows each car as it is driven: its stored rim and paint.
        VehicleProgress::ApplyLastUsedLook(*car);
        // Taken after the stored look is applied and before the car is hidden; in any other order
        // the picture would lack the look or the car.
        if (previews_) previews_->Render(*car);
        car->gameObject().SetActive(false);
        spawned_.emplace_back(car);
    }
    // By now the spawned cars are hidden, so the spot is free for the wheels.
    if (previews_) previews_->RenderRims(position);
    turntableYaw_ = 0.f;
}

// `index` counts from 1: position 3 is spawned_[2]. A position outside the list, such as 7 of 5,
// is reported and shows the first car.
void GarageUI::ShowCarAt(int index) {
    if (spawned_.empty()) return;
    if (index < 1 || index > static_cast<int>(spawned_.size())) {
        Log::Error("Garage: no car at position {} of {}; showing the first", index, spawned_.size());
        index = 1;
    }
    // All are hidden before one is shown, so two cars never share the turntable.
    for (const Ref<VehicleController>& car : spawned_)
        if (car) car->gameObject().SetActive(false);
    VehicleController* shown = spawned_[static_cast<size_t>(index - 1)].Get();
    if (!shown) return;
    shown->gameObject().SetActive(true);
    // ShownCar reads the player vehicle back, so the framing, the turning and the rim and paint
    // previews all follow from this call.
    VehicleManager::Get().SetPlayerVehicle(shown);
}

void GarageUI::ShowCarWithId(int id) {
    // An id is matched against the spawned cars and turned into a position from 1, as ShowCarAt
    // expects: a match at index 2 asks for position 3. Ids need not run in list order.
    for (size_t i = 0; i < spawned_.size(); ++i)
        if (spawned_[i] && spawned_[i]->vehicleId == id) {
            ShowCarAt(static_cast<int>(i) + 1);
            return;
        }
    Log::Error("Garage: no car template carries id {}", id);
}

void GarageUI::NextVehicle() {
    const int n = static_cast<int>(spawned_.size());
    if (n == 0) return;
    // Wraps at the end: with 5 cars, 4 goes to 5 and 5 goes to 1. A value above 5 also lands on 1.
    selectedIndex = selectedIndex >= n ? 1 : selectedIndex + 1;
    ShowCarAt(selectedIndex);
}

void GarageUI::PreviousVehicle() {
    const int n = static_cast<int>(spawned_.size());
    if (n == 0) return;
    // Wraps the other way: with 5 cars, 1 goes to 5, and so does anything below 1.
    selectedIndex = selectedIndex <= 1 ? n : selectedIndex - 1;
    ShowCarAt(selectedIndex);
}

void GarageUI::DeSelectVehicle() {
    VehicleManager::Get().DeregisterPlayerVehicle();
    if (selectedIndex < 1 || selectedIndex > static_cast<int>(spawned_.size())) return;
    VehicleController* car = spawned_[static_cast<size_t>(selectedIndex - 1)].Get();
    if (!car) return;
    // Goes back to the spawn point's own rotation, without the angle the turntable had added.
    const platform::Transform& at = spawnPosition ? spawnPosition->transform() : transform();
    // Transport also stops the body: no speed, no spin, no forces left.
    car->Transport(at.position(), at.rotation());
    car->StopEngine();
    car->SetCanControl(false);
    if (auto* body = car->GetComponent<platform::Rigidbody>()) body->ResetInertiaTensor();
}

// Found by tag once and then kept. While there is no such camera each call searches again and
// returns null, which the callers check.
VehicleCamera* GarageUI::GarageCamera() {
    if (!camera_)
        if (GameObject* go = GameObject::FindWithTag("MainCamera")) camera_ = go->GetComponent<VehicleCamera>();
    return camera_.Get();
}

void GarageUI::SetCameraMode(VehicleCamera::Mode mode) {
    if (VehicleCamera* cam = GarageCamera()) cam->SetMode(mode);
}

void GarageUI::PointCamera() {
    if (VehicleCamera* cam = GarageCamera()) cam->SetTarget(ShownCar());
}

// The part of the screen not covered by the panel, the card list and the top bar, in pixels with y
// counted upwards. On a screen 1920 wide, a panel at x 40 and 400 wide gives a left edge of 440
// and a right edge of 1880, since its margin of 40 is repeated on the right.
platform::UIRect GarageUI::FreeArea() const {
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    // False for a widget that is missing, hidden or without size. ShowPanel hides the other tabs'
    // panels and lists, so only those of the current tab take space.
    auto rectOf = [](const platform::Component* c, platform::UIRect& out) {
        const platform::RectTransform* r = c ? platform::RectTransform::Of(c->gameObject()) : nullptr;
        if (!r || !c->gameObject().activeInHierarchy()) return false;
        out = r->screenRect();
        return out.width > 0.f && out.height > 0.f;
    };
    float left = 0.f, right = w, bottom = 0.f, top = h;
    platform::UIRect r;
    // The tab's panel (all three are as wide), mirrored for the right margin;
    // the tab's card list; the top bar.
    const platform::Component* panels[] = {detailCarInfo.Get(), detailLazangInfo.Get(), detailPaintInfo.Get()};
    for (const platform::Component* panel : panels)
        if (rectOf(panel, r)) left = std::max(left, r.x + r.width), right = std::min(right, w - r.x);
    const platform::Component* lists[] = {carsScroll.Get(), lazangScroll.Get(), paintScroll.Get()};
    for (const platform::Component* list : lists)
        if (rectOf(list, r)) bottom = std::max(bottom, r.y + r.height);
    if (rectOf(settingsBttn.Get(), r)) top = std::min(top, r.y);
    // Under a fifth of the screen either way, 384 of 1920 pixels for example, the rectangles are
    // not usable yet, and the whole screen is taken instead.
    if (right - left < 0.2f * w || top - bottom < 0.2f * h) return {0.f, 0.f, w, h};  // no layout yet
    return {left, bottom, right - left, top - bottom};
}

// Called every frame but does its work only when the car or the free area has changed, as after a
// change of tab or window size.
void GarageUI::FrameShownCar() {
    VehicleController* car = ShownCar();
    VehicleCamera* cam = GarageCamera();
    if (!car || !cam) return;
    const platform::UIRect area = FreeArea();
    if (car == framedCar_.Get() && area == framedArea_) return;
    // Must come before framedCar_ is assigned, or the comparison would find no change. A new area
    // alone reuses the extent measured for this car.
    if (car != framedCar_.Get()) framedExtent_ = TurntableFraming::Measure(*car);
    framedCar_ = car;
    framedArea_ = area;
    const platform::Vec2 screen(static_cast<float>(platform::Screen::width()),
                                static_cast<float>(platform::Screen::height()));
    // The view is worked out from the camera's baseFov and the measured extent, then written to
    // the camera as distance, heights and lens shift, which together place the car inside the free
    // area.
    const TurntableFraming::View view = TurntableFraming::Frame(framedExtent_, cam->baseFov, screen, area);
    cam->distance = view.distance;
    cam->height = view.height;
    cam->lookHeight = view.lookHeight;
    if (auto* lens = cam->GetComponent<platform::Camera>()) lens->lensShift = view.lensShift;
}

void GarageUI::Update() {
    FrameShownCar();
    if (VehicleController* car = ShownCar()) {
        const auto* damage = car->GetComponent<platform::VehicleDamage>();
        if (GameObject* repair = repairBttnGO.Get()) {
            // A car without a damage component counts as whole, so the repair button is hidden for
            // it.
            const bool damaged = damage && damage->Health() < 100;
            // Runs each frame, so the object is touched only when its state has to change.
            if (repair->activeSelf() != damaged) repair->SetActive(damaged);
        }
    }
    TurnTable(platform::Time::deltaTime());
}

// The yaw belongs to the turntable, not to the car: a newly chosen car takes over the angle the
// last one had reached. A speed of 0 leaves the car where it stands.
void GarageUI::TurnTable(float dt) {
    VehicleController* car = ShownCar();
    if (!car || turntableSpeed == 0.f) return;
    const platform::Transform& at = spawnPosition ? spawnPosition->transform() : transform();
    turntableYaw_ += turntableSpeed * dt;
    // Keeps the angle small during a long visit: 350 plus 20 makes 370, which becomes 10.
    if (turntableYaw_ >= 360.f) turntableYaw_ -= 360.f;
    // The rotation is rebuilt from the spawn point's each frame instead of being added to the
    // car's own, so rounding does not build up. The turn stands on the left of the product, so it
    // goes round the world's vertical axis even when the spawn point is tilted.
    const platform::Quat turn = glm::angleAxis(glm::radians(turntableYaw_), platform::Vec3(0.f, 1.f, 0.f));
    car->Transport(at.position(), turn * at.rotation());
}

// ---- the lists ---------------------------------------------------------------------

template <class Card>
Card* GarageUI::MakeCard(const std::string& templateName, platform::RectTransform* container) {
    // Null is the answer to every failure here, and the list builders stop at the first null, as
    // the next card would come from the same template and container.
    if (!container) return nullptr;
    GameObject* go = platform::Content::Instantiate(templateName, &container->transform());
    if (!go) return nullptr;  // the loader has said why
    Card* card = go->GetComponent<Card>();
    if (!card) {
        Log::Error("Garage: card template \"{}\" has no card component on its root; the list stops there",
                   templateName);
        // The object already sits in the container, so it is removed rather than left there as a
        // stray entry.
        GameObject::Destroy(go);
        return nullptr;
    }
    // The cards of one container share its toggle group, when it has one.
    if (platform::Toggle* t = card->toggle())
        if (auto* group = container->gameObject().GetComponent<platform::ToggleGroup>()) t->SetGroup(group);
    return card;
}

// Builds the car cards once; they stay for the whole visit, since the catalogue's cars do not
// depend on what is selected. The cards already made are kept when a later one fails.
void GarageUI::InitCarList() {
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    if (!catalogue) return;
    for (const CarInfo& info : catalogue->carInfos) {
        ShopItemCarUI* card = MakeCard<ShopItemCarUI>(itemCarTemplate, carsContainer.Get());
        if (!card) return;
        card->Init(info);
        if (previews_) card->SetPreview(previews_->Picture(info.id));
        card->AddListener([this](int id) { OnSelectedCarChanging(id); });
        card->gameObject().SetActive(true);
        carCards_.emplace_back(card);
        // Comes last, when the card has its data, its listener and is active.
        if (info.id == ActiveCarID) {
            card->Select();
            Log::Info("active ui {}", info.id);
        }
    }
}

// Cards are reused between cars. After a car with 4 rims, one with 6 refills those 4 and makes 2
// more. After a car with more rims the surplus cards stay hidden, because HideCards hid them all
// when the tab was left.
void GarageUI::InitLazangList() {
    const CarInfo* car = ActiveCar();
    if (!car) return;
    // The tab opens on the rim this car last used, not on one merely looked at before.
    ActiveLazangID = UserProgress::GetLastUsedRim(ActiveCarID);
    for (size_t i = 0; i < car->rimInfos.size(); ++i) {
        LazangShopItemUI* card = i < rimCards_.size() ? rimCards_[i].Get() : nullptr;
        if (card) {
            // A reused card still has the listener from its last filling; it is dropped before a
            // new one is added below.
            card->ClearListener();
        } else {
            card = MakeCard<LazangShopItemUI>(itemLazangTemplate, lazangContainer.Get());
            if (!card) return;
            rimCards_.emplace_back(card);
        }
        // Set before Init because ownership is stored per car and rim: the same rim can be owned
        // on one car and locked on another.
        card->CarId = ActiveCarID;
        card->Init(car->rimInfos[i]);
        if (previews_) card->SetPreview(previews_->RimPicture(car->rimInfos[i].id));
        card->AddListener([this](int id) { OnSelectedLazangChanging(id); });
        card->gameObject().SetActive(true);
        if (car->rimInfos[i].id == ActiveLazangID) card->Select();
    }
}

// Works as InitLazangList does, with the same reuse of cards, but sets no picture, since previews_
// holds pictures of cars and rims only.
void GarageUI::InitPaintList() {
    const CarInfo* car = ActiveCar();
    if (!car) return;
    ActivePaintID = UserProgress::GetLastUsedPaint(ActiveCarID);
    for (size_t i = 0; i < car->paintInfos.size(); ++i) {
        PaintShopItemUI* card = i < paintCards_.size() ? paintCards_[i].Get() : nullptr;
        if (card) {
            card->ClearListener();
        } else {
            card = MakeCard<PaintShopItemUI>(itemPaintTemplate, paintContainer.Get());
            if (!card) return;
            paintCards_.emplace_back(card);
        }
        card->CarId = ActiveCarID;
        card->Init(car->paintInfos[i]);
        card->AddListener([this](int id) { OnSelectedPaintChanging(id); });
        card->gameObject().SetActive(true);
        if (car->paintInfos[i].id == ActivePaintID) card->Select();
    }
}

// Cards are hidden, not destroyed, so that the next opening of the tab can fill them again.
void GarageUI::HideCards(bool rims, bool paints) {
    if (rims)
        for (const auto& c : rimCards_) SetShown(c, false);
    if (paints)
        for (const auto& c : paintCards_) SetShown(c, false);
}

// Shows one tab's panel and list and hides the other two pairs. FreeArea relies on this to measure
// the right ones.
void GarageUI::ShowPanel(Tab tab) {
    SetShown(detailCarInfo, tab == Tab::Cars);
    SetShown(detailLazangInfo, tab == Tab::Rims);
    SetShown(detailPaintInfo, tab == Tab::Paints);
    SetShown(carsScroll, tab == Tab::Cars);
    SetShown(lazangScroll, tab == Tab::Rims);
    SetShown(paintScroll, tab == Tab::Paints);
}

// ---- tabs ----------------------------------------------------------------------------

void GarageUI::OnCarBttn(bool isSelect) {
    // The toggle also reports being turned off; the tab that is left does nothing, and the one
    // that is entered does all the work.
    if (!isSelect) return;
    SetCameraMode(VehicleCamera::Mode::ThirdPerson);
    ShowCars();
}

void GarageUI::OnLazangBttn(bool isSelect) {
    if (!isSelect) return;
    ShowLazangs();
    SetCameraMode(VehicleCamera::Mode::WheelCloseUp);
}

void GarageUI::OnPaintBttn(bool isSelect) {
    if (!isSelect) return;
    ShowPaint();
    SetCameraMode(VehicleCamera::Mode::Fixed);
}

void GarageUI::ShowCars() {
    tab_ = Tab::Cars;
    // Normally built in OnStart; an empty list, as when the catalogue was not there yet, gets
    // another try.
    if (carCards_.empty()) InitCarList();
    ShowPanel(Tab::Cars);
    HideCards(true, true);
}

void GarageUI::ShowLazangs() {
    tab_ = Tab::Rims;
    // Set before the list is filled, because selecting a card there can lead to UpdateInfo, which
    // needs to know the car.
    if (DetailLazangInfoUI* d = detailLazangInfo.Get()) d->CarId = ActiveCarID;
    InitLazangList();
    ShowPanel(Tab::Rims);
    // The rim cards have just been filled, so only the paint cards are hidden.
    HideCards(false, true);
}

void GarageUI::ShowPaint() {
    tab_ = Tab::Paints;
    // As for rims, the panel learns its car before any paint is selected.
    if (DetailPaintInfoUI* d = detailPaintInfo.Get()) d->CarId = ActiveCarID;
    InitPaintList();
    ShowPanel(Tab::Paints);
    HideCards(true, false);
}

// ---- choosing ---------------------------------------------------------------------------

void GarageUI::OnSelectedCarChanging(int userClickCarId) {
    // Set first, because ActiveCar looks up this id.
    ActiveCarID = userClickCarId;
    const CarInfo* car = ActiveCar();
    if (!car) {
        Log::Error("Garage: car {} is not in the catalogue", userClickCarId);
        return;
    }
    if (DetailCarInfoUI* d = detailCarInfo.Get()) {
        // Written straight to the field, before UpdateInfo: SetEngineTorque would redraw the rows
        // at once, while the panel still holds the car chosen before.
        for (const Ref<VehicleController>& spawned : spawned_)
            if (spawned && spawned->vehicleId == car->id) d->engineTorque = spawned->tuning.maxEngineTorque;
        d->UpdateInfo(*car);
        if (previews_) d->SetPreview(previews_->Picture(car->id));
    }
    // Goes by id through the spawned cars, as the catalogue and the template list need not have
    // the same order.
    ShowCarWithId(ActiveCarID);
    PointCamera();
}

// Puts the rim on the shown car as a preview, owned or not. Nothing is stored until
// PlaySelectedLazang.
void GarageUI::OnSelectedLazangChanging(int userClickLazangId) {
    ActiveLazangID = userClickLazangId;
    Log::Info("Selected lazang {}", userClickLazangId);
    const CarInfo* car = ActiveCar();
    const RimInfo* rim = car ? car->FindRim(userClickLazangId) : nullptr;
    if (!rim) return;
    if (DetailLazangInfoUI* d = detailLazangInfo.Get()) d->UpdateInfo(*rim);
    // Rim ids count from 1 and the wheel index passed on is one less: rim 3 asks for index 2.
    if (VehicleController* shown = ShownCar()) platform::VehicleCustomizer::ChangeWheels(*shown, rim->id - 1, true);
}

// A preview as well: the colours go on the shown car, and PlaySelectedPaint stores the choice if
// the paint is owned.
void GarageUI::OnSelectedPaintChanging(int userClickPaintId) {
    Log::Info("Selected paint {}", userClickPaintId);
    ActivePaintID = userClickPaintId;
    const CarInfo* car = ActiveCar();
    const PaintInfo* paint = car ? car->FindPaint(userClickPaintId) : nullptr;
    if (!paint) return;
    if (DetailPaintInfoUI* d = detailPaintInfo.Get()) d->UpdateInfo(*paint);
    if (VehicleController* shown = ShownCar()) platform::VehicleCustomizer::SetColorSet(*shown, paint->namedColors);
}

// ---- buying and confirming ------------------------------------------------------------

void GarageUI::BuySelectedCar() {
    const CarInfo* car = ActiveCar();
    // The ownership test stops a second payment for the same car. Money equal to the price is
    // enough.
    if (!car || car->IsUnlocked() || UserProgress::Money() < car->price) return;
    UserProgress::SetMoney(UserProgress::Money() - car->price);
    // SetIsUnlocked changes the record, while ActiveCar hands it out as const, hence the cast.
    const_cast<CarInfo*>(car)->SetIsUnlocked(true);
    Log::Info("Bought car {} for {}", car->id, car->price);
    // Only the bought car's card changes; Refresh then swaps the panel's unlock button for the use
    // button.
    for (const auto& card : carCards_)
        if (card && card->ID() == car->id) card->SetLock(true);
    if (DetailCarInfoUI* d = detailCarInfo.Get()) d->Refresh();
}

void GarageUI::BuySelectedLazang() {
    const CarInfo* car = ActiveCar();
    const RimInfo* rim = car ? car->FindRim(ActiveLazangID) : nullptr;
    // All tests come before the first write, so a refused purchase changes neither the money nor
    // the ownership. Ownership is asked for this car and rim together.
    if (!rim || UserProgress::GetRimUnlocked(ActiveCarID, rim->id) || UserProgress::Money() < rim->price) return;
    UserProgress::SetMoney(UserProgress::Money() - rim->price);
    UserProgress::SetRimUnlocked(ActiveCarID, rim->id, true);
    Log::Info("Bought rim {} of car {} for {}", rim->id, ActiveCarID, rim->price);
    for (const auto& card : rimCards_)
        if (card && card->ID() == rim->id) card->SetLock(true);
    if (DetailLazangInfoUI* d = detailLazangInfo.Get()) d->Refresh();
}

// Buying only unlocks the paint for this car. Making it the car's stored paint is a separate step,
// done by PlaySelectedPaint.
void GarageUI::BuySelectedPaint() {
    const CarInfo* car = ActiveCar();
    const PaintInfo* paint = car ? car->FindPaint(ActivePaintID) : nullptr;
    if (!paint || UserProgress::GetPaintUnlocked(ActiveCarID, paint->id) || UserProgress::Money() < paint->price)
        return;
    UserProgress::SetMoney(UserProgress::Money() - paint->price);
    UserProgress::SetPaintUnlocked(ActiveCarID, paint->id, true);
    Log::Info("Bought paint {} of car {} for {}", paint->id, ActiveCarID, paint->price);
    for (const auto& card : paintCards_)
        if (card && card->ID() == paint->id) card->SetLock(true);
    if (DetailPaintInfoUI* d = detailPaintInfo.Get()) d->Refresh();
}

void GarageUI::PlaySelectedCar() {
    const CarInfo* car = ActiveCar();
    // The use button shows only for an owned car; a key or a bot must not
    // drive off in one that is not.
    if (!car || !car->IsUnlocked()) return;
    if (ManagerAds* ads = ManagerAds::ins.Get()) ads->ShowInterstitial();
    // Stored before the load is requested, so the choice is already in place when the game scene
    // starts.
    UserProgress::SetSelectedVehicleID(ActiveCarID);
    Log::Info("Driving off in car {}", ActiveCarID);
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) {
        Log::Error("Garage: no scene loader; cannot drive off");
        return;
    }
    loader->LoadLevel(LevelLoader::GAME_SCENE, [] { UserProgress::SetPlayingMode(PlayingMode::OpenWorldMode); });
}

void GarageUI::PlaySelectedLazang() {
    // The use button shows only for an owned rim.
    if (!UserProgress::GetRimUnlocked(ActiveCarID, ActiveLazangID)) return;
    // CreateCars and InitLazangList rely on this stored rim: the first dresses the car with it on
    // the next visit, the second selects its card.
    UserProgress::SetLastUsedRim(ActiveCarID, ActiveLazangID);
    Log::Info("Car {} wears rim {}", ActiveCarID, ActiveLazangID);
    // Turning the toggle on leads to OnCarBttn, which brings back the cars tab and its camera.
    if (platform::Toggle* t = carToggle.Get()) t->SetIsOn(true);
}

void GarageUI::PlaySelectedPaint() {
    // A paint that is only being previewed must not be stored, for example when this is reached by
    // key.
    if (!UserProgress::GetPaintUnlocked(ActiveCarID, ActivePaintID)) return;
    UserProgress::SetLastUsedPaint(ActiveCarID, ActivePaintID);
    Log::Info("Car {} wears paint {}", ActiveCarID, ActivePaintID);
    if (platform::Toggle* t = carToggle.Get()) t->SetIsOn(true);
}

// ---- the other buttons -------------------------------------------------------------------

void GarageUI::GetMoneyFromFreeAds() {
    // Without an ad manager nothing is shown and nothing is paid.
    ManagerAds* ads = ManagerAds::ins.Get();
    if (!ads) return;
    // An ad closed before its end pays too.
    ads->ShowRewarded([](bool) { UserProgress::SetMoney(UserProgress::Money() + kFreeAdsMoney); });
}

void GarageUI::OnShopButton() { ShopUI::Show(); }
void GarageUI::OnSettingsBttn() { SettingUI::Show(); }
void GarageUI::OnRepairBttn() { SeriouslyDamagedUI::Show(); }

// Counts the label up from 0 to the new amount in whole numbers, then replaces the last one with
// the short form from ToKMB.
void GarageUI::OnMoneyChange(int currentValue) {
    platform::Label* label = moneyTxt.Get();
    if (!label) return;
    platform::Tweens::KillTarget(label);  // each change counts from 0 again
    // The callbacks hold a reference and test it, because the label can be destroyed while the
    // count is still running.
    const Ref<platform::Label> ref(label);
    // The count runs in float, which cannot hold every whole number above 16,777,216. The final
    // text is made from the integer, so rounding shows only on the way.
    platform::Tweens::To(0.f, static_cast<float>(currentValue), kMoneyCountDuration,
                         [ref](float v) {
                             if (ref) WriteInt(*ref, static_cast<long long>(v));
                         })
        .SetUnscaled()
        .SetTarget(label)
        .OnComplete([ref, currentValue] {
            if (ref) ref->SetText(ExtensionMethods::ToKMB(currentValue));
        });
}

}  // namespace game
