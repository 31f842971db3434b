/*
 * Carries each fixed step from the game's Transforms into Bullet and back. Changed colliders and
 * bodies are rebuilt, Transforms moved by game code are pushed in, queued moves and drag are
 * applied, Bullet steps once, and the new poses are written back before touching pairs are
 * gathered. Both directions compare the Transform version stored at the last sync: a different one
 * means someone else moved the object. Layer rules sit in a symmetric matrix whose rows Bullet
 * takes in when an object is inserted.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace platform {

using namespace physics_detail;

// ---- instance ------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() { return World::Current().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryGet() {
    World* w = World::TryCurrent();
    return w ? w->FindService<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()), world_(&bt_->world) {
    spareNodes_.reserve(256);
    std::fill(std::begin(matrix_), std::end(matrix_), Layers::kAll);
    world_->setGravity(ToBt(gravity_));
    world_->getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Static objects are refreshed when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    bt_->probe.setCollisionShape(&bt_->probeShape);
    colliders_.reserve(1024);
    bodies_.reserve(256);
    dirtyColliders_.reserve(256);
    dirtyBodies_.reserve(64);
    triggerPairs_.reserve(256);
    scratchTriggers_.reserve(256);
    contactPairs_.reserve(512);
    scratchContacts_.reserve(512);
    records_.reserve(1024);
    contacts_.reserve(128);
    events_.reserve(512);
}

// Colliders and bodies can outlive this world, so each loses its link here and a later Unregister
// returns at once. bt_ is destroyed only after this body has run, so world_ is usable throughout.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        if (c->objectInWorld_) world_->removeCollisionObject(c->object_.get());
        c->objectInWorld_ = false;
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->attached_ = nullptr;
        c->index_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->inWorld_) world_->removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->world_ = nullptr;
        rb->solids_.clear();
        rb->index_ = -1;
    }
    // Someone else's actions and objects are theirs to free; just let go.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (Rigidbody* rb : bodies_) rb->ApplyFlags();
}

// ---- layers --------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        Log::Error("IgnoreLayerCollision: layer {} or {} is outside 0..31", a, b);
        return;
    }
    const uint32_t before = matrix_[a];
    if (ignore) {
        // Both rows change together, which keeps the matrix symmetric: ignoring 2 and 5 clears bit
        // 5 of row 2 and bit 2 of row 5.
        matrix_[a] &= ~Layers::Mask(b);
        matrix_[b] &= ~Layers::Mask(a);
    } else {
        matrix_[a] |= Layers::Mask(b);
        matrix_[b] |= Layers::Mask(a);
    }
    if (matrix_[a] != before || a != b) RefreshAllFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return (matrix_[a] & Layers::Mask(b)) == 0;
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer >= 0 && layer < Layers::kCount ? matrix_[layer] : 0u;
}

void PhysicsWorld::RefreshAllFilters() {
    // Pairs are only made when objects start to overlap, so a new matrix
    // needs every object put back in.
    for (Collider* c : colliders_)
        if (c->objectInWorld_) {
            RemoveObject(c);
            AddObject(c);
        }
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_) {
            RemoveBody(rb);
            AddBody(rb);
        }
}

// ---- the step ------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    ProcessDirty();
    SyncPoses();
}

void PhysicsWorld::SyncPoses() {
    bool rebuild = false;
    for (Collider* c : colliders_) {
        if (!c->objectInWorld_) continue;
        if (c->gameObject().layer() != c->layer_) {
            RemoveObject(c);
            AddObject(c);
        }
        const Transform& t = c->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        // Scale is baked into the shape, so going from (1, 1, 1) to (2, 1, 1) needs a new shape,
        // not just a new pose. The rebuild waits until both loops are done.
        if (AbsScale(t) != c->builtScale_) {
            MarkDirty(c);
            rebuild = true;
            continue;
        }
        btCollisionObject* o = c->object_.get();
        const btTransform pose = ShapePose(*c);
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        // Bullet passes over the boxes of sleeping objects during the step, so a moved static one
        // is refreshed by hand.
        world_->updateSingleAabb(o);
    }
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        if (rb->gameObject().layer() != rb->layer_) {
            RemoveBody(rb);
            AddBody(rb);
        }
        const Transform& t = rb->transform();
        if (t.version() == rb->syncedVersion_) continue;
        // Moved by hand: a teleport, velocities kept.
        rb->syncedVersion_ = t.version();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        // Bullet places a body at its centre of mass. With the object at (0, 1, 0), unrotated, and
        // centerOfMass_ (0, -0.5, 0), the body goes to (0, 0.5, 0); PullPoses undoes the offset.
        const btTransform pose = ToBt(p + q * rb->centerOfMass_, q);
        btRigidBody* b = rb->body_.get();
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        if (!rb->isKinematic_) b->activate(true);
        world_->updateSingleAabb(b);
        // Equal previous and current poses keep interpolation from sweeping across the teleport.
        rb->prevPos_ = rb->curPos_ = p;
        rb->prevRot_ = rb->curRot_ = q;
    }
    if (rebuild) ProcessDirty();
}

void PhysicsWorld::PreStep(float dt) {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody* b = rb->body_.get();
        if (rb->moveQueued_) {
            rb->moveQueued_ = false;
            const btTransform pose = ToBt(rb->movePos_ + rb->moveRot_ * rb->centerOfMass_, rb->moveRot_);
            b->setWorldTransform(pose);
            // A kinematic body keeps its old interpolation transform, because Bullet works out its
            // velocity from the distance between the two. A dynamic body is teleported instead.
            if (!rb->isKinematic_) {
                b->setInterpolationWorldTransform(pose);
                b->activate(true);
                rb->prevPos_ = rb->curPos_ = rb->movePos_;
                rb->prevRot_ = rb->curRot_ = rb->moveRot_;
            }
        }
        if (rb->isKinematic_ || !b->isActive()) continue;
        // With drag 0.5 and a step of 0.02 the velocity is scaled by 0.99. At drag 60 the factor
        // would be -0.2; the clamp makes it 0, so the body stops instead of reversing.
        if (rb->drag_ > 0.f) b->setLinearVelocity(b->getLinearVelocity() * glm::max(0.f, 1.f - rb->drag_ * dt));
        if (rb->angularDrag_ > 0.f)
            b->setAngularVelocity(b->getAngularVelocity() * glm::max(0.f, 1.f - rb->angularDrag_ * dt));
        rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
        rb->preStepAngular_ = FromBt(b->getAngularVelocity());
    }
}

void PhysicsWorld::PullPoses() {
    bool nested = false;
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody* b = rb->body_.get();
        rb->prevPos_ = rb->curPos_;
        rb->prevRot_ = rb->curRot_;
        if (rb->isKinematic_) {
            // Bullet derives a kinematic body's velocity during the step, so it is read
            // afterwards, not in PreStep.
            rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
            rb->preStepAngular_ = FromBt(b->getAngularVelocity());
        } else if (!b->isActive()) {
            // Asleep: the previous pose was just set to the current one, so drawing holds still.
            rb->preStepVelocity_ = rb->preStepAngular_ = Vec3(0.f);
            continue;
        }
        const btTransform& pose = b->getWorldTransform();
        const Quat q = FromBt(pose.getRotation());
        const Vec3 p = FromBt(pose.getOrigin()) - q * rb->centerOfMass_;
        if (p == rb->curPos_ && q == rb->curRot_) continue;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(p, q);
        // Without this the next SyncPoses would take our own write for a teleport.
        rb->syncedVersion_ = t.version();
        rb->curPos_ = p;
        rb->curRot_ = q;
        nested |= t.parent() != nullptr;
    }
    if (!nested) return;
    // A body under another moving body was written before its parent moved
    // it: put it back where the simulation has it, deepest last.
    for (int pass = 0; pass < 4; ++pass) {
        // Each rewrite can move bodies further down. With A over B over C, listed C, B, A and all
        // moving, the first pass rewrites C and B, the second C again, and the third finds nothing
        // and stops.
        bool again = false;
        for (Rigidbody* rb : bodies_) {
            if (!rb->inWorld_ || rb->isKinematic_) continue;
            Transform& t = rb->transform();
            if (t.version() == rb->syncedVersion_ || !t.parent()) continue;
            t.SetPositionAndRotation(rb->curPos_, rb->curRot_);
            rb->syncedVersion_ = t.version();
            again = true;
        }
        if (!again) break;
    }
}

// SyncPoses comes before PreStep, so a queued move wins over a Transform moved by hand. Zero
// substeps makes Bullet advance by exactly dt in one go, without keeping leftover time of its own.
void PhysicsWorld::OnFixedStep(float dt) {
    ProcessDirty();
    SyncPoses();
    PreStep(dt);
    stepping_ = true;
    world_->stepSimulation(dt, 0, dt);
    stepping_ = false;
    ++stepCount_;
    PullPoses();
    CollectPairs();
}

bool PhysicsWorld::InterpolatedPose(const GameObject& go, float alpha, Vec3& pos, Quat& rot) const {
    const auto* rb = go.GetComponent<Rigidbody>();
    if (!rb || rb->world_ != this) return false;
    rb->InterpolatedPose(alpha, pos, rot);
    return true;
}

void PhysicsWorld::AddAction(btActionInterface* action) {
    // Bullet only stores the pointer: the caller owns the action and must remove it before freeing
    // it.
    if (action) world_->addAction(action);
}

void PhysicsWorld::RemoveAction(btActionInterface* action) {
    if (action) world_->removeAction(action);
}

}  // namespace platform
