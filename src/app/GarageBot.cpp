/*
 * Plays the garage as a person would, then hands the game to Autopilot. The routine Play gets into
 * the garage, takes a plan from the mode or from ChooseForMe, and has TouchesFor turn each step
 * into widgets to press. It presses them through answerer_, swiping a list along when a card is
 * out of view, and then waits for the city and logs the car found there. Update runs beside it and
 * answers dialogs until handedOver_ is set. Play relies on that, because the answerer's press
 * timer advances only in Update.
 */
#include "GarageBot.h"

#include <algorithm>
#include <climits>
#include <cmath>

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
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace app {

using game::GarageUI;
using platform::Log;
using Kind = GaragePlan::Step::Kind;

namespace {

template <class Card>
Card* CardWithId(const std::vector<platform::Ref<Card>>& cards, int id) {
    // Empty references are passed over. When no card has the id the result is null, which Play
    // treats as a widget that is not on screen.
    for (const auto& c : cards)
        if (c && c->ID() == id) return c.Get();
    return nullptr;
}

platform::Button* UpgradeButton(game::DetailCarInfoUI& panel, Kind kind) {
    switch (kind) {
        case Kind::Speed: return panel.speedUpgradeBttn.Get();
        case Kind::Acceleration: return panel.accelerationUpgradeBttn.Get();
        case Kind::Handling: return panel.handlingUpgradeBttn.Get();
        // Stands for Nitro: TouchesFor calls this with the four upgrade kinds only.
        default: return panel.nitroUpgradeBttn.Get();
    }
}

// Looked up afresh on each call and null while there is no garage, so the panel helpers below and
// the lambdas in TouchesFor test it before use.
GarageUI* Garage() { return GarageUI::staticScript.Get(); }

// The three panels are handed out as DetailCarInfoUI, so that one member pointer, such as
// unlockBttn, serves cars, rims and paints alike.
game::DetailCarInfoUI* CarPanel() { return Garage() ? Garage()->detailCarInfo.Get() : nullptr; }
game::DetailCarInfoUI* RimPanel() { return Garage() ? Garage()->detailLazangInfo.Get() : nullptr; }
game::DetailCarInfoUI* PaintPanel() { return Garage() ? Garage()->detailPaintInfo.Get() : nullptr; }

// The widget lies inside the list's window (a card scrolled out of it is
// clipped, and a press there would land on whatever is beside it).
bool InView(const platform::ScrollRect* list, const platform::Component& widget) {
    if (!list) return true;
    const platform::RectTransform* view = list->viewport();
    const platform::RectTransform* rect = platform::RectTransform::Of(widget.gameObject());
    if (!view || !rect) return false;
    const platform::UIRect window = view->screenRect(), box = rect->screenRect();
    // Only the horizontal extent counts, as the swipes are horizontal too. Half a pixel of slack
    // absorbs rounding: with a window from 100 to 900, a card starting at 99.6 is in view and one
    // starting at 99.4 is not.
    return box.min().x >= window.min().x - 0.5f && box.max().x <= window.max().x + 0.5f;
}

}  // namespace

void GarageBot::OnStart() { StartRoutine(Play()); }

void GarageBot::Update() {
    // Unscaled time keeps the answerer's timers going while the game is paused.
    if (!handedOver_) answerer_.Update(platform::Time::unscaledDeltaTime());
}

// Works out one swipe without queuing it. False means that a swipe would not help: a rectangle is
// missing, or the widget is already within a pixel of the window's centre. Play then waits instead
// of swiping.
bool GarageBot::SwipeToward(const platform::ScrollRect& list, const platform::Component& widget, platform::Vec2& from,
                            platform::Vec2& to) {
    const platform::RectTransform* view = list.viewport();
    const platform::RectTransform* rect = platform::RectTransform::Of(widget.gameObject());
    if (!view || !rect) return false;
    const platform::UIRect window = view->screenRect();
    const platform::Vec2 centre = window.center();
    // The finger goes down in the middle of the list and moves the way the
    // content has to go, at most half the window at a time.
    const float reach = window.size().x * 0.5f;
    // For a window from 0 to 800 and a card centred at 1000, the shift is 400 - 1000 = -600,
    // clamped to -400, so the finger goes from 400 to 0. If the content follows it, the card is
    // then at 600 and the next swipe is -200.
    const float shift = std::clamp(centre.x - rect->screenRect().center().x, -reach, reach);
    if (std::abs(shift) < 1.f) return false;
    from = centre;
    to = centre + platform::Vec2(shift, 0.f);
    return true;
}

// Prefers the cheapest locked car the money covers, then the cheapest next upgrade of the active
// car, then no purchase. Each result ends with Drive, because Play goes on to wait for the city.
std::vector<GaragePlan::Step> GarageBot::ChooseForMe() const {
    const game::CarInforMonitor* catalogue = game::CarInforMonitor::Instance();
    GarageUI* g = GarageUI::staticScript.Get();
    if (!catalogue || !g) return {{Kind::Drive, 0}};
    const int money = game::UserProgress::Money();
    const game::CarInfo* cheapest = nullptr;
    // The strict comparison keeps the earlier car when two cost the same.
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
            // The price of moving up from step k is stored in step k itself. With four steps and k
            // = 1, steps[1].price pays for step 2; at k = 3 the ladder is finished and is passed
            // over, as is a negative index.
            const auto& steps = car->Ladder(ladder);
            const int k = game::UserProgress::GetVehicleUnlockedIndex(car->id, ladder);
            if (k < 0 || k + 1 >= static_cast<int>(steps.size())) continue;
            const int price = steps[static_cast<size_t>(k)].price;
            // Starting best at INT_MAX lets the first affordable upgrade in; on equal prices the
            // earlier ladder stays.
            if (price <= money && price < best) best = price, upgrade = GaragePlan::Step{kind, 0};
        }
    if (upgrade) {
        Log::Info("Autopilot: no car to buy; the cheapest upgrade costs {}", best);
        return {*upgrade, {Kind::Drive, 0}};
    }
    Log::Info("Autopilot: nothing to buy with {}", money);
    return {{Kind::Drive, 0}};
}

// Lists the presses for one step, in order, without making them. A Touch holds functions that find
// its widget and list, not pointers, because Play runs over many frames in which panels and cards
// can change.
std::vector<GarageBot::Touch> GarageBot::TouchesFor(const GaragePlan::Step& step) const {
    using platform::Component;
    using platform::ScrollRect;
    using Panel = game::DetailCarInfoUI* (*)();
    // The last field set to true makes Play pass over a tab that is already on.
    auto tab = [](const char* name, platform::Ref<platform::Toggle> GarageUI::*toggle) {
        return Touch{std::string("the ") + name + " tab",
                     [toggle]() -> Component* { return Garage() ? (Garage()->*toggle).Get() : nullptr; }, nullptr,
                     true};
    };
    auto button = [](const char* what, Panel panel, platform::Ref<platform::Button> game::DetailCarInfoUI::*b) {
        return Touch{what,
                     [panel, b]() -> Component* {
                         game::DetailCarInfoUI* d = panel();
                         return d ? (d->*b).Get() : nullptr;
                     },
                     nullptr, false};
    };
    auto card = [](std::string what, std::function<Component*(GarageUI&)> find,
                   platform::Ref<ScrollRect> GarageUI::*scroll) {
        // find is copied into the closure, since the parameter itself is gone by the time Play
        // calls it.
        return Touch{std::move(what), [find]() -> Component* { return Garage() ? find(*Garage()) : nullptr; },
                     [scroll]() -> ScrollRect* { return Garage() ? (Garage()->*scroll).Get() : nullptr; }, true};
    };
    const int id = step.id;
    const std::string n = std::to_string(id);
    using Detail = game::DetailCarInfoUI;
    switch (step.kind) {
        case Kind::Car:
            return {tab("cars", &GarageUI::carToggle),
                    card("car " + n + "'s card",
                         [id](GarageUI& g) -> Component* { return CardWithId(g.cachedCarShopItems(), id); },
                         &GarageUI::carsScroll),
                    button("\"Buy car\"", &CarPanel, &Detail::unlockBttn)};
        case Kind::Speed:
        case Kind::Acceleration:
        case Kind::Handling:
        case Kind::Nitro: {
            const Kind kind = step.kind;
            // There is no tab or card to press first: the upgrade goes to whatever car the car
            // panel shows at that moment.
            return {{"\"Upgrade\"",
                     [kind]() -> Component* { return CarPanel() ? UpgradeButton(*CarPanel(), kind) : nullptr; },
                     nullptr, false}};
        }
        case Kind::Rim:
            // Both the buying and the using button are listed; Play drops a touch whose widget is
            // not active and carries on with the next.
            return {tab("rims", &GarageUI::lazangToggle),
                    card("rim " + n + "'s card",
                         [id](GarageUI& g) -> Component* { return CardWithId(g.cachedLazangShopItems(), id); },
                         &GarageUI::lazangScroll),
                    button("\"Buy rim\"", &RimPanel, &Detail::unlockBttn),
                    button("\"Use rim\"", &RimPanel, &Detail::useBttn)};
        case Kind::Paint:
        case Kind::LookAtPaint: {
            std::vector<Touch> touches = {
                tab("paints", &GarageUI::paintToggle),
                card("paint " + n + "'s card",
                     [id](GarageUI& g) -> Component* { return CardWithId(g.cachedPaintShopItems(), id); },
                     &GarageUI::paintScroll)};
            // Looking only selects the paint's card and goes back to the cars tab, with no press
            // on the buying or using button.
            if (step.kind == Kind::LookAtPaint) {
                touches.push_back(tab("cars", &GarageUI::carToggle));
            } else {
                touches.push_back(button("\"Buy paint\"", &PaintPanel, &Detail::unlockBttn));
                touches.push_back(button("\"Use paint\"", &PaintPanel, &Detail::useBttn));
            }
            return touches;
        }
        case Kind::Drive:
            // "Drive" is the car panel's own use button, hence the cars tab before it.
            return {tab("cars", &GarageUI::carToggle), button("\"Drive\"", &CarPanel, &Detail::useBttn)};
    }
    return {};
}

// Runs over many frames, in four stages: reach the garage, carry out the plan, wait for the
// player's car in the city, hand over. Pointers to scene objects are fetched again after a wait,
// since the objects may have gone in the meantime.
platform::Routine GarageBot::Play() {
    // The garage opens at once when the game starts in it; from the city
    // the HUD's garage button leads there, after its question.
    bool pressed = false;
    for (int frame = 0; !GarageUI::staticScript; ++frame) {
        game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
        platform::Button* garage = hud && hud->garageGO ? hud->garageGO->GetComponent<platform::Button>() : nullptr;
        // pressed limits this to a single press, made once more than 60 frames have passed and
        // nothing covers the button. From then on the other branch tries "OK" on each frame, and
        // PressButton holds it back until its interval since the last press is over.
        if (!pressed && garage && frame > 60 && DialogAnswerer::Reachable(*garage)) {
            Log::Info("Autopilot: pressing the HUD's \"Garage\"");
            answerer_.Press(*garage);
            pressed = true;
        } else if (pressed && answerer_.PressButton("OK", "OkButton")) {
            // "Back to garage?": its OK once the panel has come in.
            Log::Info("Autopilot: pressing \"OK\"");
        }
        // The equality logs the error once; the loop itself goes on waiting.
        if (frame == kPatienceFrames) Log::Error("Autopilot: no garage reached; start with --scene GarageScene");
        co_await platform::NextFrame();
    }
    co_await platform::WaitUnscaled(kActionGap);
    std::vector<GaragePlan::Step> plan;
    if (mode_.garagePlan.empty()) {
        // ChooseForMe needs the garage loaded, as it reads the active car from it; without one it
        // would plan nothing but Drive.
        plan = ChooseForMe();
    } else if (auto parsed = GaragePlan::Parse(mode_.garagePlan)) {
        plan = *parsed;
    }
    platform::Input& input = platform::Input::Get();
    constexpr int64_t kFinger = platform::Input::kMouseTouchId;
    constexpr int kSwipeFrames = 8;
    for (const GaragePlan::Step& step : plan) {
        for (const Touch& touch : TouchesFor(step)) {
            // One pass is one look at the widget, ending in a press, a swipe, a wait or giving up.
            // Both counters start again for each touch, and passes that swipe add to looks as
            // well.
            for (int looks = 0, swipes = 0;; ++looks) {
                platform::Component* widget = touch.widget();
                if (!widget || !widget->gameObject().activeInHierarchy()) {
                    Log::Info("Autopilot: {} is not on screen", touch.what);
                    break;
                }
                const auto* toggle = widget->gameObject().GetComponent<platform::Toggle>();
                // A toggle that is on already shows what the touch is after, so nothing is
                // pressed. Cards carry the same flag, which has an effect only if the card has a
                // Toggle.
                if (touch.skipWhenOn && toggle && toggle->isOn()) break;
                platform::ScrollRect* list = touch.list ? touch.list() : nullptr;
                // Both tests are needed: Reachable looks at the centre alone, while InView asks
                // for the widget's full width inside the list.
                if (DialogAnswerer::Reachable(*widget) && InView(list, *widget)) {
                    const auto* selectable = dynamic_cast<const platform::Selectable*>(widget);
                    Log::Info("Autopilot: pressing {}{}", touch.what,
                              selectable && !selectable->IsInteractable() ? " (it does not take presses now)" : "");
                    // The press is queued even when the widget is not interactable; only the log
                    // line differs.
                    answerer_.Press(*widget);
                    break;
                }
                platform::Vec2 from, to;
                // Without a list, or with the card already centred, moving the content cannot
                // uncover the widget.
                if (!list || !SwipeToward(*list, *widget, from, to)) {
                    // Something is over it for now (a panel sliding in or out): a moment later.
                    if (looks >= kPatience) {
                        const platform::RectTransform* rect = platform::RectTransform::Of(widget->gameObject());
                        const platform::Graphic* over =
                            rect ? platform::UISystem::RaycastAt(rect->screenRect().center()) : nullptr;
                        Log::Info("Autopilot: {} cannot be reached; \"{}\" is over it", touch.what,
                                  over ? over->gameObject().name() : std::string("nothing"));
                        break;
                    }
                    co_await platform::WaitUnscaled(kActionGap);
                    continue;
                }
                // Counting before comparing allows exactly kSwipes swipes: if it were 3, the
                // fourth attempt would give up.
                if (++swipes > kSwipes) {
                    Log::Info("Autopilot: {} cannot be reached", touch.what);
                    break;
                }
                // A finger's swipe along the list, a frame at a time.
                Log::Info("Autopilot: swiping the list {:.0f} px for {}", to.x - from.x, touch.what);
                input.QueuePointer(kFinger, platform::PointerPhase::Down, from);
                // The moves are spread over eight frames, one eighth of the way each: a shift of
                // -400 px goes in steps of 50. The cast avoids integer division, which would hold
                // the finger at the start until the last step.
                for (int i = 1; i <= kSwipeFrames; ++i) {
                    co_await platform::NextFrame();
                    input.QueuePointer(kFinger, platform::PointerPhase::Move,
                                       glm::mix(from, to, static_cast<float>(i) / kSwipeFrames));
                }
                co_await platform::NextFrame();
                // The release comes a frame after the final move and at the same point.
                input.QueuePointer(kFinger, platform::PointerPhase::Up, to);
                // Gives the list time to move before the next pass measures the card again.
                co_await platform::WaitUnscaled(kActionGap);
            }
            // Also waited after a touch that was skipped, so the next one never follows in the
            // same frame.
            co_await platform::WaitUnscaled(kActionGap);
        }
    }
    Log::Info("Autopilot: garage done with {} money left", game::UserProgress::Money());
    // The scene's name alone is not enough, as the player's car may not exist yet when the scene
    // becomes active. This wait has no time limit.
    co_await platform::WaitUntil([] {
        return platform::SceneManager::ActiveSceneName() == game::LevelLoader::GAME_SCENE &&
               platform::VehicleManager::Get().playerVehicle() != nullptr;
    });
    co_await platform::WaitUnscaled(0.5f);
    // Fetched again because the car seen by the condition may be gone half a second later; without
    // one the routine ends before the handover.
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    if (!car) co_return;
    // What the city really spawned, read off the car itself.
    int paint = 0;
    if (const game::CarInforMonitor* catalogue = game::CarInforMonitor::Instance())
        if (const game::CarInfo* info = catalogue->FindCar(car->vehicleId))
            for (const game::PaintInfo& p : info->paintInfos) {
                if (p.namedColors.empty()) continue;
                // A paint counts as the one in use when the shared colour under its first name
                // equals the catalogue's colour exactly. The first match wins, and paint stays 0
                // when there is none.
                const platform::Color* now = game::VehicleColorSetter::SharedColor(p.namedColors.front().name);
                if (now && *now == p.namedColors.front().color) {
                    paint = p.id;
                    break;
                }
            }
    // wheelModel is logged one higher, so a value of 2 reads as rim 3.
    Log::Info("Autopilot: in the city in car {}: top speed {:.1f} km/h, rim {}, paint {}", car->vehicleId,
              car->maxSpeed(), car->wheelModel + 1, paint);
    // Stops Update from driving answerer_ before the Autopilot component joins the same object.
    handedOver_ = true;
    gameObject().AddComponent<Autopilot>();
}

}  // namespace app
