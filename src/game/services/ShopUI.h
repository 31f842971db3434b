#pragma once
// The in-app shop (money packs, ad removal, free money for an ad), opened
// from the HUD and the garage. Until its panel exists, opening it only says
// so in the log.
namespace game {

class ShopUI {
public:
    static void Show();
};

}  // namespace game
