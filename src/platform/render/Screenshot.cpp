/*
 * Turns the rendered frame into a PNG on disk. Save draws a fresh frame, Capture reads it back
 * through GL into an RGBA8 array, and WritePng encodes that array in memory before it opens the
 * file. Capture reads whichever framebuffer is bound, so it must follow a rendered frame on the
 * thread that holds the GL context. WritePng touches no GL and works on any pixel array.
 */
#include "platform/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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
    rgba.resize(size_t(width) * height * 4);
    auto& g = gl::f;
    // Rows come without padding whatever was set before; the flip below counts on exactly width *
    // 4 bytes a row.
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (g.GetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one; images start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // With an odd height the middle row stays put: 5 rows swap 0 with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[size_t(y) * row];
        uint8_t* b = &rgba[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave other alpha values in the frame, which would show as see-through patches
    // in the PNG.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::string why;
    return WritePng(path, width, height, rgba, why);
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string& why) {
    // Widening to size_t first keeps the product from overflowing int. A larger buffer is accepted
    // and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        why = "no pixels";
        return false;
    }
    // stb's own file writer ignores failed writes; it encodes to memory here
    // and every step of putting the bytes on disk is checked.
    std::vector<unsigned char> png;
    // stb may hand over the data in several pieces, so each is added at the end.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        why = "the picture could not be encoded";
        return false;
    }
    // Opening empties an existing file, so a failure after this point loses the earlier picture
    // too.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    // fwrite may only fill the stdio buffer; the flush makes a full disk show up here.
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
    // Saved now because fclose can overwrite errno.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    why = std::strerror(written ? errno : writeErrno);
    std::error_code ec;
    // Only a regular file is removed, so a path naming a device is left alone.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);  // no half a PNG
    return false;
}

bool Screenshot::Save(const std::string& path) {
    Renderer* r = Renderer::Current();
    if (!r) {
        Log::Error("screenshot: nothing is rendered without a window");
        return false;
    }
    const World* w = World::TryCurrent();
    // Without a world there is nothing to interpolate, so alpha is 1.
    r->RenderFrame(w ? w->interpolationAlpha() : 1.f);
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!Capture(pixels, width, height)) {
        Log::Error("screenshot: reading the frame back failed");
        return false;
    }
    std::string why;
    if (!WritePng(path, width, height, pixels, why)) {
        Log::Error("screenshot: cannot write '{}': {}", path, why);
        return false;
    }
    Log::Info("screenshot {}x{} written to {}", width, height, path);
    return true;
}

}  // namespace platform
