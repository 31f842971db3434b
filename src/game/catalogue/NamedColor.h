#pragma once
#include <string>

#include "platform/content/FieldVisitor.h"
#include "platform/core/Math.h"

namespace game {

// One colour of a paint, for the car material of that name.
struct NamedColor {
    std::string name = "xxx";
    platform::Color color{1.f, 1.f, 1.f, 1.f};

    void Reflect(platform::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("color", color);
    }
};

}  // namespace game
