#pragma once
// The settings screen (volumes, control scheme, steering sensitivity),
// opened from the HUD and the garage. Until its panel exists, opening it only
// says so in the log.
namespace game {

class SettingUI {
public:
    static void Show();
};

}  // namespace game
