/*
 * Reads and writes the player's settings in the default store and puts the control settings on the
 * game. Getters turn missing or unusable values into a default or an empty optional, and the
 * sensitivity and HUD size are clamped both when written and when read. ApplyControls hands the
 * stored controls to the driving controls and the car. A static initializer registers Install,
 * through which this happens for a player car when its vehicle manager registers it.
 */
#include "game/ui/settings/StoredSettings.h"

#include <algorithm>
#include <cmath>

#include "game/ui/settings/HudLook.h"
#include "platform/core/Log.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/InputBindings.h"
#include "platform/input/TouchLayout.h"
#include "platform/save/SettingsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {
namespace {

platform::SettingsStore& Store() { return platform::SettingsStore::Default(); }

// Exists for its side effect during static initialization; the value itself is not read.
[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&StoredSettings::Install);
    return true;
}();

#ifdef __ANDROID__
constexpr QualityType kDefaultQuality = QualityType::NORMAL;
#else
constexpr QualityType kDefaultQuality = QualityType::HIGH;
#endif

}  // namespace

ControllerType StoredSettings::Controller() {
    // A missing key reads as 0, the on-screen buttons, and so does a number outside the enum, such
    // as 5.
    return ControllerTypeFrom(Store().GetInt(CONTROLLER_TYPE_KEY, 0)).value_or(ControllerType::UI);
}

void StoredSettings::SetController(ControllerType t) { Store().SetInt(CONTROLLER_TYPE_KEY, static_cast<int>(t)); }

std::optional<float> StoredSettings::Sensitivity() {
    // NAN stands for a missing key, so a missing and a non-finite value both come back empty, and
    // ApplyControls then leaves the car's own sensitivity alone.
    const float v = Store().GetFloat(SENSITIVITY_KEY, NAN);
    if (!std::isfinite(v)) return std::nullopt;
    return std::clamp(v, kMinSensitivity, kMaxSensitivity);
}

void StoredSettings::SetSensitivity(float v) {
    // Clamping would not catch NaN, since comparisons with it are false. It is dropped here and
    // the earlier stored value stays.
    if (!std::isfinite(v)) return;
    Store().SetFloat(SENSITIVITY_KEY, std::clamp(v, kMinSensitivity, kMaxSensitivity));
}

QualityType StoredSettings::Quality() {
    return QualityTypeFrom(Store().GetInt(QUALITY_KEY, static_cast<int>(kDefaultQuality))).value_or(kDefaultQuality);
}

QualityType StoredSettings::DefaultQuality() { return kDefaultQuality; }

void StoredSettings::SetQuality(QualityType q) { Store().SetInt(QUALITY_KEY, static_cast<int>(q)); }
// Tells "not chosen" from "chosen off", which FullScreen() cannot: it returns false for both.
std::optional<bool> StoredSettings::StoredFullScreen() {
    if (!Store().HasKey(FULLSCREEN_KEY)) return std::nullopt;
    return FullScreen();
}

std::optional<bool> StoredSettings::StoredVSync() {
    if (!Store().HasKey(VSYNC_KEY)) return std::nullopt;
    return VSync();
}

bool StoredSettings::FullScreen() { return Store().GetBool(FULLSCREEN_KEY, false); }
void StoredSettings::SetFullScreen(bool on) { Store().SetBool(FULLSCREEN_KEY, on); }
bool StoredSettings::VSync() { return Store().GetBool(VSYNC_KEY, true); }
void StoredSettings::SetVSync(bool on) { Store().SetBool(VSYNC_KEY, on); }

platform::InputBindings StoredSettings::Bindings() {
    // Checked first, so that a player who has not rebound anything gets the defaults without an
    // error in the log.
    if (!Store().HasKey(BINDINGS_KEY)) return platform::InputBindings::Defaults();
    std::string problem;
    if (std::optional<platform::InputBindings> b = platform::InputBindings::FromJson(Store().GetJson(BINDINGS_KEY), problem))
        return *b;
    // The refused data is left in the store; only the returned bindings fall back.
    platform::Log::Error("Settings: the stored key bindings are refused ({}); the default keys hold", problem);
    return platform::InputBindings::Defaults();
}

void StoredSettings::SetBindings(const platform::InputBindings& b) { Store().SetJson(BINDINGS_KEY, b.ToJson()); }

platform::TouchLayout StoredSettings::TouchLayout() {
    if (!Store().HasKey(TOUCH_LAYOUT_KEY)) return {};
    std::string problem;
    if (std::optional<platform::TouchLayout> l = platform::TouchLayout::FromJson(Store().GetJson(TOUCH_LAYOUT_KEY), problem))
        return *l;
    platform::Log::Error("Settings: the stored touch layout is refused ({}); the controls keep their first places", problem);
    return {};
}

void StoredSettings::SetTouchLayout(const platform::TouchLayout& l) { Store().SetJson(TOUCH_LAYOUT_KEY, l.ToJson()); }

float StoredSettings::HudScale() {
    const float v = Store().GetFloat(HUD_SCALE_KEY, 1.f);
    // A stored 3.0 reads as 1.5 and a NaN as 1.
    return std::isfinite(v) ? std::clamp(v, HudLook::kMinScale, HudLook::kMaxScale) : 1.f;
}

void StoredSettings::SetHudScale(float s) {
    if (std::isfinite(s)) Store().SetFloat(HUD_SCALE_KEY, std::clamp(s, HudLook::kMinScale, HudLook::kMaxScale));
}

bool StoredSettings::ColourBlind() { return Store().GetBool(COLOUR_BLIND_KEY, false); }
void StoredSettings::SetColourBlind(bool on) { Store().SetBool(COLOUR_BLIND_KEY, on); }

platform::ControlScheme StoredSettings::SchemeFor(ControllerType t) {
    switch (t) {
        case ControllerType::HANDLE: return platform::ControlScheme::SteeringWheel;
        case ControllerType::DEVICE: return platform::ControlScheme::Tilt;
        // Leaves the switch for the return below, which also covers a value outside the enum.
        case ControllerType::UI: break;
    }
    return platform::ControlScheme::Buttons;
}

void StoredSettings::ApplyControls(platform::VehicleController* car) {
    const ControllerType type = Controller();
    platform::DrivingControls::Get().SetScheme(SchemeFor(type));
    platform::DrivingControls::Get().SetBindings(Bindings());
    platform::DrivingControls::Get().SetTouchLayout(TouchLayout());
    const std::optional<float> sensitivity = Sensitivity();
    // The car may be null; the scheme, bindings and touch layout above are applied regardless.
    if (car && sensitivity) car->SetSteeringSensitivity(*sensitivity);
    platform::Log::Info("Controls: {}, steering sensitivity {:.2f}", ControllerTypeName(type),
                        car ? car->steeringSensitivity() : sensitivity.value_or(1.f));
}

void StoredSettings::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    // The store is read anew at each registration, so a car registered later gets the settings as
    // they stand then.
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) { ApplyControls(&car); }));
}

}  // namespace game
