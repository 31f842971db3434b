#include "GarageBot.h"

#include <climits>

#include "Autopilot.h"
#include "game/catalogue/CarInforMonitor.h"
#include "game/catalogue/VehicleColorSetter.h"
#include "game/driving/hud/TarmaqUI.h"
#include "game/flow/LevelLoader.h"
#include "game/garage/DetailCarInfoUI.h"
#include "game/garage/DetailLazangInfoUI.h"
#include "game/garage/DetailPaintInfoUI.h"
#include "game/garage/GarageUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "game/progress/UserProgress.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace app {

using game::GarageUI;
using platform::Log;
using Kind = GaragePlan::Step::Kind;

namespace {

template <class Card>
Card* CardWithId(const std::vector<platform::Ref<Card>>& cards, int id) {
    for (const auto& c : cards)
        if (c && c->ID() == id) return c.Get();
    return nullptr;
}

platform::Button* UpgradeButton(game::DetailCarInfoUI& panel, Kind kind) {
    switch (kind) {
        case Kind::Speed: return panel.speedUpgradeBttn.Get();
        case Kind::Acceleration: return panel.accelerationUpgradeBttn.Get();
        case Kind::Handling: return panel.handlingUpgradeBttn.Get();
        default: return panel.nitroUpgradeBttn.Get();
    }
}

void Tab(const platform::Ref<platform::Toggle>& toggle, const char* name) {
    if (platform::Toggle* t = toggle.Get()) {
        Log::Info("Autopilot: opening the {} tab", name);
        t->SetIsOn(true);
    }
}

}  // namespace

void GarageBot::OnStart() { StartRoutine(Play()); }

void GarageBot::Update() {
    if (!handedOver_) answerer_.Update(platform::Time::unscaledDeltaTime());
}

bool GarageBot::Press(platform::Button* button, const char* what) {
    if (!button || !button->gameObject().activeInHierarchy()) {
        Log::Info("Autopilot: {} is not on screen", what);
        return false;
    }
    Log::Info("Autopilot: pressing {}", what);
    button->Press();
    return true;
}

std::vector<GaragePlan::Step> GarageBot::ChooseForMe() const {
    const game::CarInforMonitor* catalogue = game::CarInforMonitor::Instance();
    GarageUI* g = GarageUI::staticScript.Get();
    if (!catalogue || !g) return {{Kind::Drive, 0}};
    const int money = game::UserProgress::Money();
    const game::CarInfo* cheapest = nullptr;
    for (const game::CarInfo& car : catalogue->carInfos)
        if (!car.IsUnlocked() && car.price <= money && (!cheapest || car.price < cheapest->price)) cheapest = &car;
    if (cheapest) {
        Log::Info("Autopilot: the cheapest car to buy is {} for {}", cheapest->id, cheapest->price);
        return {{Kind::Car, cheapest->id}, {Kind::Drive, 0}};
    }
    const game::CarInfo* car = catalogue->FindCar(g->ActiveCarID);
    std::optional<GaragePlan::Step> upgrade;
    int best = INT_MAX;
    if (car && car->IsUnlocked())
        for (auto [kind, ladder] : {std::pair{Kind::Speed, game::UpgradeKind::Speed},
                                    std::pair{Kind::Acceleration, game::UpgradeKind::Acceleration},
                                    std::pair{Kind::Handling, game::UpgradeKind::Handling},
                                    std::pair{Kind::Nitro, game::UpgradeKind::Nitro}}) {
            const auto& steps = car->Ladder(ladder);
            const int k = game::UserProgress::GetVehicleUnlockedIndex(car->id, ladder);
            if (k < 0 || k + 1 >= static_cast<int>(steps.size())) continue;
            const int price = steps[static_cast<size_t>(k)].price;
            if (price <= money && price < best) best = price, upgrade = GaragePlan::Step{kind, 0};
        }
    if (upgrade) {
        Log::Info("Autopilot: no car to buy; the cheapest upgrade costs {}", best);
        return {*upgrade, {Kind::Drive, 0}};
    }
    Log::Info("Autopilot: nothing to buy with {}", money);
    return {{Kind::Drive, 0}};
}

void GarageBot::Do(const GaragePlan::Step& step) {
    GarageUI* g = GarageUI::staticScript.Get();
    if (!g) return;
    switch (step.kind) {
        case Kind::Car: {
            Tab(g->carToggle, "cars");
            if (game::ShopItemCarUI* card = CardWithId(g->cachedCarShopItems(), step.id)) {
                Log::Info("Autopilot: choosing car {}", step.id);
                card->Select();
            }
            if (g->detailCarInfo) Press(g->detailCarInfo->unlockBttn.Get(), "\"Buy car\"");
            break;
        }
        case Kind::Speed:
        case Kind::Acceleration:
        case Kind::Handling:
        case Kind::Nitro:
            if (g->detailCarInfo) Press(UpgradeButton(*g->detailCarInfo, step.kind), "\"Upgrade\"");
            break;
        case Kind::Rim:
            Tab(g->lazangToggle, "rims");
            if (game::LazangShopItemUI* card = CardWithId(g->cachedLazangShopItems(), step.id)) card->Select();
            if (g->detailLazangInfo) {
                Press(g->detailLazangInfo->unlockBttn.Get(), "\"Buy rim\"");
                Press(g->detailLazangInfo->useBttn.Get(), "\"Use rim\"");
            }
            break;
        case Kind::Paint:
        case Kind::LookAtPaint:
            Tab(g->paintToggle, "paints");
            if (game::PaintShopItemUI* card = CardWithId(g->cachedPaintShopItems(), step.id)) card->Select();
            if (step.kind == Kind::LookAtPaint) {
                Tab(g->carToggle, "cars");
            } else if (g->detailPaintInfo) {
                Press(g->detailPaintInfo->unlockBttn.Get(), "\"Buy paint\"");
                Press(g->detailPaintInfo->useBttn.Get(), "\"Use paint\"");
            }
            break;
        case Kind::Drive:
            Tab(g->carToggle, "cars");
            if (g->detailCarInfo) Press(g->detailCarInfo->useBttn.Get(), "\"Drive\"");
            break;
    }
}

platform::Routine GarageBot::Play() {
    // The garage opens at once when the game starts in it; from the city
    // the HUD's garage button leads there, after its question.
    bool pressed = false;
    for (int frame = 0; !GarageUI::staticScript; ++frame) {
        game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
        if (!pressed && hud && hud->garageGO && frame > 60) {
            pressed = Press(hud->garageGO->GetComponent<platform::Button>(), "the HUD's \"Garage\"");
        } else if (pressed) {
            // "Back to garage?": its OK once the panel has come in.
            if (platform::Button* ok = answerer_.FindButton("OK", "OkButton")) Press(ok, "\"OK\"");
        }
        if (frame == kPatienceFrames) Log::Error("Autopilot: no garage reached; start with --scene GarageScene");
        co_await platform::NextFrame();
    }
    co_await platform::WaitUnscaled(kActionGap);
    std::vector<GaragePlan::Step> plan;
    if (mode_.garagePlan.empty()) {
        plan = ChooseForMe();
    } else if (auto parsed = GaragePlan::Parse(mode_.garagePlan)) {
        plan = *parsed;
    }
    for (const GaragePlan::Step& step : plan) {
        Do(step);
        co_await platform::WaitUnscaled(kActionGap);
    }
    Log::Info("Autopilot: garage done with {} money left", game::UserProgress::Money());
    co_await platform::WaitUntil([] {
        return platform::SceneManager::ActiveSceneName() == game::LevelLoader::GAME_SCENE &&
               platform::VehicleManager::Get().playerVehicle() != nullptr;
    });
    co_await platform::WaitUnscaled(0.5f);
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    if (!car) co_return;
    // What the city really spawned, read off the car itself.
    int paint = 0;
    if (const game::CarInforMonitor* catalogue = game::CarInforMonitor::Instance())
        if (const game::CarInfo* info = catalogue->FindCar(car->vehicleId))
            for (const game::PaintInfo& p : info->paintInfos) {
                if (p.namedColors.empty()) continue;
                const platform::Color* now = game::VehicleColorSetter::SharedColor(p.namedColors.front().name);
                if (now && *now == p.namedColors.front().color) {
                    paint = p.id;
                    break;
                }
            }
    Log::Info("Autopilot: in the city in car {}: top speed {:.1f} km/h, rim {}, paint {}", car->vehicleId,
              car->maxSpeed(), car->wheelModel + 1, paint);
    handedOver_ = true;
    gameObject().AddComponent<Autopilot>();
}

}  // namespace app
