#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldVisitor.h"

namespace platform {

float CanvasScaler::ScaleFor(float width, float height) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return (scaleFactor_ > 0.f ? scaleFactor_ : 1.f) * userScale_;
    if (referenceResolution_.x <= 0.f || referenceResolution_.y <= 0.f || width <= 0.f || height <= 0.f) return userScale_;
    // Blend in log space so that a screen twice as wide and half as tall as
    // the reference keeps the scale at 1 with match 0.5.
    const float logW = std::log2(width / referenceResolution_.x);
    const float logH = std::log2(height / referenceResolution_.y);
    return std::exp2(logW + (logH - logW) * match_) * userScale_;
}

void CanvasScaler::Reflect(FieldVisitor& v) {
    v.Field("scaleMode", scaleMode_);
    v.Field("scaleFactor", scaleFactor_);
    v.Field("referenceResolution", referenceResolution_);
    v.Field("matchWidthOrHeight", match_);
    match_ = glm::clamp(match_, 0.f, 1.f);
}

}  // namespace platform

TARMAQ_REGISTER_COMPONENT(platform::CanvasScaler);
