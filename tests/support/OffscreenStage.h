#pragma once
// An off-screen window, a world and the renderer that draws it, for the
// programs that write pictures of the game. The renderer leaves the world
// before either goes, on every way out.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace testing_support {

struct OffscreenStage {
    platform::Window window;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::Renderer> renderer;

    // False (and a line on stderr) when there is no window or renderer.
    bool Open(int width, int height) {
        platform::WindowOptions options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        std::string error;
        if (!window.Open(options, &error)) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return false;
        }
        platform::Screen::Set(window.drawableWidth(), window.drawableHeight());
        world = std::make_unique<platform::World>();
        renderer = platform::Renderer::Create(window, &error);
        if (!renderer) {
            std::fprintf(stderr, "no renderer: %s\n", error.c_str());
            return false;
        }
        renderer->autoPresent = false;
        world->AddSystem(renderer.get());
        return true;
    }
    ~OffscreenStage() {
        if (world && renderer) world->RemoveSystem(renderer.get());
        world.reset();
        renderer.reset();
    }
};

}  // namespace testing_support
