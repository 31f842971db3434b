#pragma once
// A mark on the minimap for the object it sits on (a mission zone, a police
// car). Each icon can be shown or hidden on its own; an inactive object shows
// no icon either.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class MinimapShape : int { Circle, Square, Diamond, Triangle, Arrow };

class MinimapIcon : public Behaviour {
    TARMAQ_COMPONENT(MinimapIcon)
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    MinimapShape shape = MinimapShape::Circle;
    float size = 12.f;  // pixels
    // Turns with the object (arrows of cars); otherwise it stays upright.
    bool rotateWithObject = false;
    // Stays at the edge of the map, pointing the way, when out of its range.
    bool clampToEdge = false;
    // Higher orders are drawn over lower ones.
    int order = 0;

    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    void SetShown(bool on) { shown_ = on; }
    bool IsShown() const { return shown_; }

    // Every enabled icon on an active object, in the order they were enabled.
    static const std::vector<MinimapIcon*>& All() { return registry_; }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool shown_ = true;
    static inline std::vector<MinimapIcon*> registry_;
};

}  // namespace platform
