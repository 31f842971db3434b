#pragma once
// Where the player put each on-screen driving control, per touch scheme: a
// move away from the place the HUD gives it (in its parent's canvas units,
// so a control authored in a corner keeps to that corner on any screen) and
// a size factor. The controls place themselves by it (TouchDrivingButton,
// TouchSteeringWheel); the settings screen's layout editor changes it.
//
// Every placement is kept sensible where it is applied: 60 to 160 % of the
// authored size, and inside the lower part of the parent, whose top is left
// to the HUD's bars, the minimap and the car's health.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class ControlScheme;

// The first six are TouchButton's.
enum class TouchControl { Left, Right, Gas, Brake, Handbrake, Nitro, Wheel, Count };
inline constexpr int kTouchControlCount = static_cast<int>(TouchControl::Count);

// "left", "right", "gas", "brake", "handbrake", "nitro", "wheel"; Count when unknown.
const char* TouchControlName(TouchControl c);
TouchControl TouchControlFromName(std::string_view name);
// "buttons", "wheel", "tilt".
const char* ControlSchemeName(ControlScheme s);

struct TouchPlacement {
    Vec2 offset{0.f};  // parent units, from the authored place
    float scale = 1.f; // of the authored size
    bool operator==(const TouchPlacement&) const = default;
};

class TouchLayout {
public:
    static constexpr float kMinScale = 0.6f;
    static constexpr float kMaxScale = 1.6f;
    // The top share of the parent stays the HUD's.
    static constexpr float kTopShare = 0.4f;
    static constexpr int kSchemeCount = 3;

    const TouchPlacement& Get(ControlScheme s, TouchControl c) const;
    // The scale is kept inside kMinScale..kMaxScale; a placement that is not
    // finite is refused (false) and the old one kept.
    bool Set(ControlScheme s, TouchControl c, TouchPlacement p);
    // Every control of the scheme back where the HUD puts it.
    void Reset(ControlScheme s);
    bool IsDefault(ControlScheme s) const;
    bool operator==(const TouchLayout&) const = default;

    // {"buttons": {"gas": {"x": 120, "y": 40, "scale": 1.2}, ...}, "wheel": {...}, "tilt": {...}};
    // only what was moved is written.
    nlohmann::json ToJson() const;
    // Nothing (and `problem` says what, with its JSON path) when `doc` is not a layout.
    static std::optional<TouchLayout> FromJson(const nlohmann::json& doc, std::string& problem);

    // Where a control may be, in its parent's units (relative to the parent's pivot).
    static UIRect Area(const RectTransform& parent);
    // The box `rt` covers in its parent's units with its pivot at
    // `anchoredPosition` and the local scale `scale` (turns left aside).
    static UIRect BoxInParent(const RectTransform& rt, Vec2 anchoredPosition, float scale);
    // Puts `rt` at its authored place and scale moved and sized by `p`, kept
    // inside Area() (a placement left at its default keeps the authored place
    // as it is); returns the placement it got.
    static TouchPlacement Place(RectTransform& rt, Vec2 authoredPosition, float authoredScale, const TouchPlacement& p);

private:
    std::array<std::array<TouchPlacement, kTouchControlCount>, kSchemeCount> placements_{};
};

// What a control keeps of its authored place, so that it can put itself
// where a layout says and back again.
class AuthoredPlace {
public:
    // Notes the authored place on the first call.
    void Apply(RectTransform& rt, const TouchPlacement& p);
    bool known() const { return known_; }
    Vec2 position() const { return position_; }
    float scale() const { return scale_; }

private:
    Vec2 position_{0.f};
    float scale_ = 1.f;
    bool known_ = false;
};

}  // namespace platform
