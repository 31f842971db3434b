#pragma once
// Keyboard and gamepad in the garage: left and right (arrows, d-pad) move to
// the card beside the selected one in the current tab, wrapping, and scroll
// the list to it; Enter or A buys the selected item, or uses it when it is
// owned; Escape or B goes back to the cars tab.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class GarageUI;
class ShopItemUI;

class GarageKeys : public platform::Behaviour {
    TARMAQ_COMPONENT(GarageKeys)
public:
    // The screen it works (the GarageUI on its own object when not set).
    platform::Ref<GarageUI> garage;

    static void SelectNeighbourCard(GarageUI& g, int step);
    static void BuyOrUseSelected(GarageUI& g);
    // The selected card of the current tab, or null.
    static ShopItemUI* SelectedCard(const GarageUI& g);

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void Update() override;
};

}  // namespace game
