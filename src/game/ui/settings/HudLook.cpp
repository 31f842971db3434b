#include "game/ui/settings/HudLook.h"

#include <algorithm>
#include <vector>

#include "game/ui/settings/StoredSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasScaler.h"

namespace game {
namespace {

constexpr platform::Color Hex(unsigned rgb, float a = 1.f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
            static_cast<float>(rgb & 0xff) / 255.f, a};
}

// The zone rings are seen through.
constexpr float kZoneAlpha = 0.5f;

}  // namespace

const HudPalette& HudLook::Standard() {
    static const HudPalette p{Hex(0xffd926), Hex(0x2f6bff), Hex(0xff1414), Hex(0xffd23f, kZoneAlpha),
                              Hex(0xffffff), Hex(0xff3b1f), Hex(0x00ff00), Hex(0xff0000)};
    return p;
}

const HudPalette& HudLook::ColourBlind() {
    // Light yellow player, dark blue police, vermilion alarm, reddish-purple
    // zones; the health runs from vermilion (empty) to sky blue (full) on
    // white. No pair rests on red against green.
    static const HudPalette p{Hex(0xf0e442), Hex(0x0072b2), Hex(0xd55e00), Hex(0xcc79a7, kZoneAlpha),
                              Hex(0xffffff), Hex(0xd55e00), Hex(0x56b4e9), Hex(0xd55e00)};
    return p;
}

const HudPalette& HudLook::Current() { return StoredSettings::ColourBlind() ? ColourBlind() : Standard(); }

platform::Color HudLook::HpShade(int hp, int maxHp) {
    const float f = maxHp > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.f, 1.f) : 0.f;
    const HudPalette& p = Current();
    return p.hpEmpty + (p.hpFull - p.hpEmpty) * f;
}

void HudLook::Apply() {
    const float scale = StoredSettings::HudScale();
    if (platform::GameObject* hud = platform::GameObject::Find("HUD"))
        if (auto* scaler = hud->GetComponent<platform::CanvasScaler>()) scaler->SetUserScale(scale);
    // The player's places for the touch controls are kept inside the HUD's room at its new size.
    if (auto* controls = platform::World::Current().FindService<platform::DrivingControls>())
        controls->SetTouchLayout(controls->touchLayout());
    const HudPalette& p = Current();
    if (platform::Minimap* map = platform::Minimap::Active()) {
        map->playerColor = p.player;
        map->alarmColor = p.alarm;
    }
    std::vector<platform::GameObject*> zones;
    platform::GameObject::FindGameObjectsWithTag("MissionZone", zones);
    for (platform::GameObject* z : zones)
        if (platform::Transform* ring = z->transform().Find("ZoneRing"))
            if (auto* r = ring->gameObject().GetComponent<platform::MeshRenderer>()) r->SetColor(p.zone);
    platform::Log::Info("HUD: size {:.0f} %, {} colours", scale * 100.f, StoredSettings::ColourBlind() ? "colour-blind" : "standard");
}

}  // namespace game
