// Renders the demo scene off-screen and writes a PNG, to look at by eye.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo/RenderDemo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Texture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

// Takes an output path, then a width and a height. The size counts only when both numbers are
// given: with a path and a width alone, argc is 3 and the default size stays. The exit status is 1
// when the window, the renderer or the saving of the picture fails.
int main(int argc, char** argv) {
    using namespace platform;
    const std::string out = argc > 1 ? argv[1] : "/tmp/render-demo.png";
    WindowOptions o;
    o.offscreen = true;
    // Only the variable's presence counts, so setting it to 0 also turns this on.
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
    world.AddSystem(renderer.get());
    app::BuildRenderDemo();
    // A little 2D on top, to judge text and panels by eye.
    const Connection overlay = renderer->onOverlay.Connect([] {
        // Sizes below are written for a screen 720 high and scaled from there: at 1080, s is 1.5
        // and a margin of 24 becomes 36.
        const float s = float(Screen::height()) / 720.f;
        Draw2D::RoundedRect(24 * s, Screen::height() - 120 * s, 330 * s, 96 * s, 14 * s, Color(0.08f, 0.1f, 0.14f, 0.75f));
        Draw2D::Text("$ 12,450", Vec2(44 * s, Screen::height() - 36 * s), 40 * s, Color(1.f, 0.86f, 0.3f, 1.f),
                     TextAlign::Left, 0.f, &Font::Bold());
        Draw2D::Text("Deliver the car before the timer runs out", Vec2(44 * s, Screen::height() - 84 * s), 15 * s,
                     Color(1.f), TextAlign::Left, 300 * s);
        // The fill of 0.7 matches the 70% label, whose x is the middle of this box: 140 - 110 / 2
        // = 85 from the right edge.
        Draw2D::FilledRect(Screen::width() - 140 * s, 30 * s, 110 * s, 110 * s, Color(0.2f, 0.8f, 0.3f, 0.9f),
                           FillMethod::Radial360, 0.7f, 2);
        Draw2D::Text("70%", Vec2(Screen::width() - 85 * s, 98 * s), 26 * s, Color(1.f), TextAlign::Center);
        Draw2D::Rect(40 * s, 40 * s, 64 * s * 2, 32 * s * 2, Color(1.f), Textures::DollarNote().get());
    });
    world.Step(40);
    const bool ok = Screenshot::Save(out);
    // The world holds only a raw pointer, so the renderer is taken out while both still exist.
    // Locals are destroyed in reverse order: the world, then the renderer, then the window.
    world.RemoveSystem(renderer.get());
    return ok ? 0 : 1;
}
