#pragma once
// Text in its rect: size in canvas units, aligned on both axes, wrapped at
// the rect's width when asked, and with best fit the largest size between
// min and max at which the text fits the rect.
#include "platform/content/ComponentRegistry.h"
#include <string>
#include <string_view>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Label : public Graphic {
    TARMAQ_COMPONENT(Label)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    // Room for texts of up to `chars` characters, so that a label whose text
    // changes in play (a message, a counter) changes it without the heap.
    void ReserveText(size_t chars) { text_.reserve(chars); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool on) { bestFit_ = on; }
    float minFontSize() const { return minFontSize_; }
    float maxFontSize() const { return maxFontSize_; }
    void SetBestFitRange(float minSize, float maxSize) { minFontSize_ = minSize, maxFontSize_ = maxSize; }
    // A font of its own instead of DejaVu Sans (regular or bold).
    void SetFont(const Font* f) { font_ = f; }
    const Font& font() const;

    // The size drawn in a rect of `rectSize` units: fontSize, or with best
    // fit the largest whole size in [min, max] that fits (min if none does).
    float FittedFontSize(const Vec2& rectSize) const;
    // Width and height of the text unwrapped at fontSize.
    Vec2 preferredSize() const;

    void Draw(const UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;

private:
    std::string text_;
    float fontSize_ = 24.f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool wrap_ = true;
    bool bestFit_ = false;
    float minFontSize_ = 10.f;
    float maxFontSize_ = 40.f;
    const Font* font_ = nullptr;

    // Measurements stay until the text or the box changes.
    mutable uint32_t textVersion_ = 1;
    struct Fit {
        uint32_t version = 0;
        Vec2 rectSize{-1.f};
        float fontSize = 0.f, minSize = 0.f, maxSize = 0.f;
        bool wrap = false, bold = false;
        const Font* font = nullptr;
        float fitted = 0.f;
    };
    mutable Fit fit_;
    struct Measure {
        uint32_t version = 0;
        float pixelSize = -1.f, maxWidth = -1.f;
        const Font* font = nullptr;
        Vec2 size{0.f};
    };
    mutable Measure measure_;
};

}  // namespace platform
