#include "game/missions/RoadGuideline.h"

#include <cmath>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/LineRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::RoadGuideline);

void RoadGuideline::Reflect(platform::FieldVisitor& v) {
    v.Field("lineRenderer", lineRenderer);
    v.Field("navigator", navigator);
    v.Field("lift", lift);
}

void RoadGuideline::OnCreate() {
    if (!navigator) return;
    navigator->SetRadius(1.f);
    navigator->SetHeight(1.f);
    navigator->SetSpeed(1.f);
    navigator->SetAngularSpeed(100000.f);
    navigator->SetAcceleration(100000.f);
    navigator->SetAvoidancePriority(0);
}

void RoadGuideline::Update() {
    if (!lineRenderer) return;
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    if (navigator && car && navigator->CalculatePath(car->transform().position(), corners_)) {
        // The path runs from the target to the car; the line runs the other way.
        points_.assign(corners_.rbegin(), corners_.rend());
        for (platform::Vec3& p : points_) p.y += lift;
        lineRenderer->SetPositions(points_);
    }
    // The line's texture runs along v, so the scroll is on v: the arrows move
    // from the car toward the target.
    platform::Vec2 offset = lineRenderer->material.TextureOffset();
    offset.y = std::fmod(offset.y - kScrollSpeed * platform::Time::deltaTime(), 1.f);
    lineRenderer->SetTextureOffset(offset);
}

}  // namespace game
