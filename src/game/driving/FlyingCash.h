#pragma once
// Money paid with the dollar-note burst: the notes fly to the HUD's money
// dock and the money lands with the last one. Free-ride records, the bonus
// pool, speed gates, police escapes and mission results all pay this way.
namespace game {

class FlyingCash {
public:
    // Adds `amount` to the player's money when the burst's last note lands
    // (at once when there is no effects manager or no HUD to fly to).
    static void Pay(int amount);
};

}  // namespace game
