#pragma once
// Something that finds its way over the navigation mesh: it computes paths
// (corner points) from where it stands, and, given a destination, moves its
// object along the path, turning and speeding up within its limits.
// Agents do not steer round one another; avoidancePriority is kept for
// content that sets it.
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class NavMesh;

class NavAgent : public Behaviour {
    TARMAQ_COMPONENT(NavAgent)
public:
    float radius = 0.5f;
    float height = 2.f;
    float speed = 3.5f;           // m/s
    float angularSpeed = 120.f;   // degrees per second
    float acceleration = 8.f;     // m/s^2
    int avoidancePriority = 50;   // 0 most important .. 99 least
    float stoppingDistance = 0.f;
    // Off: the agent plans and tracks its path but leaves the Transform alone.
    bool updatePosition = true;
    bool updateRotation = true;

    float Radius() const { return radius; }
    void SetRadius(float r) { radius = r; }
    float Height() const { return height; }
    void SetHeight(float h) { height = h; }
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float s) { angularSpeed = s; }
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float a) { acceleration = a; }
    int AvoidancePriority() const { return avoidancePriority; }
    void SetAvoidancePriority(int p) { avoidancePriority = p; }

    // The mesh to use; the active one when none is set.
    void SetNavMesh(NavMesh* mesh) { mesh_ = mesh; }
    NavMesh* navMesh() const;

    // Corner points from the agent's position to `target`; false when there
    // is no way there (or no mesh), `corners` then empty.
    bool CalculatePath(const Vec3& target, std::vector<Vec3>& corners);
    // Plans a path to `target` and starts along it; false (and standing
    // still) when there is none.
    bool SetDestination(const Vec3& target);
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    const std::vector<Vec3>& pathCorners() const { return path_; }
    const Vec3& destination() const { return destination_; }
    // Along the rest of the path; 0 without one.
    float remainingDistance() const;
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stop) { stopped_ = stop; }
    const Vec3& velocity() const { return velocity_; }
    // Moves the agent without a path search.
    void Warp(const Vec3& position);

    // One movement step; Update calls it with the frame's time.
    void Step(float dt);

    void Reflect(FieldVisitor& v) override;
    void Update() override;

private:
    NavMesh* mesh_ = nullptr;
    std::vector<Vec3> path_;
    size_t corner_ = 0;
    Vec3 destination_{0.f};
    Vec3 velocity_{0.f};
    float currentSpeed_ = 0.f;
    bool hasPath_ = false;
    bool stopped_ = false;
};

}  // namespace platform
