/*
 * Measures and draws text, keeping the last best-fit size and the last measured box. SetText
 * raises a version number that both caches compare, so any change of text has to pass through it.
 * Draw picks the size in canvas units, converts it to pixels, measures at that size and then
 * places the block by its anchor.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"
#include "platform/render/Draw2D.h"

namespace platform {

void Label::SetText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t);
    ++textVersion_;
}

const Font& Label::font() const {
    if (font_) return *font_;
    return bold_ ? Font::Bold() : Font::Default();
}

float Label::FittedFontSize(const Vec2& rectSize) const {
    if (!bestFit_) return fontSize_;
    const Font& f = font();
    Fit& c = fit_;
    // The key holds each input of the search, so the setters need not clear the cache; a new input
    // must be added here as well.
    if (c.version == textVersion_ && c.rectSize == rectSize && c.fontSize == fontSize_ && c.minSize == minFontSize_ &&
        c.maxSize == maxFontSize_ && c.wrap == wrap_ && c.bold == bold_ && c.font == &f)
        return c.fitted;
    // Stores the new key with the minimum size as a provisional result.
    c = Fit{textVersion_, rectSize, fontSize_, minFontSize_, maxFontSize_, wrap_, bold_, &f, minFontSize_};
    auto fits = [&](float size) {
        // The half unit of slack keeps rounding from rejecting text that just fits.
        const Vec2 m = f.MeasureText(text_, size, wrap_ ? rectSize.x : 0.f);
        return m.x <= rectSize.x + 0.5f && m.y <= rectSize.y + 0.5f;
    };
    // Only whole sizes are tried: a range of 10.5 to 40 searches 11 to 40.
    int lo = int(std::ceil(minFontSize_)), hi = int(std::floor(maxFontSize_));
    if (lo < 1) lo = 1;
    int best = -1;
    // Binary search, relying on text that fits at one size also fitting at smaller ones.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(float(mid)))
            best = mid, lo = mid + 1;
        else
            hi = mid - 1;
    }
    // Also the result for an empty range, where the loop never runs.
    c.fitted = best > 0 ? float(best) : minFontSize_;
    return c.fitted;
}

Vec2 Label::preferredSize() const { return font().MeasureText(text_, fontSize_, 0.f); }

void Label::Draw(const UIDrawContext& ctx) {
    if (text_.empty()) return;
    const Color col = DrawColor(ctx.alpha);
    if (col.w <= 0.f) return;
    const Font& f = font();
    const float px = FittedFontSize(ctx.rect.size()) * ctx.pixelScale;
    if (px <= 0.f) return;

    // Text is laid out upright in the screen box of the rect.
    const Vec2 a = ApplyPoint(ctx.toScreen, ctx.rect.min());
    const Vec2 b = ApplyPoint(ctx.toScreen, ctx.rect.max());
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    const float maxWidth = wrap_ ? hi.x - lo.x : 0.f;

    Measure& m = measure_;
    if (m.version != textVersion_ || m.pixelSize != px || m.maxWidth != maxWidth || m.font != &f)
        m = Measure{textVersion_, px, maxWidth, &f, f.MeasureText(text_, px, maxWidth)};

    // The enum runs row by row, three to a row: MiddleRight is 5, so column 2 and row 1.
    const int col3 = int(alignment_) % 3, row = int(alignment_) / 3;
    TextAlign align = TextAlign::Left;
    float x = lo.x;
    if (col3 == 1) align = TextAlign::Center, x = 0.5f * (lo.x + hi.x);
    if (col3 == 2) align = TextAlign::Right, x = hi.x;
    float top = hi.y;
    // Text hangs from its top edge, so centring starts half the text height above the middle.
    if (row == 1) top = 0.5f * (lo.y + hi.y) + 0.5f * m.size.y;
    if (row == 2) top = lo.y + m.size.y;
    Draw2D::Text(text_, {x, top}, px, col, align, maxWidth, &f);
}

void Label::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    std::string t = text_;
    v.Field("text", t);
    if (v.reading()) SetText(t);
    v.Field("fontSize", fontSize_);
    v.Field("alignment", alignment_);
    v.Field("bold", bold_);
    v.Field("wrap", wrap_);
    v.Field("bestFit", bestFit_);
    v.Field("minFontSize", minFontSize_);
    v.Field("maxFontSize", maxFontSize_);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::Label);
