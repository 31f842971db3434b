#pragma once
// A TrueType font (stb_truetype). Metrics and line breaking work headless,
// straight from the font file, so UI layout is the same with or without a
// window; glyph atlases are baked on first draw, one per size bucket.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Texture;

enum class TextAlign : uint8_t { Left, Center, Right };

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans and DejaVu Sans Bold, loaded on first use. When the file is
    // missing they log one error and measure with rough fixed metrics.
    static Font& Default();
    static Font& Bold();

    bool Load(const std::string& path, std::string* error = nullptr);
    bool loaded() const { return !data_.empty(); }

    // Distances in pixels for a font of `pixelSize` (the line height em).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative: below the baseline
    float LineHeight(float pixelSize) const;
    float Advance(uint32_t codepoint, float pixelSize) const;
    float Kerning(uint32_t a, uint32_t b, float pixelSize) const;

    struct Line {
        size_t begin;  // byte range in the text
        size_t end;
        float width;
    };
    // Splits at '\n' and, when maxWidth > 0, at spaces (or inside a word
    // that is wider than maxWidth on its own).
    void BreakLines(std::string_view utf8, float pixelSize, float maxWidth, std::vector<Line>& out) const;
    float LineWidth(std::string_view utf8, float pixelSize) const;
    // Width of the widest line and height of all lines.
    Vec2 MeasureText(std::string_view utf8, float pixelSize, float maxWidth = 0.f) const;

    // Drawing side: a baked atlas for a size bucket near `pixelSize`.
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen, y up, at bakeSize
        float u0, v0, u1, v1;
        float advance;
    };
    struct Atlas {
        float bakeSize = 0.f;
        std::shared_ptr<Texture> texture;
        std::vector<Glyph> glyphs;  // by GlyphSlot()
    };
    const Atlas& AtlasFor(float pixelSize) const;
    // One glyph as an 8-bit coverage bitmap, rows top-down; (ox, oy) is the
    // bitmap's top-left relative to the pen on the baseline (y down).
    bool RasterizeGlyph(uint32_t codepoint, float pixelSize, std::vector<uint8_t>& alpha, int& width,
                        int& height, int& ox, int& oy) const;
    // Index into Atlas::glyphs for a code point ('?' for ones not baked).
    static int GlyphSlot(uint32_t codepoint);

    // Decodes one UTF-8 code point at `i` and moves `i` past it (U+FFFD on
    // bad bytes).
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    mutable std::vector<std::unique_ptr<Atlas>> atlases_;
};

}  // namespace platform
