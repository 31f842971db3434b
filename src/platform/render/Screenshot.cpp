/*
 * Draws a fresh frame, reads its pixels back from GL and stores them as a PNG. Save runs the whole
 * chain: the current renderer draws, Capture sizes and fills the pixel buffer, and WritePng
 * encodes it. Capture reads what the framebuffer holds at that moment, so it belongs right after a
 * render, before a buffer swap.
 */
#include "platform/render/Screenshot.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

bool Screenshot::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!Renderer::Current()) return false;
    width = Screen::width();
    height = Screen::height();
    // Widening to size_t first keeps the product from overflowing int.
    rgba.resize(size_t(width) * height * 4);
    auto& g = gl::f;
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (g.GetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one; images start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows swap in pairs from both ends inwards, so an odd middle row stays put: height 5 swaps 0
    // with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[size_t(y) * row];
        uint8_t* b = &rgba[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave any alpha in the framebuffer; forcing 255 keeps the picture from being
    // see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool Screenshot::Save(const std::string& path) {
    Renderer* r = Renderer::Current();
    if (!r) {
        Log::Error("screenshot: nothing is rendered without a window");
        return false;
    }
    const World* w = World::TryCurrent();
    // Without a world there is nothing to interpolate, so the factor is simply 1.
    r->RenderFrame(w ? w->interpolationAlpha() : 1.f);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!Capture(pixels, width, height)) {
        Log::Error("screenshot: reading the frame back failed");
        return false;
    }
    if (!WritePng(path, width, height, pixels)) {
        Log::Error("screenshot: cannot write '{}'", path);
        return false;
    }
    Log::Info("screenshot {}x{} written to {}", width, height, path);
    return true;
}

}  // namespace platform
