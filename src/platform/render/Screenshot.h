#pragma once
// Reads back a rendered frame and writes it as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Screenshot {
public:
    // Renders the world as it is now and writes the frame to `path`. False
    // (with an error line) without a renderer or when the file cannot be written.
    static bool Save(const std::string& path);
    // The pixels of the frame just rendered, top row first, RGBA8.
    static bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // The same, saying why when it fails; a partly written file is removed.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& why);
};

}  // namespace platform
