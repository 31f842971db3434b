#pragma once
// Something the UI draws in its RectTransform: the base of Image and Label.
// A graphic with raycastTarget stops pointers over its rect, even when it is
// fully transparent (a full-screen clear image is a blocker).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Where and how a graphic is drawn this pass.
struct UIDrawContext {
    Mat3 toScreen{1.f};  // local (pivot-relative) -> screen pixels
    UIRect rect;         // local rect
    float alpha = 1.f;   // of the canvas groups above
    float pixelScale = 1.f;  // screen pixels per local unit (vertical)
};

class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.w; }
    void SetAlpha(float a) { color_.w = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Multiplies the colour; buttons and toggles set it for their state.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(const Color& c) { stateTint_ = c; }
    // The colour as drawn under canvas groups of combined `groupAlpha`.
    Color DrawColor(float groupAlpha) const;
    // The alpha of the canvas groups at and above this object.
    float inheritedAlpha() const;

    RectTransform& rectTransform() const;

    // Whether a point in local units hits it (its rect by default).
    virtual bool HitTest(const Vec2& local, const UIRect& rect) const { return rect.Contains(local); }
    // Draws through Draw2D (a no-op without a renderer).
    virtual void Draw(const UIDrawContext& ctx) = 0;

    void OnCreate() override;
    void Reflect(FieldVisitor& v) override;

protected:
    Color color_{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget_ = true;
    Color stateTint_{1.f, 1.f, 1.f, 1.f};
    mutable Ref<RectTransform> rect_;
};

}  // namespace platform
