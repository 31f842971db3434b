/*
 * Turns key and gamepad presses into the actions the garage's mouse controls lead to. Update reads
 * the input each frame and calls the static helpers, which work on the GarageUI they are given.
 * Selection state stays in GarageUI, as the current tab and its active id, so keys and clicks
 * cannot disagree about what is selected.
 */
#include "game/garage/GarageKeys.h"

#include <SDL2/SDL.h>

#include "game/garage/GarageUI.h"
#include "game/garage/LazangShopItemUI.h"
#include "game/garage/PaintShopItemUI.h"
#include "game/garage/ShopItemCarUI.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::GarageKeys);

void GarageKeys::Reflect(platform::FieldVisitor& v) { v.Field("garage", garage); }

void GarageKeys::OnCreate() {
    if (!garage) garage = gameObject().GetComponent<GarageUI>();
}

ShopItemUI* GarageKeys::SelectedCard(const GarageUI& g) {
    // Hidden cards are skipped: rim and paint cards are reused from car to car, so one that is not
    // on show may still carry a matching id.
    auto find = [](const auto& cards, int id) -> ShopItemUI* {
        for (const auto& c : cards)
            if (c && c->gameObject().activeSelf() && c->ID() == id) return c.Get();
        return nullptr;
    };
    switch (g.CurrentTab()) {
        case GarageUI::Tab::Cars: return find(g.cachedCarShopItems(), g.ActiveCarID);
        case GarageUI::Tab::Rims: return find(g.cachedLazangShopItems(), g.ActiveLazangID);
        case GarageUI::Tab::Paints: return find(g.cachedPaintShopItems(), g.ActivePaintID);
    }
    return nullptr;
}

void GarageKeys::SelectNeighbourCard(GarageUI& g, int step) {
    // The scroll position runs from 0 to 1 over the shown cards: card 2 of 5 gives 2 / 4 = 0.5.
    // With a single card the division would be by zero, so scrolling is left out.
    auto pick = [step](const auto& cards, int id, platform::ScrollRect* scroll) {
        const int n = static_cast<int>(cards.size());
        int at = -1, shown = 0;
        for (int i = 0; i < n; ++i)
            if (cards[static_cast<size_t>(i)] && cards[static_cast<size_t>(i)]->gameObject().activeSelf()) {
                ++shown;
                if (cards[static_cast<size_t>(i)]->ID() == id) at = i;
            }
        // Past this point at least one card is active, so the search below ends on a card that
        // exists.
        if (shown == 0) return;
        int i = at < 0 ? 0 : at;
        for (int tries = 0; tries < n; ++tries) {
            // The second modulo makes a negative remainder positive: from card 0 of 5 with step
            // -1, -1 % 5 is -1, and (-1 + 5) % 5 is 4, the last card.
            i = ((i + step) % n + n) % n;
            if (cards[static_cast<size_t>(i)] && cards[static_cast<size_t>(i)]->gameObject().activeSelf()) break;
        }
        cards[static_cast<size_t>(i)]->Select();
        // Keys reach cards out of view: the list follows the selection.
        if (scroll && shown > 1) scroll->SetHorizontalNormalizedPosition(float(i) / float(shown - 1));
    };
    switch (g.CurrentTab()) {
        case GarageUI::Tab::Cars: pick(g.cachedCarShopItems(), g.ActiveCarID, g.carsScroll.Get()); break;
        case GarageUI::Tab::Rims: pick(g.cachedLazangShopItems(), g.ActiveLazangID, g.lazangScroll.Get()); break;
        case GarageUI::Tab::Paints: pick(g.cachedPaintShopItems(), g.ActivePaintID, g.paintScroll.Get()); break;
    }
}

void GarageKeys::BuyOrUseSelected(GarageUI& g) {
    ShopItemUI* card = SelectedCard(g);
    if (!card) return;
    const bool owned = card->IsUnlocked();
    switch (g.CurrentTab()) {
        case GarageUI::Tab::Cars: owned ? g.PlaySelectedCar() : g.BuySelectedCar(); break;
        case GarageUI::Tab::Rims: owned ? g.PlaySelectedLazang() : g.BuySelectedLazang(); break;
        case GarageUI::Tab::Paints: owned ? g.PlaySelectedPaint() : g.BuySelectedPaint(); break;
    }
}

void GarageKeys::Update() {
    GarageUI* g = garage.Get();
    if (!g) return;
    const platform::Input& in = platform::Input::Get();
    if (in.GetKeyDown(SDL_SCANCODE_RIGHT) || in.GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        SelectNeighbourCard(*g, 1);
    if (in.GetKeyDown(SDL_SCANCODE_LEFT) || in.GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        SelectNeighbourCard(*g, -1);
    if (in.GetKeyDown(SDL_SCANCODE_RETURN) || in.GetKeyDown(SDL_SCANCODE_KP_ENTER) ||
        in.GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_A))
        BuyOrUseSelected(*g);
    const bool back = in.GetKeyDown(SDL_SCANCODE_ESCAPE) || in.GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_B);
    // Turning the toggle on, rather than calling ShowCars, keeps the tab buttons and the camera in
    // step with the tab.
    if (back && g->CurrentTab() != GarageUI::Tab::Cars)
        if (platform::Toggle* t = g->carToggle.Get()) t->SetIsOn(true);
}

}  // namespace game
