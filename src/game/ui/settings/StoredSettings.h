#pragma once
// The player's settings that are not progress, kept in the settings store
// (apart from the save, so either can be reset alone): the touch scheme,
// the steering sensitivity, the quality level and, on a desktop, full
// screen and vsync, and the keys and controller inputs of every action. The scheme and the sensitivity are put on the player's
// car when it is created (and the bindings on the driving controls), so a choice lasts across scenes and restarts.
#include <optional>

#include "game/ui/settings/SettingTypes.h"
#include "platform/core/Signal.h"

namespace platform {
enum class ControlScheme;
class InputBindings;
class TouchLayout;
class VehicleController;
class VehicleManager;
}  // namespace platform

namespace game {

class StoredSettings {
public:
    static constexpr const char* CONTROLLER_TYPE_KEY = "controller_type";
    static constexpr const char* SENSITIVITY_KEY = "steer_sensitivity";
    static constexpr const char* QUALITY_KEY = "quality_level";
    static constexpr const char* FULLSCREEN_KEY = "fullscreen";
    static constexpr const char* VSYNC_KEY = "vsync";
    static constexpr const char* BINDINGS_KEY = "input_bindings";
    static constexpr const char* HUD_SCALE_KEY = "hud_scale";
    static constexpr const char* COLOUR_BLIND_KEY = "colour_blind";
    static constexpr const char* TOUCH_LAYOUT_KEY = "touch_layout";

    static constexpr float kMinSensitivity = 0.1f;
    static constexpr float kMaxSensitivity = 2.f;

    // Touch buttons until something else is stored; a stored value that is
    // no scheme reads as touch buttons.
    static ControllerType Controller();
    static void SetController(ControllerType t);
    // None until one is stored (the car keeps its own); stored values are
    // kept inside kMinSensitivity..kMaxSensitivity.
    static std::optional<float> Sensitivity();
    static void SetSensitivity(float v);
    // HIGH on a desktop and NORMAL on a phone until one is stored.
    static QualityType Quality();
    static QualityType DefaultQuality();
    static void SetQuality(QualityType q);
    // Full screen and vsync as stored; each is nothing until the player
    // chose it, so the command line's choice holds until then.
    static std::optional<bool> StoredFullScreen();
    static std::optional<bool> StoredVSync();
    static bool FullScreen();
    static void SetFullScreen(bool on);
    static bool VSync();
    static void SetVSync(bool on);

    // The stored keys and controller inputs; the defaults until some are
    // stored, and (with an error naming what is wrong) when the stored ones
    // are not bindings.
    static platform::InputBindings Bindings();
    static void SetBindings(const platform::InputBindings& b);

    // Where the player put the on-screen controls of each scheme: the HUD's
    // own places until some are stored, and (with an error naming what is
    // wrong) when the stored ones are not a layout.
    static platform::TouchLayout TouchLayout();
    static void SetTouchLayout(const platform::TouchLayout& l);

    // 1 until chosen; kept inside 0.75..1.5 (HudLook).
    static float HudScale();
    static void SetHudScale(float s);
    static bool ColourBlind();
    static void SetColourBlind(bool on);

    static platform::ControlScheme SchemeFor(ControllerType t);
    // The stored scheme, bindings and touch layout on the driving controls, the stored sensitivity on `car` (when given).
    static void ApplyControls(platform::VehicleController* car);

    static void Install(platform::VehicleManager& vm, platform::Connections& hooks);
};

}  // namespace game
