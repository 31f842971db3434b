#pragma once
// How much the renderer draws, for the player's quality choice: the share
// of the screen's pixels the 3D view is drawn at (then stretched to fill
// it), how far the camera sees (its far plane and the fog scale together),
// and how many particles effects make.
namespace platform {

struct RenderQuality {
    float renderScale = 1.f;      // 0.25..1
    float drawDistance = 1.f;     // factor on the camera's far plane and the fog
    float particleDensity = 1.f;  // factor on emission rates, bursts and particle caps

    static RenderQuality& Current();
};

}  // namespace platform
