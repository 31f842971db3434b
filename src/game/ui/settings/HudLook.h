#pragma once
// How the HUD looks to this player: its size (75-150 %) and the palette of
// the colours that carry meaning (the minimap's player, police and alarm,
// the health silhouette, the mission zone rings). The colour-blind palette
// keeps them apart under protanopia, deuteranopia and tritanopia: every
// pair differs in lightness as well as hue, and the hues sit on the
// blue-orange axis that red-green deficiencies keep (README, "HUD size and
// colours"). Stored by StoredSettings; Apply() puts the stored look on the
// scene as it is (the HUD calls it when it starts, the settings screen on
// every change).
#include "platform/core/Math.h"

namespace game {

struct HudPalette {
    platform::Color player, police, alarm, zone;
    platform::Color hpNormal, hpDamaged;
    platform::Color hpFull, hpEmpty;  // the health shade runs from empty to full
};

class HudLook {
public:
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 1.5f;

    static const HudPalette& Standard();
    static const HudPalette& ColourBlind();
    // The stored choice.
    static const HudPalette& Current();
    // The health shade for hp of maxHp in the current palette.
    static platform::Color HpShade(int hp, int maxHp);

    // The stored size on the HUD's canvas and the stored palette on the
    // minimap, the police icons on it and the mission zone rings.
    static void Apply();
};

}  // namespace game
