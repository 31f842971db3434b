#pragma once
// Routes pointers to UI widgets and draws the canvases: a service of the
// world (World::Service).
//
// Pointers come from Input at the frame's input step, in screen pixels,
// origin bottom-left, y up, each with its own id so several fingers work at
// once. An event goes to the topmost raycast target under the pointer: the
// highest canvas in sorting order, then the last sibling, children over their
// parent. Canvas groups that do not block raycasts are seen through; a
// non-interactable group or widget still stops the pointer but does not
// respond. The routing happens at once, inside the call; a pointer routed
// with no frame running is an error and is dropped, as its handlers would
// run outside the frame (queue it through Input instead).
//
// The canvases are drawn in the renderer's overlay pass, lowest sorting order
// first.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/core/System.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;
class Graphic;
class Renderer;

class UISystem : public System {
public:
    static constexpr int64_t kMousePointer = -1;
    static constexpr int kMaxPointers = 16;

    static UISystem& Get();

    // First at the input step: the layout is settled before pointers arrive.
    static constexpr int kOrder = -30;
    UISystem();

    // A mouse pointer stays known (for hover) after it is released; a finger
    // is forgotten on PointerUp.
    static void PointerDown(int64_t id, const Vec2& screen);
    static void PointerMove(int64_t id, const Vec2& screen);
    static void PointerUp(int64_t id, const Vec2& screen);
    // Drops a pointer without a click (focus lost, gesture taken over).
    static void PointerCancel(int64_t id);
    // Mouse wheel at `screen`; y > 0 is away from the user.
    static void Scroll(const Vec2& screen, const Vec2& notches);

    // Whether the pointer is known and over a raycast target now.
    static bool IsPointerOverUI(int64_t id);
    static bool IsPointOverUI(const Vec2& screen);
    // The topmost raycast target at a point (null over nothing).
    static Graphic* RaycastAt(const Vec2& screen);
    // The component that took the press of a pointer that is down (null if none).
    static Component* PressTarget(int64_t id);
    static int pointersDown();

    // Lists are laid out before input and before drawing; call it to see
    // the layout at once.
    static void UpdateLayout();
    // Draws every canvas through Draw2D (the overlay pass does it).
    static void Draw();

    void OnInput() override;
    void OnRender(float alpha) override;

    // Pixels a pressed pointer must move before it drags.
    static float dragThreshold();

private:
    friend class Canvas;
    struct HandlerRef {
        Ref<Component> component;
        PointerHandler* handler = nullptr;
        PointerHandler* Get() const { return component ? handler : nullptr; }
        bool operator==(const HandlerRef& o) const { return Get() == o.Get(); }
        void Reset() { component.Reset(), handler = nullptr; }
    };
    struct Pointer {
        bool used = false;
        bool down = false;
        bool dragging = false;
        bool clickEligible = false;
        int64_t id = 0;
        Vec2 position{0.f};
        Vec2 pressPosition{0.f};
        HandlerRef press, drag, hover;
    };
    struct Layer {
        Canvas* canvas;
        int order;
        uint64_t serial;
    };
    struct Hit {
        Graphic* graphic = nullptr;
    };
    struct Clip {
        bool on = false;
        UIRect rect;
    };

    // False (and an error logged) when no frame is running.
    static bool CanRoute(const char* what);
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void SortLayers();

    Pointer* FindPointer(int64_t id);
    Pointer* AddPointer(int64_t id);
    void Release(Pointer& p);
    PointerEvent MakeEvent(const Pointer& p, const Vec2& delta) const;
    void UpdateHover(Pointer& p, Graphic* hit);
    // The nearest live handler of `kind` at or above the object of `hit`.
    HandlerRef FindHandler(Graphic* hit, uint32_t kind) const;
    static bool Accepts(const HandlerRef& h);

    Graphic* Raycast(const Vec2& screen);
    Graphic* RaycastNode(RectTransform& rt, const UIRect& parentRect, const Mat3& parentMatrix,
                         CanvasGroup::State groups, Clip clip, const Vec2& screen, bool layerRoot);
    void DrawNode(RectTransform& rt, const UIRect& parentRect, const Mat3& parentMatrix, CanvasGroup::State groups,
                  bool layerRoot);
    void LayoutNode(RectTransform& rt);
    // Placement and inherited groups of a layer's root object.
    void LayerStart(Canvas& c, UIRect& parentRect, Mat3& parentMatrix, CanvasGroup::State& groups) const;
    void HookRenderer();

    std::vector<Canvas*> canvases_;
    std::vector<Layer> layers_;
    std::array<Pointer, kMaxPointers> pointers_{};
    bool drawing_ = false;
    // Cut when the renderer goes, so the next one is hooked afresh even if it
    // is made at the same address.
    Renderer* hooked_ = nullptr;
    Connection overlay_;
};

}  // namespace platform
