#pragma once
// The 32 object layers (GameObject::layer()) and their names. Which layers
// collide with which is the physics world's matrix.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    static constexpr uint32_t kAll = 0xffffffffu;
    // What a raycast hits when no mask is given: everything but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    static constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Names a layer (an empty name clears it). Out-of-range layers are refused.
    static bool SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to the built-in names (tests).
    static void ResetNames();
};

}  // namespace platform
