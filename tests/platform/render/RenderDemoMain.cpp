// Renders the demo scene off-screen and writes a PNG, to look at by eye.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderDemo.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

// Takes the output path, then a width and a height. The size counts only when both are given.
// Returns 1 if the window, the renderer or the picture fails.
int main(int argc, char** argv) {
    using namespace platform;
    const std::string out = argc > 1 ? argv[1] : "/tmp/render-demo.png";
    WindowOptions o;
    o.offscreen = true;
    // Being set is enough; the value is not read.
    o.gles = std::getenv("TARMAQ_GLES") != nullptr;
    if (argc > 3) {
        o.width = std::atoi(argv[2]);
        o.height = std::atoi(argv[3]);
    }
    Window window;
    std::string error;
    if (!window.Open(o, &error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    auto renderer = Renderer::Create(window, &error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    World world;
    // As a system of the world, the renderer runs within Step().
    world.AddSystem(renderer.get());
    BuildRenderDemo();
    // Gives the scene 40 steps before the picture is taken.
    world.Step(40);
    // Save fails without a renderer, so it comes before the clean-up.
    const bool ok = Screenshot::Save(out);
    world.RemoveSystem(renderer.get());
    return ok ? 0 : 1;
}
