#pragma once
// The root of a piece of UI drawn over the 3D view. Canvases draw in
// ascending sorting order (ties in the order they were enabled), so the one
// with the highest order is on top and gets the pointer first. A canvas
// inside another canvas is laid out as part of it; with overrideSorting it
// draws and takes pointers at its own sorting order, otherwise in place.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class RenderMode : uint8_t { ScreenSpaceOverlay };

class Canvas : public Behaviour {
    TARMAQ_COMPONENT(Canvas)
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }

    // Screen pixels per canvas unit (from a CanvasScaler on this object, else 1).
    float scaleFactor() const;
    // No RectTransform above it: it covers the screen.
    bool isRootCanvas() const;
    // Drawn and hit-tested as its own layer (root, or nested with overrideSorting).
    bool isLayer() const { return isRootCanvas() || overrideSorting_; }
    // The enabled canvas nearest above this one.
    Canvas* parentCanvas() const;
    RectTransform& rectTransform() const;

    // Where a root canvas sits: the whole screen, `scaleFactor` pixels a unit.
    void ScreenPlacement(UIRect& rect, Mat3& matrix) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

    // Order in which canvases were enabled (ties of sorting order).
    uint64_t enableSerial() const { return enableSerial_; }

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    uint64_t enableSerial_ = 0;
    static inline uint64_t lastEnableSerial_ = 0;
};

}  // namespace platform
