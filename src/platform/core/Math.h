#pragma once
// The math types the engine speaks: glm, Y up, a transform's forward is -Z
// (glm and GL convention), right is +X. Angles in the public API are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

inline constexpr Vec3 kForward{0.f, 0.f, -1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};

// Euler angles in degrees, applied as roll (Z), then pitch (X), then yaw (Y).
inline Quat QuatFromEuler(const Vec3& deg) {
    const Vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, Vec3(0, 0, 1));
}
Vec3 EulerFromQuat(const Quat& q);

// Rotation whose forward points along `dir` with `up` kept as near as it can be.
Quat LookRotation(const Vec3& dir, const Vec3& up = kUp);

inline float MoveTowards(float cur, float target, float maxDelta) {
    if (glm::abs(target - cur) <= maxDelta) return target;
    return cur + glm::sign(target - cur) * maxDelta;
}
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : glm::clamp((v - a) / (b - a), 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.f, 1.f); }

}  // namespace platform
