/*
 * Keeps one shared list of enabled minimap icons: enabling appends the icon and disabling erases
 * it, while hiding leaves it listed, so readers of the list must check the shown flag too.
 */
#include "platform/minimap/MinimapIcon.h"

#include <algorithm>

#include "platform/content/FieldVisitor.h"

namespace platform {

void MinimapIcon::Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("shape", shape);
    v.Field("size", size);
    v.Field("rotateWithObject", rotateWithObject);
    v.Field("clampToEdge", clampToEdge);
    v.Field("order", order);
    v.Field("shown", shown_);
}

void MinimapIcon::OnEnable() {
    if (registry_.capacity() == 0) registry_.reserve(128);
    registry_.push_back(this);
}

void MinimapIcon::OnDisable() { std::erase(registry_, this); }

TARMAQ_REGISTER_COMPONENT(platform::MinimapIcon);

}  // namespace platform
