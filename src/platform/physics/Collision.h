#pragma once
// What a collision callback and a raycast report. The pointers are valid for
// the duration of the callback (or until the next frame for a raycast hit);
// keep a Ref<> to hold on to any of them.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.f};
    // Points away from the other collider, into this one.
    Vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;  // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 8;

    // This body's velocity minus the other's at the first contact, measured
    // just before the step that resolved it.
    Vec3 relativeVelocity{0.f};
    // The total impulse the contact applied to this body in that step (N*s).
    Vec3 impulse{0.f};
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other's body, null when it is static
    GameObject* gameObject = nullptr;  // the other's body's object, or its collider's
    Collider* thisCollider = nullptr;
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    Transform* transform() const;
    // The other body's mass; 0 when the other collider is static.
    float otherMass() const;
    bool otherHasBody() const { return rigidbody != nullptr; }
    int otherLayer() const;
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform() const;
};

enum class QueryTriggers : uint8_t { Ignore, Collide };

}  // namespace platform
