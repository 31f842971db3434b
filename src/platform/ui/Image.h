#pragma once
// A picture or a plain colour filling its rect. Only `fillAmount` of it is
// drawn: a bar from one side (horizontal, vertical) or a sweep around the
// centre (radial), which is how gauges and timers are shown.
#include "platform/content/ComponentRegistry.h"
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprites.h"

namespace platform {

class Image : public Graphic {
    TARMAQ_COMPONENT(Image)
public:
    // The sprite by name ("" = plain colour). An unknown name logs one error
    // and draws the plain colour.
    const std::string& sprite() const { return spriteName_; }
    void SetSprite(std::string name);
    // A picture that is not registered by name.
    void SetTexture(std::shared_ptr<Texture> texture, const Vec4& uv = Vec4(0.f, 0.f, 1.f, 1.f));
    const Texture* texture() const;

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // The filled area as a list of triangles (three points each) in the unit
    // square of the rect, (0, 0) bottom-left, (1, 1) top-right. Appends to `out`.
    static void FillTriangles(FillMethod method, float amount, int origin, bool clockwise, std::vector<Vec2>& out);
    // The part of `rect` the picture covers (smaller with preserveAspect).
    UIRect DrawnRect(const UIRect& rect) const;

    void Draw(const UIDrawContext& ctx) override;
    void Reflect(FieldVisitor& v) override;

private:
    const Sprite* ResolveSprite() const;

    std::string spriteName_;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;

    mutable Sprite sprite_;
    mutable bool spriteResolved_ = true;
    bool ownTexture_ = false;
    std::vector<Vec2> scratch_;
};

}  // namespace platform
