#pragma once
// Which keys and controller inputs drive each action. Every action has up to
// kKeySlots keys and kPadSlots controller inputs; a key or controller input
// belongs to one action at most, so binding it to one takes it from any
// other. Stored as JSON by name (SDL's key and controller names):
//
//   {"throttle": {"keys": ["W", "Up"], "pad": ["+righttrigger"]}, ...}
//
// A controller input is a button ("a", "start", ...) or one half of an axis
// ("+leftx", "-leftx", "+righttrigger"). Actions left out keep their defaults.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Input;

enum class InputAction {
    Throttle, Brake, SteerLeft, SteerRight, Handbrake, Nitro, Camera, Reset, Pause, Horn, Lights, Count
};
constexpr int kInputActionCount = static_cast<int>(InputAction::Count);

// The stored name of an action ("throttle", "steer_left", ...) and the one the screen shows.
std::string_view InputActionName(InputAction a);
std::string_view InputActionCaption(InputAction a);
std::optional<InputAction> InputActionFrom(std::string_view name);

struct PadInput {
    enum class Kind : uint8_t { None, Button, AxisPlus, AxisMinus };
    Kind kind = Kind::None;
    uint8_t index = 0;  // SDL_GameControllerButton or SDL_GameControllerAxis

    static PadInput Button(SDL_GameControllerButton b) { return {Kind::Button, static_cast<uint8_t>(b)}; }
    static PadInput Axis(SDL_GameControllerAxis a, bool plus) {
        return {plus ? Kind::AxisPlus : Kind::AxisMinus, static_cast<uint8_t>(a)};
    }
    bool bound() const { return kind != Kind::None; }
    bool isTrigger() const;
    bool operator==(const PadInput&) const = default;
    // "a", "+leftx", ...; nothing for a name SDL does not know.
    std::string Name() const;
    static std::optional<PadInput> FromName(std::string_view name);
};

class InputBindings {
public:
    static constexpr int kKeySlots = 3;
    static constexpr int kPadSlots = 2;
    struct Binding {
        std::array<SDL_Scancode, kKeySlots> keys{};
        std::array<PadInput, kPadSlots> pads{};
        bool operator==(const Binding&) const = default;
    };

    // W/Up gas, S/Down brake, A/Left and D/Right steer, Space handbrake,
    // Shift or N nitro, C camera, R reset, Escape or P pause, H horn, L lights;
    // on a controller the triggers, the left stick, A, X or the right
    // shoulder, Y, Back, Start, B and the left shoulder.
    InputBindings();
    static const InputBindings& Defaults();
    void ResetToDefaults() { *this = Defaults(); }

    const Binding& Get(InputAction a) const { return actions_[static_cast<size_t>(a)]; }
    // `key` becomes the action's only key; the action that had it loses it
    // and is returned (nothing when no other had it).
    std::optional<InputAction> BindKey(InputAction a, SDL_Scancode key);
    std::optional<InputAction> BindPad(InputAction a, PadInput pad);
    std::optional<InputAction> KeyOwner(SDL_Scancode key) const;
    std::optional<InputAction> PadOwner(PadInput pad) const;

    // "W / Up", "none", ...
    std::string KeysText(InputAction a) const;
    std::string PadText(InputAction a) const;

    // Held by any bound key or controller input (an axis past half way).
    bool Held(InputAction a, const Input& in) const;
    // Went down this frame (keys and controller buttons).
    bool Down(InputAction a, const Input& in) const;
    // 0..1: a key gives 1, an axis its travel past the dead zone of its kind.
    float Amount(InputAction a, const Input& in, float stickDeadZone, float triggerDeadZone) const;

    nlohmann::json ToJson() const;
    // Nothing, with `problem` naming the action and value, when the JSON is
    // not bindings; nothing of it is taken then.
    static std::optional<InputBindings> FromJson(const nlohmann::json& j, std::string& problem);

    bool operator==(const InputBindings&) const = default;

private:
    std::array<Binding, kInputActionCount> actions_{};
};

}  // namespace platform
