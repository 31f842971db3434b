#pragma once
// The Bullet world of the current World, stepped once per fixed step.
// Contacts and trigger overlaps are collected during the step and delivered
// after it (OnTriggerEnter/Stay/Exit, OnCollisionEnter) to the enabled
// behaviours of both objects, and of the bodies they belong to.
//
// A collider that stops being simulated while it overlaps a trigger (it is
// disabled, its object deactivated or destroyed) gets its OnTriggerExit at
// that moment, on both sides, so counts of what is inside stay right.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"

class btDiscreteDynamicsWorld;
class btActionInterface;
class btCollisionObject;

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class World;

class PhysicsWorld : public System {
public:
    // The physics of World::Current(): one of its services.
    static PhysicsWorld& Get();
    // Null when the current World has none yet.
    static PhysicsWorld* TryGet();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // Layer collision matrix: ignored pairs neither collide nor trigger.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that `layer` collides with.
    uint32_t collisionMask(int layer) const;

    // Queries see colliders added or changed since the last step, and moved
    // Transforms as of the last step (SyncTransforms() to see them sooner).
    // They may be called from inside the step (a vehicle's wheel rays).

    // Closest hit along the ray within maxDistance. `ignore` skips one body
    // (a car casting from inside itself). Triggers are skipped unless asked
    // for; Bullet's own ray tests do not skip them.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Ignore, const Rigidbody* ignore = nullptr);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) {
        return Raycast(origin, direction, maxDistance, Layers::kDefaultRaycastLayers, hit);
    }
    // Appends every collider touching the sphere (each once); returns how many.
    int OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                      QueryTriggers triggers = QueryTriggers::Ignore);

    // Where to draw `go` between the last two steps. False when it has no
    // Rigidbody (draw its Transform as it is).
    bool InterpolatedPose(const GameObject& go, float alpha, Vec3& pos, Quat& rot) const;

    // Pushes collider changes and moved Transforms into Bullet now (the step
    // does it itself).
    void SyncTransforms();

    // For code that extends the simulation (vehicles). Actions run inside
    // the step: they must not touch game objects.
    btDiscreteDynamicsWorld* native() { return world_; }
    void AddAction(btActionInterface* action);
    void RemoveAction(btActionInterface* action);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // Every Rigidbody of the world, simulated or not (traffic looks for what
    // stands in its lanes).
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    long stepCount() const { return stepCount_; }

    // System
    void OnFixedStep(float dt) override;
    void OnAfterFixedStep() override;
    void OnObjectDestroyed(GameObject& go) override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct PairKey {
        uint64_t a = 0, b = 0;  // collider handles, a < b
        auto operator<=>(const PairKey&) const = default;
    };
    struct TriggerPair {
        PairKey key;
        bool entered = false;  // its enter has been delivered
    };
    // One touching collider pair of this step.
    struct ContactRecord {
        PairKey key;
        Collider* a = nullptr;  // matches key.a
        Collider* b = nullptr;
        Vec3 impulseOnA{0.f};
        bool trigger = false;
        bool strong = false;  // touching or pushing this step, not just near
    };
    // A collision that starts this step, with what its callbacks report.
    struct ContactEnter {
        ContactRecord pair;
        std::array<ContactPoint, Collision::kMaxContacts> points{};  // seen from a
        int count = 0;
        Vec3 relativeVelocity{0.f};     // a's minus b's
        uint64_t bodyA = 0, bodyB = 0;  // Rigidbody handles, 0: static
    };
    enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        PairKey key;
        int contact = -1;  // into contacts_ for collisions
    };

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* rb);
    void ClaimColliders(Rigidbody* rb);
    void ProcessDirty();
    void BuildCollider(Collider* c);
    void BuildBody(Rigidbody* rb);
    void AddObject(Collider* c);
    void RemoveObject(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void DetachSolid(Collider* c);  // the body is rebuilt at the next sync
    void SyncPoses();
    void PreStep(float dt);
    void PullPoses();
    void CollectPairs();
    void EndTriggerPairs(Collider* c);
    void DropContactPairs(Collider* c);
    void Deliver(const Event& e);
    void SendTrigger(EventKind kind, uint64_t self, uint64_t other);
    void SendTriggerTo(Handle go, EventKind kind, uint64_t other);
    void SendCollision(const ContactEnter& r, bool asA);
    void GatherEnterPoints();
    Collider* ColliderOf(const btCollisionObject* o, int index) const;
    Rigidbody* FindAttached(const Collider* c) const;
    void RefreshAllFilters();

    std::unique_ptr<Bullet> bt_;
    btDiscreteDynamicsWorld* world_ = nullptr;  // owned by bt_
    Vec3 gravity_{0.f, -9.81f, 0.f};
    uint32_t matrix_[Layers::kCount];
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Which object carries which body: finding a collider's body must not
    // search the components of an object that has thousands of colliders.
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf_;
    // Map nodes of bodies that left, for the next to join: switching a body
    // off and on again (props near the player) allocates nothing.
    std::vector<std::unordered_map<const GameObject*, Rigidbody*>::node_type> spareNodes_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<TriggerPair> triggerPairs_;  // sorted by key
    std::vector<PairKey> contactPairs_;      // sorted
    std::vector<TriggerPair> scratchTriggers_;
    std::vector<PairKey> scratchContacts_;
    std::vector<ContactRecord> records_;
    std::vector<ContactEnter> contacts_;  // collision enters of this step
    std::vector<Event> events_;
    std::vector<Collider*> scratchColliders_;
    long stepCount_ = 0;
    bool stepping_ = false;

};

}  // namespace platform
