/*
 * Stores a move and a size per scheme and control, converts them to and from JSON, and works out
 * where a control ends up on its parent. Set and FromJson let in finite numbers only and clamp the
 * scale. AuthoredPlace remembers where a control started and hands that to Place, which adds the
 * stored move, shrinks and shifts the result into Area, and writes it to the RectTransform. The
 * stored placement is left untouched by this, so the same layout can fit differently on another
 * parent size.
 */
#include "platform/input/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Transform.h"
#include "platform/input/DrivingControls.h"

namespace platform {

namespace {
constexpr const char* kControlNames[] = {"left", "right", "gas", "brake", "handbrake", "nitro", "wheel"};
constexpr const char* kSchemeNames[] = {"buttons", "wheel", "tilt"};
// The array takes its size from its entries, so a new TouchControl without a name here fails to
// build instead of reading past the end.
static_assert(std::size(kControlNames) == kTouchControlCount);

size_t SchemeIndex(ControlScheme s) {
    const auto i = static_cast<size_t>(s);
    // The scheme's number is used directly as an index, so kSchemeNames must keep the order of
    // ControlScheme; a number out of range falls back to the first entry.
    return i < std::size(kSchemeNames) ? i : 0;
}
}  // namespace

const char* TouchControlName(TouchControl c) {
    const auto i = static_cast<size_t>(c);
    return i < std::size(kControlNames) ? kControlNames[i] : "";
}

TouchControl TouchControlFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kControlNames); ++i)
        if (name == kControlNames[i]) return static_cast<TouchControl>(i);
    return TouchControl::Count;
}

const char* ControlSchemeName(ControlScheme s) { return kSchemeNames[SchemeIndex(s)]; }

const TouchPlacement& TouchLayout::Get(ControlScheme s, TouchControl c) const {
    // Static, so the reference handed out for an out-of-range control such as Count stays valid
    // after the call.
    static const TouchPlacement kNone;
    const auto i = static_cast<size_t>(c);
    return i < static_cast<size_t>(kTouchControlCount) ? placements_[SchemeIndex(s)][i] : kNone;
}

bool TouchLayout::Set(ControlScheme s, TouchControl c, TouchPlacement p) {
    const auto i = static_cast<size_t>(c);
    if (i >= static_cast<size_t>(kTouchControlCount)) return false;
    // Checked before the clamp, because std::clamp passes a NaN through unchanged.
    if (!std::isfinite(p.offset.x) || !std::isfinite(p.offset.y) || !std::isfinite(p.scale)) return false;
    p.scale = std::clamp(p.scale, kMinScale, kMaxScale);
    placements_[SchemeIndex(s)][i] = p;
    return true;
}

void TouchLayout::Reset(ControlScheme s) { placements_[SchemeIndex(s)].fill(TouchPlacement{}); }

bool TouchLayout::IsDefault(ControlScheme s) const {
    for (const TouchPlacement& p : placements_[SchemeIndex(s)])
        if (!(p == TouchPlacement{})) return false;
    return true;
}

nlohmann::json TouchLayout::ToJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (size_t s = 0; s < std::size(kSchemeNames); ++s) {
        nlohmann::json scheme = nlohmann::json::object();
        for (size_t c = 0; c < static_cast<size_t>(kTouchControlCount); ++c) {
            const TouchPlacement& p = placements_[s][c];
            // Defaults can be left out because FromJson starts from a default layout, so what is
            // absent reads back the same. An untouched layout becomes an empty object.
            if (p == TouchPlacement{}) continue;
            scheme[kControlNames[c]] = {{"x", p.offset.x}, {"y", p.offset.y}, {"scale", p.scale}};
        }
        if (!scheme.empty()) doc[kSchemeNames[s]] = std::move(scheme);
    }
    return doc;
}

std::optional<TouchLayout> TouchLayout::FromJson(const nlohmann::json& doc, std::string& problem) {
    if (!doc.is_object()) {
        problem = "/: not an object";
        return std::nullopt;
    }
    // Filled locally and returned only at the end, so a document that fails halfway yields no
    // partly read layout.
    TouchLayout layout;
    for (const auto& [schemeName, controls] : doc.items()) {
        const auto* s = std::find(std::begin(kSchemeNames), std::end(kSchemeNames), schemeName);
        if (s == std::end(kSchemeNames)) {
            problem = "/" + schemeName + ": no such touch scheme";
            return std::nullopt;
        }
        if (!controls.is_object()) {
            problem = "/" + schemeName + ": not an object";
            return std::nullopt;
        }
        const auto scheme = static_cast<ControlScheme>(s - std::begin(kSchemeNames));
        for (const auto& item : controls.items()) {
            // Named, not a structured binding: clang lets no lambda capture one.
            const std::string& controlName = item.key();
            const nlohmann::json& place = item.value();
            const std::string path = "/" + schemeName + "/" + controlName;
            const TouchControl c = TouchControlFromName(controlName);
            if (c == TouchControl::Count) {
                problem = path + ": no such touch control";
                return std::nullopt;
            }
            // A missing key gives the fallback and is fine, while a key with a value that is not a
            // number also clears ok. So {"x": 120} loads as offset (120, 0) and scale 1, but {"x":
            // "120"} fails the whole document.
            auto number = [&place](const char* key, float fallback, bool& ok) {
                if (!place.is_object() || !place.contains(key)) return fallback;
                const nlohmann::json& v = place[key];
                ok = ok && v.is_number();
                return v.is_number() ? v.get<float>() : fallback;
            };
            bool ok = place.is_object();
            const TouchPlacement p{{number("x", 0.f, ok), number("y", 0.f, ok)}, number("scale", 1.f, ok)};
            // Set refuses only values that are not finite; a scale of 3 is accepted and stored as
            // 1.6.
            if (!ok || !layout.Set(scheme, c, p)) {
                problem = path + ": expected {\"x\", \"y\", \"scale\"} numbers, found " + place.dump();
                return std::nullopt;
            }
        }
    }
    return layout;
}

UIRect TouchLayout::Area(const RectTransform& parent) {
    UIRect r = parent.rect();
    r.height *= 1.f - kTopShare;
    return r;
}

// Works along each axis alike. With a parent spanning -960 to 960, both anchors at 1, sizeDelta
// 200, pivot 0.5, anchoredPosition -150 and scale 1.2, the size is 240, the pivot lands at 810 and
// the box runs from 690 to 930.
UIRect TouchLayout::BoxInParent(const RectTransform& rt, Vec2 anchoredPosition, float scale) {
    const RectTransform* parent = rt.parentRect();
    const UIRect pr = parent ? parent->rect() : UIRect{};
    const Vec2 aMin = pr.min() + rt.anchorMin() * pr.size();
    const Vec2 aMax = pr.min() + rt.anchorMax() * pr.size();
    const Vec2 size = (aMax - aMin + rt.sizeDelta()) * scale;
    const Vec2 pivotAt = aMin + (aMax - aMin) * rt.pivot() + anchoredPosition;
    const Vec2 min = pivotAt - size * rt.pivot();
    return {min.x, min.y, size.x, size.y};
}

TouchPlacement TouchLayout::Place(RectTransform& rt, Vec2 authoredPosition, float authoredScale,
                                  const TouchPlacement& p) {
    float s = std::isfinite(p.scale) ? std::clamp(p.scale, kMinScale, kMaxScale) : 1.f;
    Vec2 pos = authoredPosition + (std::isfinite(p.offset.x) && std::isfinite(p.offset.y) ? p.offset : Vec2(0.f));
    // Left as authored, a control is where the HUD's own layout put it.
    const bool moved = !(p == TouchPlacement{});
    if (const RectTransform* parent = rt.parentRect(); parent && moved) {
        const UIRect area = Area(*parent);
        // No bigger than the area (down to the smallest size, which then keeps to its bottom).
        const UIRect full = BoxInParent(rt, pos, authoredScale);
        if (full.width > 0.f && full.height > 0.f) {
            // The full box is measured at the authored scale, so fit compares directly with s. A
            // 400 by 300 control in an area of 1000 by 240 gets min(2.5, 0.8) = 0.8, which cuts a
            // wanted 1.2 to 0.8.
            const float fit = std::min(area.width / full.width, area.height / full.height);
            s = std::min(s, std::max(fit, kMinScale));
        }
        const UIRect box = BoxInParent(rt, pos, authoredScale * s);
        auto keepIn = [](float lo, float len, float areaLo, float areaLen) {
            // A box longer than the area is lined up with its low edge; std::clamp below would
            // otherwise get an upper bound under its lower one, which is undefined.
            if (len >= areaLen) return areaLo - lo;
            return std::clamp(lo, areaLo, areaLo + areaLen - len) - lo;
        };
        // The box moves one for one with pos, so the shift can be added as it is. A box at 900 of
        // length 200 in an area from 0 to 1000 gives -100.
        pos.x += keepIn(box.x, box.width, area.x, area.width);
        pos.y += keepIn(box.y, box.height, area.y, area.height);
    }
    rt.SetAnchoredPosition(pos);
    rt.transform().SetLocalScale({authoredScale * s, authoredScale * s, rt.transform().localScale().z});
    // The offset and scale after fitting, which may differ from what p asked for.
    return {pos - authoredPosition, s};
}

void AuthoredPlace::Apply(RectTransform& rt, const TouchPlacement& p) {
    // Noted once only, since later calls would read a position already moved and the offsets would
    // add up: from 100, a move of 50 applied twice must give 150, not 200.
    if (!known_) {
        position_ = rt.anchoredPosition();
        scale_ = rt.transform().localScale().x;
        known_ = true;
    }
    TouchLayout::Place(rt, position_, scale_, p);
}

}  // namespace platform
