#pragma once
// The forward renderer, a world System: on OnRender it draws the opaque
// groups, blob shadows, the sky behind them, transparent things (lines,
// particles), then raises onOverlay for the UI (Draw2D) and presents the
// frame. The app makes one when a window exists; headless there is none and
// components still work.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/System.h"

namespace platform {

class GameObject;
class Mesh;
class MeshRenderer;
class Texture;
class Window;
class Draw2DBatch;

class Renderer : public System {
public:
    // Needs the window's GL context current. Null with `error` when the
    // shaders do not build.
    static std::unique_ptr<Renderer> Create(Window& window, std::string* error = nullptr);
    ~Renderer() override;

    // The live renderer (null headless).
    static Renderer* Current();

    void OnRender(float alpha) override;
    void OnObjectDestroyed(GameObject& go) override;
    // A mesh renderer was disabled or destroyed: it leaves any static batch.
    void MeshRemoved(MeshRenderer& mr);

    // Draws one frame without presenting it (screenshots, tests).
    void RenderFrame(float alpha = 1.f);
    // Swap after each OnRender; without it (off screen, tests that read
    // pixels back) OnRender waits for the frame before last to finish instead.
    bool autoPresent = true;

    // Raised after the 3D pass; Draw2D calls are valid inside it.
    Signal<> onOverlay;
    // False: frames show the 3D view alone (pictures of the scene for the UI).
    bool drawOverlay = true;

    // Gives the pose to draw an object at between physics steps; returns
    // false for objects it does not move (the app wires it to physics).
    using PoseInterpolator = std::function<bool(const GameObject&, float alpha, Vec3& position, Quat& rotation)>;
    void SetPoseInterpolator(PoseInterpolator fn);
    // Finds the ground below a point for blob shadows (the app wires it to a
    // physics raycast); without it the ground is the plane y = 0.
    using GroundQuery = std::function<bool(const Vec3& from, float maxDistance, Vec3& point, Vec3& normal)>;
    void SetGroundQuery(GroundQuery fn);

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int batches = 0;          // instanced mesh draws
        int staticRebuilds = 0;   // static cells whose members changed this frame
        int occluders = 0;        // still boxes drawn into the occlusion buffer
        int occluded = 0;         // instances in the frustum left out as hidden
        int overlayDrawCalls = 0;
        double frameSeconds = 0;  // the last OnRender, its swap or wait included
    };
    const Stats& stats() const;
    // What the last frame drew instanced, group by group, for benchmarks
    // that replay the same instances bare. Each instance is 24 floats: the
    // model matrix, the colour, the texture offset and scale. Valid until
    // the next frame.
    struct DrawnGroup {
        const Mesh* mesh;
        uint32_t subMesh;
        const Texture* texture;
        bool transparent;
        const float* instances;
        size_t count;
    };
    void LastFrameGroups(std::vector<DrawnGroup>& out) const;
    bool isGles() const;
    Window& window() const;

    // How many frames a renderer must stay still before it joins a static batch.
    static constexpr int kStillFramesForStatic = 30;

    struct Impl;

private:
    Renderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
