/*
 * Keeps one table of 32 layer names for the whole process and translates between names, indices
 * and bit masks. Bad indices and unknown names give harmless results instead of errors.
 */
#include "platform/physics/Layers.h"

#include <array>

namespace platform {

namespace {
void BuiltIn(std::array<std::string, Layers::kCount>& n) {
    for (auto& s : n) s.clear();
    n[Layers::kDefault] = "Default";
    n[Layers::kTransparentFX] = "TransparentFX";
    n[Layers::kIgnoreRaycast] = "Ignore Raycast";
    n[Layers::kWater] = "Water";
    n[Layers::kUI] = "UI";
}

std::array<std::string, Layers::kCount>& Names() {
    // Filled on first use, so it is ready even for calls made during static initialization.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        BuiltIn(n);
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    const auto& n = Names();
    // With duplicate names the lowest layer wins.
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, whose mask is 0. "Water" and "UI" give 16 | 32 = 48.
    for (std::string_view n : names) mask |= Mask(NameToLayer(n));
    return mask;
}

void Layers::ResetNames() { BuiltIn(Names()); }

}  // namespace platform
