#pragma once
// The renderer's 2D batcher behind Draw2D. Internal to the render folder.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"

namespace platform {

class Texture;

class Draw2DBatch {
public:
    struct Vertex {
        float x, y, u, v;
        Color color;
        float textured;
    };

    Draw2DBatch() = default;
    ~Draw2DBatch();
    bool Init(const char* shaderHeader, std::string* error);

    void Begin(int width, int height);
    // Draws everything queued since Begin; returns the number of draw calls.
    int End();

    // Prepares for `vertexCount` more vertices drawn with `tex` (null: untextured).
    Vertex* Reserve(const Texture* tex, size_t vertexCount);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* tex);
    void Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture* tex);
    void PushClip(float x, float y, float w, float h);
    void PopClip();
    std::vector<Font::Line>& lineScratch() { return lines_; }
    std::vector<Vec2>& pointScratch() { return points_; }

    // The batch being filled (inside the overlay pass), or null.
    static Draw2DBatch* active;

private:
    struct Clip {
        bool on;
        int x, y, w, h;
        bool operator==(const Clip&) const = default;
    };
    struct Command {
        const Texture* tex;
        Clip clip;
        uint32_t first;
        uint32_t count;
    };
    Clip CurrentClip() const;

    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<Vec4> clips_;
    std::vector<Font::Line> lines_;
    std::vector<Vec2> points_;
    int width_ = 1, height_ = 1;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uScreen_ = -1, uTex_ = -1;
    size_t capacity_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace platform
