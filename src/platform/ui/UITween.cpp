/*
 * Each function reads the property's value once, when it is called, as the start of the tween, and
 * gives the tween engine a small setter that writes each new value back. The setter holds a plain
 * pointer to the component, so tying the tween to that same component with SetTarget is what ends
 * the writes when the component goes away.
 */
#include "platform/ui/UITween.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform::UITween {

// Writes both axes at each update, so a tween of one axis running on the same rect would compete
// with it.
TweenHandle AnchorPos(RectTransform& rect, const Vec2& to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(rect.anchoredPosition(), to, duration, [r](Vec2 v) { r->SetAnchoredPosition(v); })
        .SetTarget(r);
}

TweenHandle AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(rect.anchoredPosition().x, to, duration, [r](float v) { r->SetAnchoredPositionX(v); })
        .SetTarget(r);
}

TweenHandle AnchorPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(rect.anchoredPosition().y, to, duration, [r](float v) { r->SetAnchoredPositionY(v); })
        .SetTarget(r);
}

// The setter reads x afresh at each update, so whatever else moves the rect sideways during the
// tween is kept.
TweenHandle ScreenPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(rect.screenPosition().y, to, duration,
                      [r](float v) { r->SetScreenPosition({r->screenPosition().x, v}); })
        .SetTarget(r);
}

TweenHandle SizeDelta(RectTransform& rect, const Vec2& to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To(rect.sizeDelta(), to, duration, [r](Vec2 v) { r->SetSizeDelta(v); }).SetTarget(r);
}

TweenHandle Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To(group.alpha(), to, duration, [g](float v) { g->SetAlpha(v); }).SetTarget(g);
}

TweenHandle Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(graphic.alpha(), to, duration, [g](float v) { g->SetAlpha(v); }).SetTarget(g);
}

// The value travels as a Vec4, so all four components move together.
TweenHandle ColorTo(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(graphic.color(), to, duration, [g](Vec4 v) { g->SetColor(v); }).SetTarget(g);
}

}  // namespace platform::UITween
