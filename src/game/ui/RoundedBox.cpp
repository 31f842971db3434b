/*
 * Paints one filled rounded rectangle over the screen box of the component's rect, and nothing
 * when the colour is fully transparent or the box has no area.
 */
#include "game/ui/RoundedBox.h"

#include <algorithm>

#include "platform/content/FieldVisitor.h"
#include "platform/render/Draw2D.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::RoundedBox);

void RoundedBox::Reflect(platform::FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("radius", radius);
}

void RoundedBox::Draw(const platform::UIDrawContext& ctx) {
    const platform::Color col = DrawColor(ctx.alpha);
    if (col.w <= 0.f) return;
    const platform::Vec2 a = platform::ApplyPoint(ctx.toScreen, ctx.rect.min());
    const platform::Vec2 b = platform::ApplyPoint(ctx.toScreen, ctx.rect.max());
    // Sorted per axis, because the transform may flip the corners.
    const platform::Vec2 lo = glm::min(a, b), size = glm::abs(b - a);
    if (size.x <= 0.f || size.y <= 0.f) return;
    // At scale 1, a 100 by 20 box cuts a radius of 16 to 10.
    const float r = std::min(radius * ctx.pixelScale, 0.5f * std::min(size.x, size.y));
    platform::Draw2D::RoundedRect(lo.x, lo.y, size.x, size.y, std::max(r, 0.f), col);
}

}  // namespace game
