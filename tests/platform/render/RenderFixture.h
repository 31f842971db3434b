/*
 * Sets up a window, a renderer and a world in that order, and takes them down in reverse, so that
 * a test can draw without a visible window. A test calls Open once, changes the world, calls Frame
 * for the RGBA bytes and looks at them with PixelAt and Near.
 */
#pragma once
// An off-screen window, a renderer and a fresh world for tests that draw and
// read pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace platform::test {

struct OffscreenRender {
    Window window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<World> world;
    std::string error;

    bool Open(bool gles, int w = 160, int h = 120) {
        WindowOptions o;
        o.offscreen = true;
        o.gles = gles;
        o.width = w;
        o.height = h;
        o.vsync = false;
        if (!window.Open(o, &error)) return false;
        renderer = Renderer::Create(window, &error);
        if (!renderer) return false;
        renderer->autoPresent = false;
        world = std::make_unique<World>();
        world->AddSystem(renderer.get());
        return true;
    }
    // Also runs after an Open that failed half-way, when world or renderer may be null. The world
    // lets go of the renderer before either is freed.
    ~OffscreenRender() {
        if (world) world->RemoveSystem(renderer.get());
        world.reset();
        renderer.reset();
        window.Close();
    }

    // Renders the current state and returns the frame, top row first.
    std::vector<uint8_t> Frame(int& w, int& h) {
        renderer->RenderFrame(1.f);
        std::vector<uint8_t> px;
        Screenshot::Capture(px, w, h);
        return px;
    }
};

inline Color PixelAt(const std::vector<uint8_t>& px, int w, int h, int x, int yFromBottom) {
    // Rows are stored from the top: with h = 120, yFromBottom 0 is row 119.
    const int y = h - 1 - yFromBottom;
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

// Alpha is not compared. The default tolerance is about 15 steps of 255.
inline bool Near(const Color& a, const Color& b, float tol = 0.06f) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

}  // namespace platform::test
