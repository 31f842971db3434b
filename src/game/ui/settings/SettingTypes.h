#pragma once
// The choices the settings screen offers.
#include <optional>
#include <string_view>

namespace game {

// Touch driving schemes.
enum class ControllerType {
    UI = 0,      // on-screen buttons
    HANDLE = 1,  // on-screen steering wheel
    DEVICE = 2,  // tilting the device
};

enum class QualityType { LOW = 0, NORMAL = 1, HIGH = 2 };

constexpr std::string_view ControllerTypeName(ControllerType t) {
    switch (t) {
        case ControllerType::UI: return "buttons";
        case ControllerType::HANDLE: return "wheel";
        case ControllerType::DEVICE: return "tilt";
    }
    return "?";
}

constexpr std::string_view QualityTypeName(QualityType q) {
    switch (q) {
        case QualityType::LOW: return "LOW";
        case QualityType::NORMAL: return "NORMAL";
        case QualityType::HIGH: return "HIGH";
    }
    return "?";
}

// Stored numbers outside the range read as nothing.
constexpr std::optional<ControllerType> ControllerTypeFrom(int v) {
    if (v < 0 || v > 2) return std::nullopt;
    return static_cast<ControllerType>(v);
}
constexpr std::optional<QualityType> QualityTypeFrom(int v) {
    if (v < 0 || v > 2) return std::nullopt;
    return static_cast<QualityType>(v);
}

}  // namespace game
