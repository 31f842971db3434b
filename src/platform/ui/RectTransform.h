#pragma once
// The rectangle of a UI object inside its parent's rectangle. Anchors are
// fractions of the parent rect; the pivot is a fraction of this rect; the
// anchored position is the pivot's offset from its anchor point; sizeDelta is
// the size beyond the span of the anchors. The object's Transform adds its
// local scale and its turn about Z around the pivot. Lengths are canvas units;
// the canvas maps them to screen pixels (origin bottom-left, y up).
//
// A UI object's place is its RectTransform's: the Transform's local position
// is not used for layout.
#include <cstdint>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;
class CanvasGroup;
class Graphic;
class ListLayout;
class PointerHandler;
class RectMask;
class Selectable;

using Mat3 = glm::mat3;

struct UIRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    UIRect Intersect(const UIRect& o) const;
    bool operator==(const UIRect&) const = default;
};

inline Vec2 ApplyPoint(const Mat3& m, const Vec2& p) {
    const Vec3 r = m * Vec3(p, 1.f);
    return {r.x, r.y};
}
inline Vec2 ApplyVector(const Mat3& m, const Vec2& v) {
    const Vec3 r = m * Vec3(v, 0.f);
    return {r.x, r.y};
}

class RectTransform : public Component {
    TARMAQ_COMPONENT(RectTransform)
public:
    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& anchoredPosition() const { return anchoredPosition_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vec2& v) { anchorMin_ = v; }
    void SetAnchorMax(const Vec2& v) { anchorMax_ = v; }
    void SetAnchors(const Vec2& min, const Vec2& max) { anchorMin_ = min, anchorMax_ = max; }
    void SetPivot(const Vec2& v) { pivot_ = v; }
    void SetAnchoredPosition(const Vec2& v) { anchoredPosition_ = v; }
    void SetAnchoredPositionX(float x) { anchoredPosition_.x = x; }
    void SetAnchoredPositionY(float y) { anchoredPosition_.y = y; }
    void SetSizeDelta(const Vec2& v) { sizeDelta_ = v; }
    // Offsets of the rect's corners from the anchor corners.
    Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1.f) - pivot_); }
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0.f);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors and pivot at one point of the parent, e.g. (1, 1) = top right.
    void AnchorAt(const Vec2& point, const Vec2& position, const Vec2& size);

    // A factor a layout puts on top of the authored placement: the rect,
    // children and all, drawn `scale` times as large about `origin` (a point
    // of the parent's rect, in the parent's units), so a group of widgets can
    // shrink toward its corner without its authored places changing. Not
    // authored; 1 leaves the placement as it is.
    float layoutScale() const { return layoutScale_; }
    const Vec2& layoutOrigin() const { return layoutOrigin_; }
    void SetLayoutScale(float scale, const Vec2& origin) {
        layoutScale_ = scale > 0.f ? scale : 1.f;
        layoutOrigin_ = origin;
    }

    // Layout, worked out from the parents on each call.
    // The rect relative to the pivot, in this object's own units.
    UIRect rect() const;
    Vec2 size() const { return rect().size(); }
    // Maps the local (pivot-relative) space to screen pixels.
    Mat3 localToScreen() const;
    // Both at once (cheaper than rect() and localToScreen() apart).
    void Resolve(UIRect& rect, Mat3& localToScreen) const;
    // Corners in screen pixels, counter-clockwise from the bottom-left.
    void GetScreenCorners(Vec2 out[4]) const;
    // The screen-aligned box around the corners.
    UIRect screenRect() const;
    bool ContainsScreenPoint(const Vec2& screen) const;
    // False when the rect is scaled to nothing.
    bool ScreenToLocal(const Vec2& screen, Vec2& local) const;
    // The pivot in screen pixels (on an overlay canvas the world position).
    Vec2 screenPosition() const;
    // Moves the anchored position so that the pivot lands on `screen`.
    void SetScreenPosition(const Vec2& screen);

    RectTransform* parentRect() const;
    // The nearest canvas at or above this object (null when there is none).
    Canvas* canvas() const;

    // Places this rect inside a parent rect that maps to the screen by
    // `parentMatrix`.
    void Place(const UIRect& parentRect, const Mat3& parentMatrix, UIRect& rect, Mat3& matrix) const;

    void Reflect(FieldVisitor& v) override;

    // The UI components of this object, found once and kept until UI
    // components come or go anywhere.
    struct Parts {
        static constexpr int kMaxGraphics = 4;
        static constexpr int kMaxHandlers = 4;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        ListLayout* layout = nullptr;
        Selectable* selectable = nullptr;
        Graphic* graphics[kMaxGraphics] = {};
        int graphicCount = 0;
        PointerHandler* handlers[kMaxHandlers] = {};
        Component* handlerComponents[kMaxHandlers] = {};
        int handlerCount = 0;
    };
    const Parts& parts() const;
    static void InvalidateParts() { ++partsGeneration_; }

    // The RectTransform of `go`, if it has one (looked for first where UI
    // objects keep it).
    static RectTransform* Of(const GameObject& go);

private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.f};
    Vec2 sizeDelta_{100.f, 100.f};
    float layoutScale_ = 1.f;
    Vec2 layoutOrigin_{0.f};

    mutable Parts parts_;
    mutable uint64_t partsSeen_ = 0;
    static inline uint64_t partsGeneration_ = 1;
};

// A new live object with a RectTransform, under `parent` when given.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
inline GameObject* CreateUIObject(std::string name, GameObject* parent) {
    return CreateUIObject(std::move(name), parent ? &parent->transform() : nullptr);
}

}  // namespace platform
