#include "platform/render/Draw2D.h"

namespace platform {

bool Draw2D::active() { return false; }
void Draw2D::Rect(float, float, float, float, const Color&, const Texture*, const Vec4&) {}
void Draw2D::FilledRect(float, float, float, float, const Color&, FillMethod, float, int, bool, const Texture*,
                        const Vec4&) {}
void Draw2D::RoundedRect(float, float, float, float, float, const Color&) {}
void Draw2D::Quad(const Vec2*, const Color&, const Texture*, const Vec2*) {}
void Draw2D::RotatedRect(const Vec2&, const Vec2&, float, const Color&, const Texture*, const Vec4&) {}
void Draw2D::Line(const Vec2&, const Vec2&, float, const Color&) {}
void Draw2D::Circle(const Vec2&, float, const Color&, int) {}
void Draw2D::Text(std::string_view, const Vec2&, float, const Color&, TextAlign, float, const Font*) {}
Vec2 Draw2D::MeasureText(std::string_view s, float px, float maxWidth, const Font* font) {
    return (font ? *font : Font::Default()).MeasureText(s, px, maxWidth);
}
void Draw2D::PushClip(float, float, float, float) {}
void Draw2D::PopClip() {}

}  // namespace platform
