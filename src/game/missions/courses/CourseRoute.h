#pragma once
// The way through a mission course, as the course's author drove it: points
// from the start to the lot or the finish, each with the speed it may be
// passed at (m/s). Nothing in the game steers by it; it is the course's own
// record of a winning line, read by the mission bot (and so by the check
// that drives every course).
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class CourseRoute : public platform::Behaviour {
    TARMAQ_COMPONENT(CourseRoute)
public:
    struct Point {
        platform::Vec3 position{0.f};  // in the course's own space
        float speed = 10.f;
        void Reflect(platform::FieldVisitor& v);
    };
    std::vector<Point> points;

    // Point `i` in the world.
    platform::Vec3 WorldPoint(int i) const;

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
