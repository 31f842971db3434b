// PhysicsWorld: colliders and bodies joining and leaving, and the Bullet
// objects built for them.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace platform {

using namespace physics_detail;

// ---- registration --------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // Does nothing for a collider that some world already holds. index_ remembers its slot for a
    // cheap removal, and Bullet sees nothing until ProcessDirty.
    if (c->world_) return;
    c->world_ = this;
    c->index_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    EndTriggerPairs(c);  // game code runs here, while the collider is whole
    // The exit callbacks may have unregistered the collider themselves.
    if (c->world_ != this) return;
    if (c->inDirtyList_) {
        std::erase(dirtyColliders_, c);
        c->inDirtyList_ = false;
    }
    // The body is rebuilt once at the next sync, not once per collider that
    // leaves it (an object going away takes all of them in a row).
    if (c->body_) DetachSolid(c);
    if (c->objectInWorld_) RemoveObject(c);
    const int32_t i = c->index_;
    // The last collider takes the freed slot: with five, removing index 1 moves the one at index 4
    // there. When c is itself the last, the assignments change nothing and the pop removes it.
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->index_ = i;
    colliders_.pop_back();
    c->index_ = -1;
    c->world_ = nullptr;
    c->attached_ = nullptr;
    DropContactPairs(c);
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->world_) return;
    rb->world_ = this;
    rb->index_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(rb);
    // An object's first body keeps the entry; FindAttached will not return a second one on the
    // same object while it stands.
    if (!bodyOf_.count(&rb->gameObject())) {
        if (spareNodes_.empty()) {
            bodyOf_.emplace(&rb->gameObject(), rb);
        } else {
            auto node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = &rb->gameObject();
            node.mapped() = rb;
            bodyOf_.insert(std::move(node));
        }
    }
    const Transform& t = rb->transform();
    rb->prevPos_ = rb->curPos_ = t.position();
    rb->prevRot_ = rb->curRot_ = t.rotation();
    rb->moveQueued_ = false;
    ClaimColliders(rb);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (rb->world_ != this) return;
    if (rb->inDirtyList_) {
        std::erase(dirtyBodies_, rb);
        rb->inDirtyList_ = false;
    }
    RemoveBody(rb);
    if (auto it = bodyOf_.find(&rb->gameObject()); it != bodyOf_.end() && it->second == rb) {
        // Capped at the reserved capacity, so push_back here never reallocates.
        if (spareNodes_.size() < spareNodes_.capacity()) spareNodes_.push_back(bodyOf_.extract(it));
        else bodyOf_.erase(it);
    }
    // Its colliders become static, or join a body further up.
    for (Collider* c : colliders_)
        if (c->attached_ == rb || c->body_ == rb) {
            // Cleared directly rather than through DetachSolid, which would queue the leaving body
            // for a rebuild; solids_ is emptied as a whole below.
            c->body_ = nullptr;
            c->attached_ = nullptr;
            MarkDirty(c);
        }
    rb->solids_.clear();
    // The body holds a bare pointer to its shape, so it must let go before the compound is freed.
    rb->body_->setCollisionShape(SharedEmptyShape());
    rb->compound_.reset();
    const int32_t i = rb->index_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->index_ = i;
    bodies_.pop_back();
    rb->index_ = -1;
    rb->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    // The flag keeps each collider in the list once. Queuing alone reattaches it; a new shape is
    // only built when dirty_ is set, the scale differs or there is none.
    if (c->inDirtyList_) return;
    c->inDirtyList_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    if (rb->inDirtyList_) return;
    rb->inDirtyList_ = true;
    dirtyBodies_.push_back(rb);
}

// Queues the colliders that may belong to rb, including those under a nearer body, which
// FindAttached gives back to that one. The body is queued as well, since without colliders nothing
// else here would get it built.
void PhysicsWorld::ClaimColliders(Rigidbody* rb) {
    const Transform& root = rb->transform();
    for (Collider* c : colliders_)
        if (c->attached_ == rb || c->body_ == rb || c->transform().IsChildOf(root)) {
            c->dirty_ = true;  // a body may now accept or refuse it
            MarkDirty(c);
        }
    MarkDirty(rb);
}

// The nearest body wins, starting at the collider's own object: a wheel under a car under a
// trailer belongs to the car's body if it has one.
Rigidbody* PhysicsWorld::FindAttached(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (auto it = bodyOf_.find(&t->gameObject()); it != bodyOf_.end()) return it->second;
    return nullptr;
}

// Turns what Bullet reports into a collider. index is the child of a compound and matches solids_
// as BuildBody numbered it; for a lone shape it is ignored. Null for foreign objects, bodies
// without solids and a compound index out of range.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int index) const {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
    if (rb->solids_.empty()) return nullptr;
    if (rb->compound_ && o->getCollisionShape() == rb->compound_.get())
        return index >= 0 && static_cast<size_t>(index) < rb->solids_.size() ? rb->solids_[static_cast<size_t>(index)]
                                                                            : nullptr;
    return rb->solids_[0];
}

// ---- building Bullet objects ---------------------------------------------

void PhysicsWorld::ProcessDirty() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
    // Out of Bullet first, so no shape is freed while Bullet still uses it.
    for (Collider* c : dirtyColliders_) {
        // DetachSolid also queues the body, so one that loses three colliders here is still
        // rebuilt just once, in the last loop.
        if (c->body_) DetachSolid(c);
        if (c->objectInWorld_) RemoveObject(c);
    }
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i];
        c->inDirtyList_ = false;
        BuildCollider(c);
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* rb = dirtyBodies_[i];
        rb->inDirtyList_ = false;
        if (rb->world_ == this) BuildBody(rb);
    }
    dirtyBodies_.clear();
}

void PhysicsWorld::BuildCollider(Collider* c) {
    Rigidbody* att = FindAttached(c);
    const Transform& t = c->transform();
    const Vec3 scale = AbsScale(t);
    if (c->dirty_ || !c->shape_ || scale != c->builtScale_) {
        c->shape_ = c->BuildShape(scale);
        c->builtScale_ = scale;
        c->dirty_ = false;
        if (!c->shape_) Log::Error("{} on '{}' has no usable shape and is not simulated", c->TypeName(), c->gameObject().name());
    }
    // Recorded before the early returns, so a collider that is refused or has no shape is still
    // queued again when its body leaves.
    c->attached_ = att;
    c->syncedVersion_ = t.version();
    c->layer_ = ClampLayer(c->gameObject().layer());
    if (!c->shape_) return;
    c->shape_->setUserPointer(c);
    if (att && !c->isTrigger_) {
        if (!c->SupportsDynamic() && !att->isKinematic_) {
            Log::Error("{} on '{}' is under a moving Rigidbody and is not simulated (use a ConvexCollider)", c->TypeName(),
                       c->gameObject().name());
            return;
        }
        c->body_ = att;
        att->solids_.push_back(c);
        MarkDirty(att);
        return;
    }
    if (!c->object_) {
        c->object_ = std::make_unique<btCollisionObject>();
        c->object_->setUserIndex(kColliderObject);
        c->object_->setUserPointer(c);
    }
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    // Only triggers can still have a body at this point. They keep an object of their own, flagged
    // kinematic, that SyncPoses moves along with the Transform.
    int flags = att ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Kept awake, a trigger on a body has its box refreshed by Bullet in each step; static objects
    // sleep, and SyncPoses refreshes them when they move.
    o->forceActivationState(att ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setFriction(c->friction_);
    o->setRestitution(c->bounciness_);
    const btTransform pose = ShapePose(*c);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    AddObject(c);
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
    RemoveBody(rb);
    btRigidBody* b = rb->body_.get();
    const Transform& t = rb->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const btTransform bodyPose = ToBt(pos + rot * rb->centerOfMass_, rot);
    btCollisionShape* shape = SharedEmptyShape();
    auto old = std::move(rb->compound_);  // freed once the body lets go of it
    // A lone shape can be used bare only if it sits exactly at the body's origin. A center of (0,
    // 0.5, 0), an offset centre of mass or a collider on a child object needs a compound to hold
    // the offset.
    if (rb->solids_.size() == 1 && rb->centerOfMass_ == Vec3(0.f) && &rb->solids_[0]->gameObject() == &rb->gameObject() &&
        rb->solids_[0]->center() == Vec3(0.f)) {
        shape = rb->solids_[0]->shape_.get();
        rb->solids_[0]->childIndex_ = 0;
    } else if (!rb->solids_.empty()) {
        auto compound = std::make_unique<btCompoundShape>(rb->solids_.size() > 8, static_cast<int>(rb->solids_.size()));
        const btTransform inv = bodyPose.inverse();
        for (size_t i = 0; i < rb->solids_.size(); ++i) {
            Collider* c = rb->solids_[i];
            // Children are placed relative to the centre of mass: with centerOfMass_ (0, -0.5, 0),
            // a shape at the object's origin lands at (0, 0.5, 0).
            compound->addChildShape(inv * ShapePose(*c), c->shape_.get());
            c->childIndex_ = static_cast<int32_t>(i);
        }
        shape = compound.get();
        rb->compound_ = std::move(compound);
    }
    b->setCollisionShape(shape);
    old.reset();
    b->setWorldTransform(bodyPose);
    b->setInterpolationWorldTransform(bodyPose);
    rb->syncedVersion_ = t.version();
    if (!rb->solids_.empty()) {
        // Friction and bounciness are set per body, so the first solid decides for all.
        b->setFriction(rb->solids_[0]->friction_);
        b->setRestitution(rb->solids_[0]->bounciness_);
    }
    float smallest = 0.5f;
    if (shape != SharedEmptyShape()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        // Half the thinnest side of the shape's box: 2 x 0.4 x 4 gives 0.2. Flat shapes are held
        // at 0.01, and a body without a shape keeps 0.5.
        smallest = glm::max(0.01f, static_cast<float>(half[half.minAxis()]));
    }
    rb->minExtent_ = smallest;
    rb->ApplyMassProps();
    rb->ApplyFlags();
    AddBody(rb);
}

void PhysicsWorld::AddObject(Collider* c) {
    if (c->objectInWorld_ || !c->object_) return;
    const int layer = ClampLayer(c->gameObject().layer());
    c->layer_ = layer;
    // Bullet stores group and mask at insertion. Layer 5 gives group 32 and row 5 as mask; a later
    // change only counts once the object is put back in.
    world_->addCollisionObject(c->object_.get(), static_cast<int>(Layers::Mask(layer)), static_cast<int>(matrix_[layer]));
    c->objectInWorld_ = true;
}

void PhysicsWorld::RemoveObject(Collider* c) {
    if (!c->objectInWorld_) return;
    world_->removeCollisionObject(c->object_.get());
    c->objectInWorld_ = false;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->inWorld_) return;
    const int layer = ClampLayer(rb->gameObject().layer());
    rb->layer_ = layer;
    world_->addRigidBody(rb->body_.get(), static_cast<int>(Layers::Mask(layer)), static_cast<int>(matrix_[layer]));
    rb->inWorld_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
}

void PhysicsWorld::DetachSolid(Collider* c) {
    Rigidbody* rb = c->body_;
    c->body_ = nullptr;
    // Swap and pop where the collider knows its place: a body losing all of
    // its thousands of colliders in a row stays linear. Its compound goes
    // either way, so the order of the rest only has to be the same each run.
    auto& solids = rb->solids_;
    const auto i = static_cast<size_t>(c->childIndex_);
    // A collider that joined after the last BuildBody may not hold its current slot, so the slot
    // is checked first. With A, B, C, D and B leaving, D moves to slot 1.
    if (c->childIndex_ >= 0 && i < solids.size() && solids[i] == c) {
        solids[i] = solids.back();
        solids[i]->childIndex_ = static_cast<int32_t>(i);
        solids.pop_back();
    } else {
        std::erase(solids, c);
    }
    c->childIndex_ = -1;
    RemoveBody(rb);
    // The lone shape and the compound's children belong to colliders and may be freed next, so the
    // body drops them here.
    rb->body_->setCollisionShape(SharedEmptyShape());
    rb->compound_.reset();
    if (rb->world_ == this) MarkDirty(rb);
}

}  // namespace platform
