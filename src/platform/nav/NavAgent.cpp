/*
 * Walks an object along a path of corner points. SetDestination asks the mesh for the corners, and
 * Step, run each frame by Update, spends a distance budget along them while corner_ marks the next
 * one to reach. Speed ramps up and down within the acceleration, and braking is worked out from
 * the distance left. A path ends on arrival, on ResetPath or Warp, or when a new search fails.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"

namespace platform {

void NavAgent::Reflect(FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("avoidancePriority", avoidancePriority);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("updatePosition", updatePosition);
    v.Field("updateRotation", updateRotation);
}

NavMesh* NavAgent::navMesh() const { return mesh_ ? mesh_ : NavMesh::Active(); }

bool NavAgent::CalculatePath(const Vec3& target, std::vector<Vec3>& corners) {
    NavMesh* mesh = navMesh();
    if (!mesh) {
        corners.clear();
        return false;
    }
    return mesh->FindPath(transform().position(), target, corners);
}

bool NavAgent::SetDestination(const Vec3& target) {
    destination_ = target;
    corner_ = 1;  // the first corner is where the agent stands
    hasPath_ = CalculatePath(target, path_);
    // On success the speed is kept, so choosing a new target on the move does not start again from
    // standstill.
    if (!hasPath_) currentSpeed_ = 0.f;
    return hasPath_;
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    path_.clear();
    corner_ = 0;
    velocity_ = Vec3(0.f);
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || corner_ >= path_.size()) return 0.f;
    float d = glm::distance(transform().position(), path_[corner_]);
    for (size_t i = corner_ + 1; i < path_.size(); ++i) d += glm::distance(path_[i - 1], path_[i]);
    return d;
}

void NavAgent::Warp(const Vec3& position) {
    transform().SetPosition(position);
    ResetPath();
}

void NavAgent::Update() { Step(Time::deltaTime()); }

void NavAgent::Step(float dt) {
    velocity_ = Vec3(0.f);
    if (!hasPath_ || stopped_ || dt <= 0.f) {
        currentSpeed_ = 0.f;
        return;
    }
    const float left = remainingDistance();
    // The 1 cm floor lets an agent with a stoppingDistance of 0 arrive despite rounding.
    if (corner_ >= path_.size() || left <= std::max(stoppingDistance, 0.01f)) {
        hasPath_ = false;  // arrived
        currentSpeed_ = 0.f;
        return;
    }
    // Fast enough to get on, slow enough to stop at the end.
    const float stopSpeed = std::sqrt(2.f * acceleration * std::max(0.f, left - stoppingDistance));
    // Braking from v takes v * v / (2 * a) metres: with acceleration 8 and 0.25 m to go, stopSpeed
    // is sqrt(2 * 8 * 0.25) = 2 m/s, under the default speed of 3.5.
    const float wanted = std::min(speed, stopSpeed);
    currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + acceleration * dt)
                                           : std::max(wanted, currentSpeed_ - acceleration * dt);

    const Vec3 start = transform().position();
    Vec3 pos = start;
    float budget = std::min(currentSpeed_ * dt, left - stoppingDistance);
    while (budget > 0.f && corner_ < path_.size()) {
        const Vec3 to = path_[corner_] - pos;
        const float d = glm::length(to);
        // One step may pass several corners. A corner at zero distance is taken here too, so the
        // division below never sees d = 0.
        if (d <= budget) {
            pos = path_[corner_];
            budget -= d;
            ++corner_;
        } else {
            pos += to * (budget / d);
            budget = 0.f;
        }
    }
    velocity_ = (pos - start) / dt;
    if (updatePosition) transform().SetPosition(pos);

    if (updateRotation && corner_ < path_.size()) {
        Vec3 heading = path_[corner_] - pos;
        heading.y = 0.f;
        if (glm::length(heading) > 1e-4f) {
            const Quat want = LookRotation(heading, kUp);
            const Quat have = transform().rotation();
            const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
            const float turn = angularSpeed * dt;
            // At 120 degrees per second and a 0.05 s step, turn is 6; a 90 degree gap is then
            // closed by 6/90 of the way.
            transform().SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(have, want, turn / angle));
        }
    }
}

TARMAQ_REGISTER_COMPONENT(platform::NavAgent);

}  // namespace platform
