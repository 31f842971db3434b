#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the
// physics folder and the packages built on it).
#include <LinearMath/btTransform.h>

class btCollisionShape;

#include "platform/core/Math.h"

namespace platform {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The shape of a body that has no solid collider yet (never freed).
btCollisionShape* SharedEmptyShape();

}  // namespace platform
