/*
 * Turns shape and text calls into one list of coloured triangles and draws it in few GL calls.
 * Between Begin and End one batch is active; the Draw2D functions compute corners and texture
 * coordinates and pass them to it, or return without drawing when there is none. Reserve is where
 * vertices enter the list, extending the last command or opening a new one. GL sees the geometry
 * only in End, which uploads it at once and replays the commands in order, so later shapes cover
 * earlier ones. Init must have succeeded before that, and textures must live until then.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Draw2DBatch.h"
#include "platform/render/GL.h"
#include "platform/render/Shaders.h"
#include "platform/render/Texture.h"

namespace platform {

// Set by Begin and cleared by End, or by the destructor if the batch dies while being filled.
// There is one pointer, so a second Begin on another batch takes over all further drawing.
Draw2DBatch* Draw2DBatch::active = nullptr;

Draw2DBatch::~Draw2DBatch() {
    if (active == this) active = nullptr;
    // GL names belong to the context that made them. After a context change the same numbers could
    // name someone else's objects, so they are deleted only while the serial still matches; 0
    // means Init never built the program.
    if (serial_ && serial_ == gl::ContextSerial()) {
        gl::f.DeleteProgram(program_);
        gl::f.DeleteBuffers(1, &vbo_);
        gl::f.DeleteVertexArrays(1, &vao_);
    }
}

bool Draw2DBatch::Init(const char* header, std::string* error) {
    auto& g = gl::f;
    program_ = gl::BuildProgram(header, shaders::k2DVertex, shaders::k2DFragment, error);
    if (!program_) return false;
    // Recorded only once the program exists, so a failed Init leaves the serial at 0 and the
    // destructor makes no GL calls.
    serial_ = gl::ContextSerial();
    uScreen_ = g.GetUniformLocation(program_, "uScreen");
    uTex_ = g.GetUniformLocation(program_, "uTex");
    g.GenVertexArrays(1, &vao_);
    g.GenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout and the buffer behind it, so End only has to
    // bind it again. The offsets come from Vertex, whose field types must keep matching the counts
    // given here.
    g.BindVertexArray(vao_);
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    g.EnableVertexAttribArray(2);
    g.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    g.EnableVertexAttribArray(3);
    g.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, textured)));
    g.BindVertexArray(0);
    vertices_.reserve(4096);
    commands_.reserve(64);
    return true;
}

// Starts a new frame of drawing. Clips left over from the last frame are dropped too, while the
// vectors keep their memory for reuse. The size is held to at least 1 in each direction.
void Draw2DBatch::Begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    vertices_.clear();
    commands_.clear();
    clips_.clear();
    active = this;
}

Draw2DBatch::Clip Draw2DBatch::CurrentClip() const {
    if (clips_.empty()) return Clip{false, 0, 0, 0, 0};
    const Vec4& c = clips_.back();
    // Rounds outward so that partly covered pixels stay visible: x 10.4 with width 5.2 ends at
    // 15.6, which gives pixels 10 to 16 and a width of 6.
    const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
    const int x1 = int(std::ceil(c.x + c.z)), y1 = int(std::ceil(c.y + c.w));
    return Clip{true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Returns room for n vertices, or null when the clip is empty, so callers must test the result.
// The pointer holds only until the next Reserve, which may move the vector.
Draw2DBatch::Vertex* Draw2DBatch::Reserve(const Texture* tex, size_t n) {
    const Clip clip = CurrentClip();
    if (clip.on && (clip.w == 0 || clip.h == 0)) return nullptr;  // clipped away entirely
    // A new command is needed when the clip differs or when two different textures meet.
    // Untextured vertices fit into any command because each vertex carries its own textured flag:
    // a plain rect, then text, then another plain rect under one clip make a single draw call.
    const bool fresh = commands_.empty() || !(commands_.back().clip == clip) ||
                       (tex && commands_.back().tex && commands_.back().tex != tex);
    if (fresh) commands_.push_back(Command{tex, clip, uint32_t(vertices_.size()), 0});
    else if (tex && !commands_.back().tex) commands_.back().tex = tex;
    const size_t at = vertices_.size();
    vertices_.resize(at + n);
    commands_.back().count += uint32_t(n);
    return &vertices_[at];
}

void Draw2DBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* tex) {
    if (Vertex* v = Reserve(tex, 3)) {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
}

// Splits the quad along the diagonal from a to c, so the corners must be given in order around the
// edge. Swapping two neighbours would fold it into a bow tie.
void Draw2DBatch::Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture* tex) {
    if (Vertex* v = Reserve(tex, 6)) {
        v[0] = a;
        v[1] = b;
        v[2] = c;
        v[3] = a;
        v[4] = c;
        v[5] = d;
    }
}

// Each stored clip is already cut by the ones below it, so only the top needs checking. Inside a
// clip from 0 to 100, a push at x 80 with width 50 keeps 80 to 100, width 20. Rects that don't
// overlap get size 0, and Reserve then drops whatever is drawn in them.
void Draw2DBatch::PushClip(float x, float y, float w, float h) {
    Vec4 r(x, y, std::max(0.f, w), std::max(0.f, h));
    if (!clips_.empty()) {
        const Vec4& p = clips_.back();
        const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.x + r.z, p.x + p.z), y1 = std::min(r.y + r.w, p.y + p.w);
        r = Vec4(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    clips_.push_back(r);
}

void Draw2DBatch::PopClip() {
    // A pop without a matching push is ignored. Geometry already queued is unaffected, since each
    // command holds its own copy of the clip.
    if (!clips_.empty()) clips_.pop_back();
}

int Draw2DBatch::End() {
    // Cleared before the early return, so an empty pass also ends properly and later Draw2D calls
    // do nothing.
    active = nullptr;
    if (commands_.empty()) return 0;
    auto& g = gl::f;
    // Overlay shapes are layered by order alone, so depth is neither tested nor written, and
    // culling is off because triangles may wind either way. These settings stay in force after End
    // returns.
    g.Disable(GL_DEPTH_TEST);
    g.DepthMask(GL_FALSE);
    g.Disable(GL_CULL_FACE);
    g.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.UseProgram(program_);
    g.Uniform2f(uScreen_, float(width_), float(height_));
    g.Uniform1i(uTex_, 0);
    g.ActiveTexture(GL_TEXTURE0);
    g.BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it must be bound here for the
    // upload calls below.
    g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // At least doubles, so steady growth causes few size changes: from 1000 bytes, a need of
        // 1200 gives 2000 and a need of 5000 gives 5000.
        capacity_ = std::max(bytes, capacity_ * 2);
        g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for fresh storage of the same size lets the driver keep the old block for draws
        // still running instead of waiting for them.
        g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    g.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    const unsigned white = Textures::White()->glId();
    int calls = 0;
    bool scissor = false;
    for (const Command& c : commands_) {
        if (c.count == 0) continue;
        // Wholly untextured commands still get a texture bound, so the sampler doesn't read
        // whatever was left on the unit.
        g.BindTexture(GL_TEXTURE_2D, c.tex ? c.tex->glId() : white);
        if (c.clip.on) {
            if (!scissor) g.Enable(GL_SCISSOR_TEST);
            scissor = true;
            g.Scissor(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
        } else if (scissor) {
            g.Disable(GL_SCISSOR_TEST);
            scissor = false;
        }
        g.DrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
        ++calls;
    }
    // Left on, the last clip would also cut off later drawing and clears.
    if (scissor) g.Disable(GL_SCISSOR_TEST);
    g.BindVertexArray(0);
    return calls;
}

// --- Draw2D -----------------------------------------------------------------

namespace {

using V = Draw2DBatch::Vertex;

V Vert(float x, float y, float u, float v, const Color& c, const Texture* tex) {
    return V{x, y, u, v, c, tex ? 1.f : 0.f};
}

// Where a ray from the rect's centre at `angle` (radians, 0 = +x, counter-
// clockwise) leaves the rect.
Vec2 EdgePoint(float angle, float hw, float hh) {
    const float c = std::cos(angle), s = std::sin(angle);
    // tx is the distance along the ray to the left or right side, ty to the top or bottom, and the
    // nearer one is the exit. A ray parallel to a pair of sides gets a huge distance instead of a
    // division by zero. With hw 50, hh 20 and 45 degrees, tx is 70.7 and ty 28.3, giving the point
    // (20, 20).
    const float tx = std::abs(c) > 1e-6f ? hw / std::abs(c) : 1e30f;
    const float ty = std::abs(s) > 1e-6f ? hh / std::abs(s) : 1e30f;
    const float t = std::min(tx, ty);
    return Vec2(c * t, s * t);
}

}  // namespace

bool Draw2D::active() { return Draw2DBatch::active != nullptr; }

void Draw2D::Rect(float x, float y, float w, float h, const Color& color, const Texture* tex, const Vec4& uv) {
    Draw2DBatch* b = Draw2DBatch::active;
    if (!b || w <= 0.f || h <= 0.f) return;
    b->Quad(Vert(x, y, uv.x, uv.y, color, tex), Vert(x + w, y, uv.z, uv.y, color, tex),
            Vert(x + w, y + h, uv.z, uv.w, color, tex), Vert(x, y + h, uv.x, uv.w, color, tex), tex);
}

void Draw2D::FilledRect(float x, float y, float w, float h, const Color& color, FillMethod method, float amount,
                        int origin, bool clockwise, const Texture* tex, const Vec4& uv) {
    Draw2DBatch* b = Draw2DBatch::active;
    amount = std::clamp(amount, 0.f, 1.f);
    if (!b || amount <= 0.f || w <= 0.f || h <= 0.f) return;
    if (method == FillMethod::Horizontal) {
        // The texture is cut by the same share as the rect, so the picture is cropped rather than
        // squeezed. With width 200, amount 0.25 and origin 1, the strip is 50 wide from x + 150
        // and shows u from 0.75 to 1.
        const float fw = w * amount, du = (uv.z - uv.x) * amount;
        if (origin == 1)
            Rect(x + w - fw, y, fw, h, color, tex, Vec4(uv.z - du, uv.y, uv.z, uv.w));
        else
            Rect(x, y, fw, h, color, tex, Vec4(uv.x, uv.y, uv.x + du, uv.w));
        return;
    }
    if (method == FillMethod::Vertical) {
        const float fh = h * amount, dv = (uv.w - uv.y) * amount;
        if (origin == 1)
            Rect(x, y + h - fh, w, fh, color, tex, Vec4(uv.x, uv.w - dv, uv.z, uv.w));
        else
            Rect(x, y, w, fh, color, tex, Vec4(uv.x, uv.y, uv.z, uv.y + dv));
        return;
    }
    // A full turn would start and end at the same edge point, so the plain rect is drawn instead,
    // with fewer vertices.
    if (amount >= 1.f) {
        Rect(x, y, w, h, color, tex, uv);
        return;
    }
    // Radial: a fan from the centre along the rect's edge, through every
    // corner the sweep passes so the edges stay straight.
    const float pi = 3.14159265f;
    const float hw = w * 0.5f, hh = h * 0.5f;
    const Vec2 centre(x + hw, y + hh);
    // Start angles for origins 0 to 3: bottom, right, top, left. Other origins are clamped into
    // that range.
    const float starts[4] = {-pi / 2.f, 0.f, pi / 2.f, pi};
    const float start = starts[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * 2.f * pi;
    // Borrowed from the batch to save an allocation per call. The Triangle calls below don't touch
    // it, so it stays intact while it is read.
    auto& pts = b->pointScratch();
    pts.clear();
    pts.push_back(EdgePoint(start, hw, hh));
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    // Corners in sweep order: step through the sweep and add corners crossed.
    float crossed[4];
    int n = 0;
    for (float ca : cornerAngles) {
        // Distance from the start to the corner in the sweep's direction, brought into 0 to one
        // full turn. For a square from the bottom, clockwise at amount 0.5, the corners lie at
        // 225, 135, 45 and 315 degrees, and those below the 180 degree sweep are 135 and 45.
        float d = (ca - start) * dir;
        while (d < 0.f) d += 2.f * pi;
        while (d >= 2.f * pi) d -= 2.f * pi;
        if (d > 0.f && d < sweep) crossed[n++] = d;
    }
    // Corners were found in a fixed order, not sweep order; unsorted, the fan would fold over
    // itself. The example above becomes 45, 135.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && crossed[j - 1] > crossed[j]; --j) std::swap(crossed[j - 1], crossed[j]);
    for (int i = 0; i < n; ++i) pts.push_back(EdgePoint(start + dir * crossed[i], hw, hh));
    pts.push_back(EdgePoint(start + dir * sweep, hw, hh));
    const auto uvAt = [&](const Vec2& p) {
        return Vec2(uv.x + (p.x + hw) / w * (uv.z - uv.x), uv.y + (p.y + hh) / h * (uv.w - uv.y));
    };
    const Vec2 cuv = uvAt(Vec2(0.f));
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], c = pts[i + 1];
        const Vec2 ua = uvAt(a), uc = uvAt(c);
        b->Triangle(Vert(centre.x, centre.y, cuv.x, cuv.y, color, tex),
                    Vert(centre.x + a.x, centre.y + a.y, ua.x, ua.y, color, tex),
                    Vert(centre.x + c.x, centre.y + c.y, uc.x, uc.y, color, tex), tex);
    }
}

void Draw2D::RoundedRect(float x, float y, float w, float h, float radius, const Color& color) {
    Draw2DBatch* b = Draw2DBatch::active;
    if (!b || w <= 0.f || h <= 0.f) return;
    // The size check has to come first, since clamp needs an upper bound no lower than 0. A 100 by
    // 40 rect with radius 30 gets 20, which makes its short ends half circles.
    radius = std::clamp(radius, 0.f, std::min(w, h) * 0.5f);
    if (radius < 0.5f) {
        Rect(x, y, w, h, color);
        return;
    }
    auto& pts = b->pointScratch();
    pts.clear();
    const int seg = radius > 12.f ? 8 : 5;
    const Vec2 centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                             {x + radius, y + h - radius}, {x + radius, y + radius}};
    const float pi = 3.14159265f;
    // Corners run counter-clockwise from the bottom right, each a quarter turn of seg + 1 points
    // beginning at -90 degrees for the first. The straight sides come from joining the last point
    // of one corner to the first of the next, and the modulo below closes the outline.
    for (int c = 0; c < 4; ++c) {
        const float a0 = -pi / 2.f + float(c) * pi / 2.f;
        for (int i = 0; i <= seg; ++i) {
            const float a = a0 + float(i) / float(seg) * pi / 2.f;
            pts.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    const Vec2 mid(x + w * 0.5f, y + h * 0.5f);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p0 = pts[i];
        const Vec2& p1 = pts[(i + 1) % pts.size()];
        b->Triangle(Vert(mid.x, mid.y, 0, 0, color, nullptr), Vert(p0.x, p0.y, 0, 0, color, nullptr),
                    Vert(p1.x, p1.y, 0, 0, color, nullptr), nullptr);
    }
}

void Draw2D::Quad(const Vec2 corners[4], const Color& color, const Texture* tex, const Vec2* uvs) {
    Draw2DBatch* b = Draw2DBatch::active;
    if (!b) return;
    static const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2* t = uvs ? uvs : unit;
    b->Quad(Vert(corners[0].x, corners[0].y, t[0].x, t[0].y, color, tex),
            Vert(corners[1].x, corners[1].y, t[1].x, t[1].y, color, tex),
            Vert(corners[2].x, corners[2].y, t[2].x, t[2].y, color, tex),
            Vert(corners[3].x, corners[3].y, t[3].x, t[3].y, color, tex), tex);
}

void Draw2D::RotatedRect(const Vec2& center, const Vec2& size, float degrees, const Color& color,
                         const Texture* tex, const Vec4& uv) {
    const float a = glm::radians(degrees);
    // Half-width and half-height as vectors along the turned axes. At 90 degrees ax points
    // straight up and ay points left.
    const Vec2 ax = Vec2(std::cos(a), std::sin(a)) * (size.x * 0.5f);
    const Vec2 ay = Vec2(-std::sin(a), std::cos(a)) * (size.y * 0.5f);
    const Vec2 corners[4] = {center - ax - ay, center + ax - ay, center + ax + ay, center - ax + ay};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    Quad(corners, color, tex, uvs);
}

void Draw2D::Line(const Vec2& a, const Vec2& b, float width, const Color& color) {
    Vec2 d = b - a;
    const float len = glm::length(d);
    // Points this close give no usable direction, and dividing by the length could produce NaN
    // corners.
    if (len < 1e-4f) return;
    d /= len;
    // Half the width to each side of the line: from (0, 0) to (10, 0) with width 2, the corners
    // lie at y -1 and 1. The ends are flat and stop at a and b.
    const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f);
    const Vec2 corners[4] = {a - n, b - n, b + n, a + n};
    Quad(corners, color);
}

void Draw2D::Circle(const Vec2& center, float radius, const Color& color, int segments) {
    Draw2DBatch* b = Draw2DBatch::active;
    if (!b || radius <= 0.f) return;
    segments = std::max(6, segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = float(i) / float(segments) * 6.2831853f, a1 = float(i + 1) / float(segments) * 6.2831853f;
        b->Triangle(Vert(center.x, center.y, 0, 0, color, nullptr),
                    Vert(center.x + std::cos(a0) * radius, center.y + std::sin(a0) * radius, 0, 0, color, nullptr),
                    Vert(center.x + std::cos(a1) * radius, center.y + std::sin(a1) * radius, 0, 0, color, nullptr),
                    nullptr);
    }
}

void Draw2D::Text(std::string_view utf8, const Vec2& pos, float pixelSize, const Color& color, TextAlign align,
                  float maxWidth, const Font* font) {
    Draw2DBatch* b = Draw2DBatch::active;
    if (!b || utf8.empty() || pixelSize <= 0.f) return;
    const Font& f = font ? *font : Font::Default();
    const Font::Atlas& atlas = f.AtlasFor(pixelSize);
    const Texture* tex = atlas.texture.get();
    // Glyph boxes are in pixels of the baked size. Text at 20 uses the 24 atlas, so the boxes
    // shrink by 20 / 24.
    const float scale = pixelSize / atlas.bakeSize;
    auto& lines = b->lineScratch();
    f.BreakLines(utf8, pixelSize, maxWidth, lines);
    const float lineHeight = f.LineHeight(pixelSize);
    // y points up and pos.y is the top of the text, so the first baseline lies one ascent lower.
    float baseline = pos.y - f.Ascent(pixelSize);
    for (const Font::Line& line : lines) {
        float penX = pos.x;
        if (align == TextAlign::Center) penX -= line.width * 0.5f;
        else if (align == TextAlign::Right) penX -= line.width;
        // Whole pixels keep small text crisp.
        penX = std::round(penX);
        // Only the drawn position is rounded. The running baseline keeps its fraction, so rounding
        // errors don't add up over many lines.
        const float by = std::round(baseline);
        uint32_t prev = 0;
        const std::string_view s = utf8.substr(line.begin, line.end - line.begin);
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = Font::NextCodepoint(s, i);
            // Uses the same kerning and advance as BreakLines, so the drawn line matches the width
            // used to align it.
            if (prev) penX += f.Kerning(prev, cp, pixelSize);
            const Font::Glyph& g = atlas.glyphs[Font::GlyphSlot(cp)];
            if (cp != ' ' && g.x1 > g.x0) {
                const float x0 = penX + g.x0 * scale, x1 = penX + g.x1 * scale;
                const float y0 = by + g.y0 * scale, y1 = by + g.y1 * scale;
                b->Quad(V{x0, y0, g.u0, g.v0, color, 1.f}, V{x1, y0, g.u1, g.v0, color, 1.f},
                        V{x1, y1, g.u1, g.v1, color, 1.f}, V{x0, y1, g.u0, g.v1, color, 1.f}, tex);
            }
            penX += f.Advance(cp, pixelSize);
            prev = cp;
        }
        baseline -= lineHeight;
    }
}

Vec2 Draw2D::MeasureText(std::string_view s, float px, float maxWidth, const Font* font) {
    return (font ? *font : Font::Default()).MeasureText(s, px, maxWidth);
}

void Draw2D::PushClip(float x, float y, float w, float h) {
    if (Draw2DBatch* b = Draw2DBatch::active) b->PushClip(x, y, w, h);
}

void Draw2D::PopClip() {
    if (Draw2DBatch* b = Draw2DBatch::active) b->PopClip();
}

}  // namespace platform
