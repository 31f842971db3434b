#pragma once
// Sizes a root canvas for the screen. With ScaleWithScreenSize the canvas is
// laid out as if the screen were `referenceResolution`, matching the width
// (match 0), the height (match 1) or a blend of both, so a HUD authored at one
// resolution keeps its proportions on any window.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Behaviour {
    TARMAQ_COMPONENT(CanvasScaler)
public:
    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode m) { scaleMode_ = m; }
    // Pixels per unit in ConstantPixelSize mode.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    const Vec2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vec2& r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = glm::clamp(m, 0.f, 1.f); }

    // The player's size for this canvas on top of the screen's (1 as
    // authored; 1.5 draws everything half as large again, anchored as before).
    float userScale() const { return userScale_; }
    void SetUserScale(float s) { userScale_ = s > 0.f ? s : 1.f; }

    // Pixels per canvas unit for a screen of `width` x `height` pixels.
    float ScaleFor(float width, float height) const;

    void Reflect(FieldVisitor& v) override;

private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1.f;
    Vec2 referenceResolution_{1920.f, 1080.f};
    float match_ = 0.5f;
    float userScale_ = 1.f;
};

}  // namespace platform
