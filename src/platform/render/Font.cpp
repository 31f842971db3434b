/*
 * Loads a TrueType file with stb_truetype, measures and wraps text, and bakes glyphs into texture
 * atlases. Load looks up a fixed set of characters once and numbers them as slots; GlyphSlot maps
 * a code point to its slot, which indexes both the metric tables and the atlas glyphs. Widths
 * build on NextCodepoint, Advance and Kerning, and BreakLines shares them with drawing code so
 * that both agree. Atlases are baked on first use by AtlasFor and kept until the next Load. Before
 * a successful Load the metrics return rough fixed proportions, so layout still works.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

// Code points baked besides ASCII and Latin-1.
constexpr uint32_t kExtras[] = {0x20AC, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x25B2, 0x25BC, 0x25B6, 0x25C0};
constexpr int kAsciiCount = 127 - 32;
constexpr int kLatinCount = 256 - 160;
constexpr int kExtraCount = int(std::size(kExtras));
// Slots run ASCII, then Latin-1, then the extras: 95 + 96 + 19 = 210. Load, GlyphSlot and the
// ranges in AtlasFor all rely on this order, so a change must be made in each.
constexpr int kSlotCount = kAsciiCount + kLatinCount + kExtraCount;
// Must stay in ascending order, because AtlasFor takes the first size that is big enough.
constexpr float kBuckets[] = {16.f, 24.f, 32.f, 48.f, 64.f, 96.f};

}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerEm = 1.f;  // ascent - descent: the pixel size maps to this
    int glyphIndex[kSlotCount] = {};
    int advance[kSlotCount] = {};
    // Held while AtlasFor searches and extends the atlas list.
    std::mutex bakeMutex;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

namespace {
Font& LoadShared(Font& f, const char* path, bool& tried) {
    if (!tried) {
        // Set before loading, so a missing file is logged once and not tried again on each call.
        // The caller must hold the lock that guards the flag.
        tried = true;
        std::string err;
        if (!f.Load(path, &err)) Log::Error("font: {}", err);
    }
    return f;
}
}  // namespace

Font& Font::Default() {
    static Font f;
    static bool tried = false;
    static std::mutex m;
    std::lock_guard lock(m);
    return LoadShared(f, TARMAQ_FONT_FILE, tried);
}

Font& Font::Bold() {
    static Font f;
    static bool tried = false;
    static std::mutex m;
    std::lock_guard lock(m);
    return LoadShared(f, TARMAQ_FONT_BOLD_FILE, tried);
}

bool Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open '" + path + "'";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything is built in a separate Impl and swapped in at the end, so a failed Load leaves
    // the current font as it was.
    auto impl = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (bytes.empty() || offset < 0 || !stbtt_InitFont(&impl->info, bytes.data(), offset)) {
        if (error) *error = "'" + path + "' is not a TrueType font";
        return false;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Text size maps to ascent minus descent. With ascent 1900 and descent -500 that is 2400
    // units, so at 24 pixels the ascent is 19. The lower bound of 1 prevents division by zero.
    impl->unitsPerEm = float(std::max(1, impl->ascent - impl->descent));
    const int question = stbtt_FindGlyphIndex(&impl->info, '?');
    for (int slot = 0; slot < kSlotCount; ++slot) {
        uint32_t cp;
        if (slot < kAsciiCount) cp = uint32_t(32 + slot);
        else if (slot < kAsciiCount + kLatinCount) cp = uint32_t(160 + slot - kAsciiCount);
        else cp = kExtras[slot - kAsciiCount - kLatinCount];
        int g = stbtt_FindGlyphIndex(&impl->info, int(cp));
        // Index 0 means the font has no such glyph, so a question mark stands in.
        if (g == 0) g = question;
        impl->glyphIndex[slot] = g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl->info, g, &adv, &lsb);
        impl->advance[slot] = adv;
    }
    data_ = std::move(bytes);
    // stbtt keeps a pointer into the bytes: point it at our copy.
    impl->info.data = data_.data();
    impl_ = std::move(impl);
    // These were baked from the previous font. References handed out by AtlasFor end here.
    atlases_.clear();
    return true;
}

int Font::GlyphSlot(uint32_t cp) {
    if (cp >= 32 && cp < 127) return int(cp - 32);
    if (cp >= 160 && cp < 256) return kAsciiCount + int(cp - 160);
    for (int i = 0; i < kExtraCount; ++i)
        if (kExtras[i] == cp) return kAsciiCount + kLatinCount + i;
    // Any other code point shares the question mark's slot, so the result is always a valid index.
    return '?' - 32;
}

// Decodes one UTF-8 character at i and moves i past it; i must be inside the string. The bytes E2
// 82 AC give 2, then 0x82, then 0x20AC.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    // Reads past the end yield 0, which is no continuation byte, so a cut-off sequence ends as
    // malformed with i at the end of the string.
    const auto byte = [&](size_t k) { return k < s.size() ? uint8_t(s[k]) : uint8_t(0); };
    const uint8_t c = byte(i);
    int len = 1;
    uint32_t cp = 0xFFFD;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const uint8_t cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            // Skips only the bytes accepted so far, so the offending byte is decoded afresh as the
            // next character. i moves by at least 1, which keeps callers' loops from hanging.
            i += size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += size_t(len);
    return cp;
}

float Font::Ascent(float px) const { return loaded() ? float(impl_->ascent) / impl_->unitsPerEm * px : 0.8f * px; }
float Font::Descent(float px) const {
    return loaded() ? float(impl_->descent) / impl_->unitsPerEm * px : -0.2f * px;
}
float Font::LineHeight(float px) const {
    return loaded() ? float(impl_->ascent - impl_->descent + impl_->lineGap) / impl_->unitsPerEm * px : 1.17f * px;
}

float Font::Advance(uint32_t cp, float px) const {
    if (!loaded()) return 0.55f * px;
    return float(impl_->advance[GlyphSlot(cp)]) / impl_->unitsPerEm * px;
}

float Font::Kerning(uint32_t a, uint32_t b, float px) const {
    if (!loaded()) return 0.f;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphIndex[GlyphSlot(a)], impl_->glyphIndex[GlyphSlot(b)]);
    return float(k) / impl_->unitsPerEm * px;
}

float Font::LineWidth(std::string_view s, float px) const {
    float w = 0.f;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        const uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        if (prev) w += Kerning(prev, cp, px);
        w += Advance(cp, px);
        prev = cp;
    }
    return w;
}

void Font::BreakLines(std::string_view s, float px, float maxWidth, std::vector<Line>& out) const {
    out.clear();
    constexpr size_t npos = std::string_view::npos;
    size_t lineStart = 0, lastSpace = npos;
    float width = 0.f, widthAtSpace = 0.f;
    uint32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        const uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') {
            out.push_back({lineStart, start, width});
            lineStart = i;
            width = 0.f;
            prev = 0;
            lastSpace = npos;
            continue;
        }
        float adv = Advance(cp, px) + (prev ? Kerning(prev, cp, px) : 0.f);
        // Spaces never force a break, so they may hang over the limit. Requiring a character
        // already on the line gives one wider than the limit a line of its own instead of an empty
        // line before it.
        if (maxWidth > 0.f && cp != ' ' && width + adv > maxWidth && start > lineStart) {
            if (lastSpace != npos) {
                out.push_back({lineStart, lastSpace, widthAtSpace});
                // The space itself belongs to neither line. What followed it has moved down, so
                // its width is measured again from the new start.
                lineStart = lastSpace + 1;
                width = LineWidth(s.substr(lineStart, start - lineStart), px);
                lastSpace = npos;
                // The moved part may still leave no room. With a limit of 50, a 10-wide space
                // before four 10-wide letters leaves 40, and a 20-wide letter then needs a second
                // break.
                if (width + Advance(cp, px) > maxWidth && start > lineStart) {
                    out.push_back({lineStart, start, width});
                    lineStart = start;
                    width = 0.f;
                }
            } else {
                out.push_back({lineStart, start, width});
                lineStart = start;
                width = 0.f;
            }
            adv = Advance(cp, px);
            if (start > lineStart) adv += Kerning(uint32_t(s[start - 1]), cp, px);
        }
        if (cp == ' ') {
            lastSpace = start;
            // Width before the space, so trailing blanks don't shift centred or right-aligned
            // lines.
            widthAtSpace = width;
        }
        width += adv;
        prev = cp;
    }
    out.push_back({lineStart, s.size(), width});
}

Vec2 Font::MeasureText(std::string_view s, float px, float maxWidth) const {
    // Kept per thread so that repeated measuring reuses its memory without a lock.
    static thread_local std::vector<Line> lines;
    BreakLines(s, px, maxWidth, lines);
    float w = 0.f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return Vec2(w, float(lines.size()) * LineHeight(px));
}

bool Font::RasterizeGlyph(uint32_t cp, float px, std::vector<uint8_t>& alpha, int& width, int& height, int& ox,
                          int& oy) const {
    if (!loaded()) return false;
    const float scale = px / impl_->unitsPerEm;
    unsigned char* bmp = stbtt_GetGlyphBitmap(&impl_->info, scale, scale, impl_->glyphIndex[GlyphSlot(cp)], &width,
                                              &height, &ox, &oy);
    if (!bmp) return false;
    // stb_truetype owns the bitmap, so it is copied before being freed. When there is no bitmap,
    // alpha is left as it was.
    alpha.assign(bmp, bmp + size_t(width) * height);
    stbtt_FreeBitmap(bmp, nullptr);
    return true;
}

// Picks the first baked size of at least 95 percent of px, so slight enlarging is accepted: 25
// needs 23.75 and uses 24, while 26 needs 24.7 and uses 32. Sizes beyond the largest are stretched
// from it.
const Font::Atlas& Font::AtlasFor(float px) const {
    float bake = kBuckets[std::size(kBuckets) - 1];
    for (float b : kBuckets)
        if (b >= px * 0.95f) {
            bake = b;
            break;
        }
    // Held through the whole bake, so two threads can't bake the same size twice. Each atlas has
    // its own allocation, so returned references survive growth of the list.
    std::lock_guard lock(impl_->bakeMutex);
    for (auto& a : atlases_)
        if (a->bakeSize == bake) return *a;
    auto atlas = std::make_unique<Atlas>();
    atlas->bakeSize = bake;
    atlas->glyphs.assign(kSlotCount, Glyph{});
    if (!loaded()) {
        atlas->texture = Textures::White();
        atlases_.push_back(std::move(atlas));
        return *atlases_.back();
    }
    // Pixel size here is em-based like the metrics, not stbtt's ascent-based.
    const float stbSize = bake;
    std::vector<stbtt_packedchar> packed(kSlotCount);
    int extras[kExtraCount];
    for (int i = 0; i < kExtraCount; ++i) extras[i] = int(kExtras[i]);
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = stbSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = kAsciiCount;
    // The three ranges write one after another into packed, in slot order, so the loop below can
    // index it by slot.
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = stbSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = packed.data() + kAsciiCount;
    ranges[2].font_size = stbSize;
    ranges[2].array_of_unicode_codepoints = extras;
    ranges[2].num_chars = kExtraCount;
    ranges[2].chardata_for_range = packed.data() + kAsciiCount + kLatinCount;
    std::vector<unsigned char> bitmap;
    int size = 256;
    for (; size <= 4096; size *= 2) {
        // Each attempt starts from a cleared bitmap, since a failed one may have drawn some glyphs
        // already.
        bitmap.assign(size_t(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), size, size, 0, 1, nullptr)) continue;
        const bool ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, 3) != 0;
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    const float inv = 1.f / float(size);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const stbtt_packedchar& p = packed[slot];
        Glyph& g = atlas->glyphs[slot];
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        // stb_truetype measures down from the baseline and drawing measures up, so the signs flip
        // and the ends swap: yoff -18 and yoff2 4 become y0 -4 and y1 18.
        g.y0 = -p.yoff2;
        g.y1 = -p.yoff;
        g.u0 = float(p.x0) * inv;
        g.u1 = float(p.x1) * inv;
        g.v0 = float(p.y1) * inv;  // bitmap rows run down; v0 is the quad's bottom
        g.v1 = float(p.y0) * inv;
        g.advance = p.xadvance;
    }
    std::vector<uint8_t> rgba(bitmap.size() * 4);
    for (size_t i = 0; i < bitmap.size(); ++i) {
        // White everywhere with the glyph's coverage in alpha, so the edges carry no dark colour
        // when filtered.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = bitmap[i];
    }
    atlas->texture = Texture::Create(size, size, std::move(rgba), Texture::Wrap::Clamp, true);
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

}  // namespace platform
