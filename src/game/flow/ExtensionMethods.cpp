/*
 * Formats money amounts as short text and carries out the immediate or deferred removal of
 * components.
 */
#include "game/flow/ExtensionMethods.h"

namespace game {
namespace {
// The device culture's group separator; the default culture uses a comma.
constexpr char kGroupSeparator = ',';
}  // namespace

// A separator goes in wherever a multiple of three digits is left: 1234567 gets one before the 2
// and one before the 5.
std::string ExtensionMethods::Grouped(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroupSeparator;
        out += digits[i];
    }
    return out;
}

// Checks run from the largest limit down, so the first match wins: 99,999 gives 99K. Negative
// numbers pass them all and are written in full.
std::string ExtensionMethods::ToKMB(int num) {
    if (num >= 100000000) return Grouped(num / 1000000) + "M";
    if (num >= 10000000) return std::to_string(num / 1000000) + "M";
    if (num >= 100000) return Grouped(num / 1000) + "K";
    if (num >= 10000) return std::to_string(num / 1000) + "K";
    return Grouped(num);
}

void ExtensionMethods::Destroy(platform::Component* c, bool immediate) {
    if (immediate)
        platform::GameObject::DestroyImmediate(c);
    else
        platform::GameObject::Destroy(c);
}

}  // namespace game
