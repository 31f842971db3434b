/*
 * Loads the route's points and converts them from the course's space to the world.
 */
#include "game/missions/courses/CourseRoute.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::CourseRoute);

void CourseRoute::Point::Reflect(platform::FieldVisitor& v) {
    v.Field("position", position);
    v.Field("speed", speed);
}

void CourseRoute::Reflect(platform::FieldVisitor& v) { v.Field("points", points); }

// The index is not checked: it must run from 0 to points.size() - 1.
platform::Vec3 CourseRoute::WorldPoint(int i) const {
    return transform().TransformPoint(points[static_cast<size_t>(i)].position);
}

}  // namespace game
