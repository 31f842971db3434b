#pragma once
// A line on the road from the player's car to this target, along the
// navigation mesh, with arrows that run toward the target. Without a way
// through, the line keeps its last shape.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class LineRenderer;
class NavAgent;
}  // namespace platform

namespace game {

class RoadGuideline : public platform::Behaviour {
    TARMAQ_COMPONENT(RoadGuideline)
public:
    // Texture lengths per second that the arrows move along the line.
    static constexpr float kScrollSpeed = 1.f;

    platform::Ref<platform::LineRenderer> lineRenderer;
    // Stands at the target; only asked for paths, never sent anywhere.
    platform::Ref<platform::NavAgent> navigator;
    // Metres the line floats above the path, so the road does not cover it.
    float lift = 0.f;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void Update() override;

private:
    std::vector<platform::Vec3> corners_;
    std::vector<platform::Vec3> points_;
};

}  // namespace game
