#pragma once
// Tweens of UI properties, each targeted at its component so it stops
// quietly when the component is destroyed. They start from the current value
// and use the tween engine's defaults (easing, scaled clock) until told
// otherwise on the returned handle.
//
//   UITween::AnchorPosY(*panel, 45.f, 0.2f).SetUnscaled().OnComplete([g] { g->SetInteractable(true); });
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class RectTransform;

namespace UITween {
TweenHandle AnchorPos(RectTransform& rect, const Vec2& to, float duration);
TweenHandle AnchorPosX(RectTransform& rect, float to, float duration);
TweenHandle AnchorPosY(RectTransform& rect, float to, float duration);
// The pivot's place on screen, in pixels (world space of an overlay canvas).
TweenHandle ScreenPosY(RectTransform& rect, float to, float duration);
TweenHandle SizeDelta(RectTransform& rect, const Vec2& to, float duration);
TweenHandle Fade(CanvasGroup& group, float to, float duration);
TweenHandle Fade(Graphic& graphic, float to, float duration);
TweenHandle ColorTo(Graphic& graphic, const Color& to, float duration);
}  // namespace UITween

}  // namespace platform
