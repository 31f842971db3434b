/*
 * Maps each driving action to a few key and controller slots and answers per frame whether the
 * action is held, has just gone down, or how far it is pushed. The constructor fills the slots
 * with defaults, BindKey and BindPad move an input between actions, and ToJson and FromJson carry
 * the table to and from SDL's names. Queries keep no state of their own: they read the Input
 * passed in, so they give the current frame's answer once its input step has run. Slots may be
 * empty anywhere in a row, so readers skip gaps instead of stopping at the first.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/input/ControlTuning.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

// `name` is the key in the stored JSON, so changing one makes FromJson reject files saved under
// the old name; `caption` can change freely.
struct ActionInfo {
    std::string_view name, caption;
};
// Indexed by the enum's value, so rows must stay in InputAction's order. A missing row still
// compiles and leaves empty strings at the end.
constexpr std::array<ActionInfo, kInputActionCount> kActions{{
    {"throttle", "THROTTLE"},
    {"brake", "BRAKE / REVERSE"},
    {"steer_left", "STEER LEFT"},
    {"steer_right", "STEER RIGHT"},
    {"handbrake", "HANDBRAKE"},
    {"nitro", "NITRO"},
    {"camera", "CAMERA"},
    {"reset", "RESET CAR"},
    {"pause", "PAUSE / SETTINGS"},
    {"horn", "HORN"},
    {"lights", "LIGHTS"},
}};

// Held() compares strictly: an axis at exactly 0.5 is not held yet, 0.51 is.
constexpr float kAxisHeld = 0.5f;

}  // namespace

// `a` must be a real action; InputAction::Count would index past the table.
std::string_view InputActionName(InputAction a) { return kActions[static_cast<size_t>(a)].name; }
std::string_view InputActionCaption(InputAction a) { return kActions[static_cast<size_t>(a)].caption; }

// An exact, case-sensitive match: "Throttle" finds nothing, "throttle" does.
std::optional<InputAction> InputActionFrom(std::string_view name) {
    for (int i = 0; i < kInputActionCount; ++i)
        if (kActions[static_cast<size_t>(i)].name == name) return static_cast<InputAction>(i);
    return std::nullopt;
}

// The kind has to be checked first because buttons and axes share the same small numbers in
// `index`: SDL's left trigger axis and its Back button are both 4.
bool PadInput::isTrigger() const {
    return kind != Kind::Button && kind != Kind::None &&
           (index == SDL_CONTROLLER_AXIS_TRIGGERLEFT || index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
}

// SDL's axis names carry no direction, so the sign is put in front here and FromName takes it off
// again to pick the half.
std::string PadInput::Name() const {
    switch (kind) {
        case Kind::None: return {};
        case Kind::Button: {
            const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(index));
            return n ? n : "";
        }
        case Kind::AxisPlus:
        case Kind::AxisMinus: {
            const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
            if (!n) return {};
            return std::string(kind == Kind::AxisPlus ? "+" : "-") + n;
        }
    }
    return {};
}

// A sign followed by at least one character means an axis, anything else a button. So "leftx"
// without a sign is looked up as a button and refused, as is a lone "+". The copies into
// std::string are there because SDL needs a terminated string, which a string_view does not
// promise.
std::optional<PadInput> PadInput::FromName(std::string_view name) {
    if (name.size() > 1 && (name[0] == '+' || name[0] == '-')) {
        const std::string axis(name.substr(1));
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(axis.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
        return Axis(a, name[0] == '+');
    }
    const std::string button(name);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(button.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return Button(b);
}

InputBindings::InputBindings() {
    // Slots beyond the given lists keep their empty value from `actions_{}`. The copies do not
    // check the size, so a default may list at most kKeySlots keys and kPadSlots controller
    // inputs.
    auto set = [this](InputAction a, std::initializer_list<SDL_Scancode> keys, std::initializer_list<PadInput> pads) {
        Binding& b = actions_[static_cast<size_t>(a)];
        std::copy(keys.begin(), keys.end(), b.keys.begin());
        std::copy(pads.begin(), pads.end(), b.pads.begin());
    };
    using P = PadInput;
    set(InputAction::Throttle, {SDL_SCANCODE_W, SDL_SCANCODE_UP}, {P::Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true)});
    set(InputAction::Brake, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, {P::Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true)});
    set(InputAction::SteerLeft, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {P::Axis(SDL_CONTROLLER_AXIS_LEFTX, false)});
    set(InputAction::SteerRight, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {P::Axis(SDL_CONTROLLER_AXIS_LEFTX, true)});
    set(InputAction::Handbrake, {SDL_SCANCODE_SPACE}, {P::Button(SDL_CONTROLLER_BUTTON_A)});
    set(InputAction::Nitro, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_N},
        {P::Button(SDL_CONTROLLER_BUTTON_X), P::Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)});
    set(InputAction::Camera, {SDL_SCANCODE_C}, {P::Button(SDL_CONTROLLER_BUTTON_Y)});
    set(InputAction::Reset, {SDL_SCANCODE_R}, {P::Button(SDL_CONTROLLER_BUTTON_BACK)});
    set(InputAction::Pause, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P}, {P::Button(SDL_CONTROLLER_BUTTON_START)});
    set(InputAction::Horn, {SDL_SCANCODE_H}, {P::Button(SDL_CONTROLLER_BUTTON_B)});
    set(InputAction::Lights, {SDL_SCANCODE_L}, {P::Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)});
}

// Built on the first call and shared from then on.
const InputBindings& InputBindings::Defaults() {
    static const InputBindings defaults;
    return defaults;
}

// Ask about real keys: SDL_SCANCODE_UNKNOWN also marks an empty slot, so it would match the first
// action with a free one. If two actions held the key, the earlier in the enum would be returned,
// which FromJson's check for duplicates relies on.
std::optional<InputAction> InputBindings::KeyOwner(SDL_Scancode key) const {
    for (int i = 0; i < kInputActionCount; ++i) {
        const auto& keys = actions_[static_cast<size_t>(i)].keys;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return static_cast<InputAction>(i);
    }
    return std::nullopt;
}

// Kind and index must both match, so the two halves of one stick axis can belong to different
// actions, as steering left and right do by default.
std::optional<InputAction> InputBindings::PadOwner(PadInput pad) const {
    for (int i = 0; i < kInputActionCount; ++i) {
        const auto& pads = actions_[static_cast<size_t>(i)].pads;
        if (std::find(pads.begin(), pads.end(), pad) != pads.end()) return static_cast<InputAction>(i);
    }
    return std::nullopt;
}

// Binding W to Horn from the defaults: Throttle goes from W, Up, empty to empty, Up, empty; Horn's
// H is dropped and W becomes its first key; Throttle is returned. The loser may end up with no key
// at all, as Camera does when its C is taken. An out-of-range key changes nothing and also returns
// nothing.
std::optional<InputAction> InputBindings::BindKey(InputAction a, SDL_Scancode key) {
    if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return std::nullopt;
    // Looked up before the slots are cleared below, after which no owner could be found.
    std::optional<InputAction> from = KeyOwner(key);
    if (from == a) from.reset();
    for (Binding& b : actions_) std::replace(b.keys.begin(), b.keys.end(), key, SDL_SCANCODE_UNKNOWN);
    Binding& mine = actions_[static_cast<size_t>(a)];
    mine.keys.fill(SDL_SCANCODE_UNKNOWN);
    mine.keys[0] = key;
    return from;
}

std::optional<InputAction> InputBindings::BindPad(InputAction a, PadInput pad) {
    // An empty PadInput equals a free slot, so letting it through would name an unrelated action
    // as its owner.
    if (!pad.bound()) return std::nullopt;
    std::optional<InputAction> from = PadOwner(pad);
    if (from == a) from.reset();
    for (Binding& b : actions_) std::replace(b.pads.begin(), b.pads.end(), pad, PadInput{});
    Binding& mine = actions_[static_cast<size_t>(a)];
    mine.pads.fill(PadInput{});
    mine.pads[0] = pad;
    return from;
}

std::string InputBindings::KeysText(InputAction a) const {
    std::string out;
    for (SDL_Scancode k : Get(a).keys) {
        if (k == SDL_SCANCODE_UNKNOWN) continue;
        if (!out.empty()) out += " / ";
        out += SDL_GetScancodeName(k);
    }
    return out.empty() ? "none" : out;
}

std::string InputBindings::PadText(InputAction a) const {
    std::string out;
    for (const PadInput& p : Get(a).pads) {
        if (!p.bound()) continue;
        if (!out.empty()) out += " / ";
        out += p.Name();
    }
    return out.empty() ? "none" : out;
}

// GetGamepadAxis already combines the connected pads, so a binding is not tied to one controller.
// The two halves of an axis test opposite signs and cannot both be held.
bool InputBindings::Held(InputAction a, const Input& in) const {
    const Binding& b = Get(a);
    for (SDL_Scancode k : b.keys)
        if (k != SDL_SCANCODE_UNKNOWN && in.GetKey(k)) return true;
    for (const PadInput& p : b.pads) {
        switch (p.kind) {
            case PadInput::Kind::None: break;
            case PadInput::Kind::Button:
                if (in.GetGamepadButton(static_cast<SDL_GameControllerButton>(p.index))) return true;
                break;
            case PadInput::Kind::AxisPlus:
                if (in.GetGamepadAxis(static_cast<SDL_GameControllerAxis>(p.index)) > kAxisHeld) return true;
                break;
            case PadInput::Kind::AxisMinus:
                if (in.GetGamepadAxis(static_cast<SDL_GameControllerAxis>(p.index)) < -kAxisHeld) return true;
                break;
        }
    }
    return false;
}

// Input keeps edges for keys and buttons but not for axes, so an action's axis bindings are passed
// over: pulling the right trigger makes Throttle held, never down.
bool InputBindings::Down(InputAction a, const Input& in) const {
    const Binding& b = Get(a);
    for (SDL_Scancode k : b.keys)
        if (k != SDL_SCANCODE_UNKNOWN && in.GetKeyDown(k)) return true;
    for (const PadInput& p : b.pads)
        if (p.kind == PadInput::Kind::Button && in.GetGamepadButtonDown(static_cast<SDL_GameControllerButton>(p.index)))
            return true;
    return false;
}

// The strongest input wins and nothing is added up; a held key or button ends the search at 1.
float InputBindings::Amount(InputAction a, const Input& in, float stickDeadZone, float triggerDeadZone) const {
    const Binding& b = Get(a);
    float out = 0.f;
    for (SDL_Scancode k : b.keys)
        if (k != SDL_SCANCODE_UNKNOWN && in.GetKey(k)) return 1.f;
    for (const PadInput& p : b.pads) {
        if (p.kind == PadInput::Kind::Button) {
            if (in.GetGamepadButton(static_cast<SDL_GameControllerButton>(p.index))) return 1.f;
        } else if (p.bound()) {
            float v = in.GetGamepadAxis(static_cast<SDL_GameControllerAxis>(p.index));
            // Flips the minus half so that its travel counts up from 0; the clamp below then drops
            // the other half. For "-leftx", a stick at -0.6 gives 0.6 and one at +0.6 gives 0
            // before the dead zone.
            if (p.kind == PadInput::Kind::AxisMinus) v = -v;
            out = std::max(out, ApplyDeadZone(std::max(v, 0.f), p.isTrigger() ? triggerDeadZone : stickDeadZone));
        }
    }
    return out;
}

// Empty slots are left out, so gaps close on the way through a file: empty, Up, empty is saved as
// ["Up"] and loads as Up, empty, empty, which operator== counts as different. An action with
// nothing bound gets empty lists, which load as unbound and not as the default.
nlohmann::json InputBindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < kInputActionCount; ++i) {
        const Binding& b = actions_[static_cast<size_t>(i)];
        nlohmann::json keys = nlohmann::json::array(), pads = nlohmann::json::array();
        for (SDL_Scancode k : b.keys)
            if (k != SDL_SCANCODE_UNKNOWN) keys.push_back(SDL_GetScancodeName(k));
        for (const PadInput& p : b.pads)
            if (p.bound()) pads.push_back(p.Name());
        j[std::string(InputActionName(static_cast<InputAction>(i)))] = {{"keys", keys}, {"pad", pads}};
    }
    return j;
}

// `problem` must come in empty, since text in it is how the checks on a field report failure.
std::optional<InputBindings> InputBindings::FromJson(const nlohmann::json& j, std::string& problem) {
    if (!j.is_object()) {
        problem = "the bindings are not a JSON object";
        return std::nullopt;
    }
    // Starts from the defaults, and each field found in the file replaces one action's keys or
    // pads.
    InputBindings out;
    for (const auto& item : j.items()) {
        // Named copies: a lambda cannot capture structured bindings (clang).
        const std::string& name = item.key();
        const nlohmann::json& entry = item.value();
        const std::optional<InputAction> action = InputActionFrom(name);
        if (!action) {
            problem = "\"" + name + "\" is no action";
            return std::nullopt;
        }
        if (!entry.is_object()) {
            problem = "\"" + name + "\" is not an object with \"keys\" and \"pad\"";
            return std::nullopt;
        }
        Binding& b = out.actions_[static_cast<size_t>(*action)];
        // Null means the field is absent and the default stays. A bad field returns a pointer too,
        // with `problem` set, so the caller has to test `problem` before using the list. The size
        // limit is what keeps `n++` inside the slots below.
        auto list = [&](const char* field, int slots) -> const nlohmann::json* {
            auto it = entry.find(field);
            if (it == entry.end()) return nullptr;
            if (!it->is_array() || static_cast<int>(it->size()) > slots) {
                problem = "\"" + name + "/" + field + "\" is not a list of at most " + std::to_string(slots) + " names";
                return &*it;
            }
            for (const auto& v : *it)
                if (!v.is_string()) {
                    problem = "\"" + name + "/" + field + "\" holds " + v.dump() + ", not a name";
                    return &*it;
                }
            return &*it;
        };
        if (const nlohmann::json* keys = list("keys", kKeySlots)) {
            if (!problem.empty()) return std::nullopt;
            // Clears the defaults first, so a shorter list leaves none of them behind and an empty
            // one unbinds the keys.
            b.keys.fill(SDL_SCANCODE_UNKNOWN);
            size_t n = 0;
            for (const auto& v : *keys) {
                const std::string k = v.get<std::string>();
                const SDL_Scancode code = SDL_GetScancodeFromName(k.c_str());
                if (code == SDL_SCANCODE_UNKNOWN) {
                    problem = "\"" + name + "/keys\" names \"" + k + "\", which is no key";
                    return std::nullopt;
                }
                b.keys[n++] = code;
            }
        }
        if (const nlohmann::json* pads = list("pad", kPadSlots)) {
            if (!problem.empty()) return std::nullopt;
            b.pads.fill(PadInput{});
            size_t n = 0;
            for (const auto& v : *pads) {
                const std::string p = v.get<std::string>();
                const std::optional<PadInput> pad = PadInput::FromName(p);
                if (!pad) {
                    problem = "\"" + name + "/pad\" names \"" + p + "\", which is no controller button or axis";
                    return std::nullopt;
                }
                b.pads[n++] = *pad;
            }
        }
    }
    // One key or controller input per action: a file that gives one to two is not ours.
    for (int i = 0; i < kInputActionCount; ++i) {
        // Checked after the whole file is read, because an entry may clash with a default that a
        // later entry moves away. {"horn": {"keys": ["W"]}} alone fails, as Throttle still has W;
        // adding {"throttle": {"keys": ["Up"]}} makes it pass. The owner found is the earliest
        // action, so the clash shows up at the later one. A key listed twice within one action
        // passes.
        const Binding& b = out.actions_[static_cast<size_t>(i)];
        for (SDL_Scancode k : b.keys)
            if (k != SDL_SCANCODE_UNKNOWN && out.KeyOwner(k) != static_cast<InputAction>(i)) {
                problem = std::string("the key \"") + SDL_GetScancodeName(k) + "\" is bound to both \"" +
                          std::string(InputActionName(*out.KeyOwner(k))) + "\" and \"" +
                          std::string(InputActionName(static_cast<InputAction>(i))) + "\"";
                return std::nullopt;
            }
        for (const PadInput& p : b.pads)
            if (p.bound() && out.PadOwner(p) != static_cast<InputAction>(i)) {
                problem = "the controller input \"" + p.Name() + "\" is bound to both \"" +
                          std::string(InputActionName(*out.PadOwner(p))) + "\" and \"" +
                          std::string(InputActionName(static_cast<InputAction>(i))) + "\"";
                return std::nullopt;
            }
    }
    return out;
}

}  // namespace platform
