#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayProbe.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
// btCollisionObject::getUserIndex() tells what the user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// A contact counts as touching from this close; once touching, it stays so
// while Bullet keeps the contact point (a few centimetres), so resting
// objects do not flicker in and out.
constexpr float kTouchSlop = 0.005f;

uint64_t Key(const Object* o) {
    const Handle h = o->GetHandle();
    return (static_cast<uint64_t>(h.index) << 32) | h.generation;
}
Handle FromKey(uint64_t k) { return Handle{static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k)}; }
template <class T>
T* Resolve(uint64_t k) {
    return static_cast<T*>(Object::Resolve(FromKey(k)));
}

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Pose of a collider's shape: the object's pose moved to `center`.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.center()), t.rotation());
}

Rigidbody* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
    return nullptr;
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}
}  // namespace

// Which Bullet pairs we want at all: the layer matrix, and no pair that can
// never do anything (two static things, a body and its own trigger).
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;  // someone else's object
        Rigidbody* ra = BodyOf(a);
        Rigidbody* rb = BodyOf(b);
        if (!ra && !rb) return false;
        if (ra == rb) return false;
        if (IsTriggerObject(a) || IsTriggerObject(b)) return true;
        const bool da = ra && !ra->isKinematic();
        const bool db = rb && !rb->isKinematic();
        return da || db;
    }
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    btSphereShape probeShape{1.f};
    btCollisionObject probe;
};

// ---- instance ------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() { return World::Current().Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryGet() {
    World* w = World::TryCurrent();
    return w ? w->FindService<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()), world_(&bt_->world) {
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

// ---- registration --------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    c->index_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    EndTriggerPairs(c);  // game code runs here, while the collider is whole
    if (c->world_ != this) return;
    if (c->inDirtyList_) {
        std::erase(dirtyColliders_, c);
        c->inDirtyList_ = false;
    }
    if (c->body_) DetachSolid(c, true);
    if (c->objectInWorld_) RemoveObject(c);
    const int32_t i = c->index_;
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
    // Its colliders become static, or join a body further up.
    for (Collider* c : colliders_)
        if (c->attached_ == rb || c->body_ == rb) {
            c->body_ = nullptr;
            c->attached_ = nullptr;
            MarkDirty(c);
        }
    rb->solids_.clear();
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
    if (c->inDirtyList_) return;
    c->inDirtyList_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    if (rb->inDirtyList_) return;
    rb->inDirtyList_ = true;
    dirtyBodies_.push_back(rb);
}

void PhysicsWorld::ClaimColliders(Rigidbody* rb) {
    const Transform& root = rb->transform();
    for (Collider* c : colliders_)
        if (c->attached_ == rb || c->body_ == rb || c->transform().IsChildOf(root)) {
            c->dirty_ = true;  // a body may now accept or refuse it
            MarkDirty(c);
        }
    MarkDirty(rb);
}

Rigidbody* PhysicsWorld::FindAttached(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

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

namespace {
int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }
}  // namespace

void PhysicsWorld::ProcessDirty() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
    // Out of Bullet first, so no shape is freed while Bullet still uses it.
    for (Collider* c : dirtyColliders_) {
        if (c->body_) DetachSolid(c, false);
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
    int flags = att ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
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
    if (rb->solids_.size() == 1 && rb->centerOfMass_ == Vec3(0.f) && &rb->solids_[0]->gameObject() == &rb->gameObject() &&
        rb->solids_[0]->center() == Vec3(0.f)) {
        shape = rb->solids_[0]->shape_.get();
        rb->solids_[0]->childIndex_ = 0;
    } else if (!rb->solids_.empty()) {
        auto compound = std::make_unique<btCompoundShape>(rb->solids_.size() > 8, static_cast<int>(rb->solids_.size()));
        const btTransform inv = bodyPose.inverse();
        for (size_t i = 0; i < rb->solids_.size(); ++i) {
            Collider* c = rb->solids_[i];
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
        b->setFriction(rb->solids_[0]->friction_);
        b->setRestitution(rb->solids_[0]->bounciness_);
    }
    float smallest = 0.5f;
    if (shape != SharedEmptyShape()) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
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

void PhysicsWorld::DetachSolid(Collider* c, bool rebuildNow) {
    Rigidbody* rb = c->body_;
    c->body_ = nullptr;
    c->childIndex_ = -1;
    std::erase(rb->solids_, c);
    if (rebuildNow && rb->world_ == this) {
        BuildBody(rb);
    } else {
        RemoveBody(rb);
        rb->body_->setCollisionShape(SharedEmptyShape());
        rb->compound_.reset();
        if (rb->world_ == this) MarkDirty(rb);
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
        if (AbsScale(t) != c->builtScale_) {
            MarkDirty(c);
            rebuild = true;
            continue;
        }
        btCollisionObject* o = c->object_.get();
        const btTransform pose = ShapePose(*c);
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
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
        const btTransform pose = ToBt(p + q * rb->centerOfMass_, q);
        btRigidBody* b = rb->body_.get();
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        if (!rb->isKinematic_) b->activate(true);
        world_->updateSingleAabb(b);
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
            if (!rb->isKinematic_) {
                b->setInterpolationWorldTransform(pose);
                b->activate(true);
                rb->prevPos_ = rb->curPos_ = rb->movePos_;
                rb->prevRot_ = rb->curRot_ = rb->moveRot_;
            }
        }
        if (rb->isKinematic_ || !b->isActive()) continue;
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
            rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
            rb->preStepAngular_ = FromBt(b->getAngularVelocity());
        } else if (!b->isActive()) {
            rb->preStepVelocity_ = rb->preStepAngular_ = Vec3(0.f);
            continue;
        }
        const btTransform& pose = b->getWorldTransform();
        const Quat q = FromBt(pose.getRotation());
        const Vec3 p = FromBt(pose.getOrigin()) - q * rb->centerOfMass_;
        if (p == rb->curPos_ && q == rb->curRot_) continue;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(p, q);
        rb->syncedVersion_ = t.version();
        rb->curPos_ = p;
        rb->curRot_ = q;
        nested |= t.parent() != nullptr;
    }
    if (!nested) return;
    // A body under another moving body was written before its parent moved
    // it: put it back where the simulation has it, deepest last.
    for (int pass = 0; pass < 4; ++pass) {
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

// ---- contacts and triggers -----------------------------------------------

void PhysicsWorld::CollectPairs() {
    records_.clear();
    btDispatcher* d = world_->getDispatcher();
    const int manifolds = d->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserIndex() || !o1->getUserIndex()) continue;
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        const size_t first = records_.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = Key(c0) > Key(c1);
            const PairKey key{Key(swap ? c1 : c0), Key(swap ? c0 : c1)};
            ContactRecord* r = nullptr;
            for (size_t k = first; k < records_.size(); ++k)
                if (records_[k].key == key) r = &records_[k];
            if (!r) {
                r = &records_.emplace_back();
                r->key = key;
                r->a = swap ? c1 : c0;
                r->b = swap ? c0 : c1;
                r->trigger = trigger;
            }
            const float dist = pt.getDistance();
            if (trigger) {
                r->strong |= dist <= 0.f;
                continue;
            }
            r->strong |= dist <= kTouchSlop || pt.getAppliedImpulse() > 0.f;
            // Bullet's impulses act on body 0 along the normal on B.
            const btVector3 imp = pt.m_normalWorldOnB * pt.getAppliedImpulse() +
                                  pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                  pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            r->impulseOnA += swap ? -FromBt(imp) : FromBt(imp);
        }
    }
    // One record a collider pair, in key order (deterministic).
    std::sort(records_.begin(), records_.end(), [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
    size_t w = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (w > 0 && records_[w - 1].key == records_[i].key) {
            records_[w - 1].impulseOnA += records_[i].impulseOnA;
            records_[w - 1].strong |= records_[i].strong;
            continue;
        }
        if (w != i) records_[w] = records_[i];
        ++w;
    }
    records_.resize(w);

    events_.clear();
    contacts_.clear();
    scratchTriggers_.clear();
    scratchContacts_.clear();
    for (const ContactRecord& r : records_) {
        if (r.trigger) {
            auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), r.key,
                                       [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
            const bool was = it != triggerPairs_.end() && it->key == r.key;
            if (r.strong || was) scratchTriggers_.push_back({r.key, was && it->entered});
            continue;
        }
        const bool was = std::binary_search(contactPairs_.begin(), contactPairs_.end(), r.key);
        if (!r.strong && !was) continue;
        scratchContacts_.push_back(r.key);
        if (was) continue;
        events_.push_back({EventKind::CollisionEnter, r.key, static_cast<int>(contacts_.size())});
        contacts_.emplace_back().pair = r;
    }
    if (!contacts_.empty()) GatherEnterPoints();
    const size_t collisionEvents = events_.size();
    // Exits first, so moving from one zone into the next reads in order.
    auto o = triggerPairs_.begin();
    auto n = scratchTriggers_.begin();
    while (o != triggerPairs_.end()) {
        while (n != scratchTriggers_.end() && n->key < o->key) ++n;
        if ((n == scratchTriggers_.end() || n->key != o->key) && o->entered)
            events_.push_back({EventKind::TriggerExit, o->key, -1});
        ++o;
    }
    for (const TriggerPair& p : scratchTriggers_)
        events_.push_back({p.entered ? EventKind::TriggerStay : EventKind::TriggerEnter, p.key, -1});
    triggerPairs_.swap(scratchTriggers_);
    contactPairs_.swap(scratchContacts_);
    // Trigger events before collision events.
    std::rotate(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(collisionEvents), events_.end());
}

// Contact points and speeds only for the few pairs that start touching.
void PhysicsWorld::GatherEnterPoints() {
    btDispatcher* d = world_->getDispatcher();
    const int manifolds = d->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserIndex() || !o1->getUserIndex() || IsTriggerObject(o0) || IsTriggerObject(o1)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = Key(c0) > Key(c1);
            const PairKey key{Key(swap ? c1 : c0), Key(swap ? c0 : c1)};
            for (ContactEnter& e : contacts_) {
                if (e.pair.key != key || e.count >= Collision::kMaxContacts) continue;
                ContactPoint& cp = e.points[static_cast<size_t>(e.count++)];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = swap ? -FromBt(pt.m_normalWorldOnB) : FromBt(pt.m_normalWorldOnB);
                cp.separation = pt.getDistance();
            }
        }
    }
    // Velocities from before the step: the solver has already stopped them.
    auto pointVelocity = [](const Rigidbody* rb, const Vec3& p) {
        if (!rb) return Vec3(0.f);
        return rb->preStepVelocity_ + glm::cross(rb->preStepAngular_, p - rb->worldCenterOfMass());
    };
    for (ContactEnter& e : contacts_) {
        Rigidbody* ra = e.pair.a->attachedRigidbody();
        Rigidbody* rb = e.pair.b->attachedRigidbody();
        e.bodyA = ra ? Key(ra) : 0;
        e.bodyB = rb ? Key(rb) : 0;
        const Vec3 at = e.count > 0 ? e.points[0].point : e.pair.a->transform().position();
        e.relativeVelocity = pointVelocity(ra, at) - pointVelocity(rb, at);
    }
}

void PhysicsWorld::OnAfterFixedStep() {
    for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
    events_.clear();
    contacts_.clear();
}

void PhysicsWorld::Deliver(const Event& e) {
    if (e.kind == EventKind::CollisionEnter) {
        const ContactEnter& r = contacts_[static_cast<size_t>(e.contact)];
        SendCollision(r, true);
        SendCollision(r, false);
        return;
    }
    if (e.kind != EventKind::TriggerExit) {
        auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), e.key,
                                   [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
        if (it == triggerPairs_.end() || it->key != e.key) return;  // ended by a handler
        if (e.kind == EventKind::TriggerEnter) it->entered = true;
    }
    SendTrigger(e.kind, e.key.a, e.key.b);
    SendTrigger(e.kind, e.key.b, e.key.a);
}

void PhysicsWorld::SendTrigger(EventKind kind, uint64_t self, uint64_t other) {
    Collider* c = Resolve<Collider>(self);
    if (!c) return;
    const Handle go = c->gameObject().GetHandle();
    Rigidbody* rb = c->world_ ? c->attached_ : nullptr;
    const Handle bodyGo = rb && &rb->gameObject() != &c->gameObject() ? rb->gameObject().GetHandle() : Handle{};
    SendTriggerTo(go, kind, other);
    if (bodyGo.index) SendTriggerTo(bodyGo, kind, other);
}

void PhysicsWorld::SendTriggerTo(Handle goHandle, EventKind kind, uint64_t other) {
    // Handlers may add, remove or destroy anything: look everything up again
    // before each call.
    for (size_t i = 0;; ++i) {
        auto* go = static_cast<GameObject*>(Object::Resolve(goHandle));
        Collider* o = Resolve<Collider>(other);
        if (!go || !o || i >= go->components().size()) return;
        auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        switch (kind) {
        case EventKind::TriggerEnter: b->OnTriggerEnter(*o); break;
        case EventKind::TriggerStay: b->OnTriggerStay(*o); break;
        case EventKind::TriggerExit: b->OnTriggerExit(*o); break;
        case EventKind::CollisionEnter: break;
        }
    }
}

void PhysicsWorld::SendCollision(const ContactEnter& r, bool asA) {
    const uint64_t self = asA ? r.pair.key.a : r.pair.key.b;
    const uint64_t other = asA ? r.pair.key.b : r.pair.key.a;
    const uint64_t selfBody = asA ? r.bodyA : r.bodyB;
    const uint64_t otherBody = asA ? r.bodyB : r.bodyA;
    Collider* me = Resolve<Collider>(self);
    if (!me) return;
    Handle targets[2] = {me->gameObject().GetHandle(), Handle{}};
    if (auto* rb = selfBody ? Resolve<Rigidbody>(selfBody) : nullptr; rb && &rb->gameObject() != &me->gameObject())
        targets[1] = rb->gameObject().GetHandle();

    Collision col;
    col.relativeVelocity = asA ? r.relativeVelocity : -r.relativeVelocity;
    col.impulse = asA ? r.pair.impulseOnA : -r.pair.impulseOnA;
    col.contactCount = r.count;
    for (int k = 0; k < r.count; ++k) {
        ContactPoint cp = r.points[static_cast<size_t>(k)];
        if (!asA) cp.normal = -cp.normal;
        col.contacts[static_cast<size_t>(k)] = cp;
    }
    for (const Handle& target : targets) {
        if (!target.index) continue;
        for (size_t i = 0;; ++i) {
            auto* go = static_cast<GameObject*>(Object::Resolve(target));
            col.thisCollider = Resolve<Collider>(self);
            col.collider = Resolve<Collider>(other);
            if (!go || !col.thisCollider || !col.collider || i >= go->components().size()) break;
            auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            for (int k = 0; k < col.contactCount; ++k) {
                col.contacts[static_cast<size_t>(k)].thisCollider = col.thisCollider;
                col.contacts[static_cast<size_t>(k)].otherCollider = col.collider;
            }
            col.rigidbody = otherBody ? Resolve<Rigidbody>(otherBody) : nullptr;
            col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &col.collider->gameObject();
            b->OnCollisionEnter(col);
        }
    }
}

void PhysicsWorld::EndTriggerPairs(Collider* c) {
    const uint64_t k = Key(c);
    for (;;) {
        auto it = std::find_if(triggerPairs_.begin(), triggerPairs_.end(),
                               [k](const TriggerPair& p) { return p.key.a == k || p.key.b == k; });
        if (it == triggerPairs_.end()) return;
        const TriggerPair p = *it;
        triggerPairs_.erase(it);
        if (!p.entered) continue;
        SendTrigger(EventKind::TriggerExit, p.key.a, p.key.b);
        SendTrigger(EventKind::TriggerExit, p.key.b, p.key.a);
    }
}

void PhysicsWorld::DropContactPairs(Collider* c) {
    const uint64_t k = Key(c);
    std::erase_if(contactPairs_, [k](const PairKey& p) { return p.a == k || p.b == k; });
}

void PhysicsWorld::OnObjectDestroyed(GameObject& go) {
    // Exits go out now, while everything on the object is still enabled.
    const Handle h = go.GetHandle();
    for (size_t i = 0;; ++i) {
        auto* g = static_cast<GameObject*>(Object::Resolve(h));
        if (!g || i >= g->components().size()) return;
        if (auto* c = dynamic_cast<Collider*>(g->components()[i].get()); c && c->world_ == this) EndTriggerPairs(c);
    }
}

// ---- queries -------------------------------------------------------------

namespace {
// What a query ray hits: the layers asked for, triggers if asked for, never
// the one body it was told to ignore.
struct QueryRay : RayProbe {
    uint32_t mask = 0;
    bool triggers = false;
    const Rigidbody* ignore = nullptr;
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;
    Collider* collider = nullptr;

    using RayProbe::RayProbe;

    bool Accepts(const btBroadphaseProxy& proxy, const btCollisionObject& o) override {
        if (!o.getUserIndex()) return false;
        if (!(static_cast<uint32_t>(proxy.m_collisionFilterGroup) & mask)) return false;
        if (!triggers && IsTriggerObject(&o)) return false;
        return !ignore || BodyOf(&o) != ignore;
    }
    bool Keeps(const btCollisionObject& o, int child) override {
        Collider* c = colliderOf(&o, child);
        if (!c || !(Layers::Mask(c->gameObject().layer()) & mask)) return false;
        collider = c;
        return true;
    }
};
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           QueryTriggers triggers, const Rigidbody* ignore) {
    if (!stepping_) ProcessDirty();
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.f)) return false;
    const float dist = glm::min(maxDistance, 1e6f);
    const Vec3 dir = direction / len;
    QueryRay ray(ToBt(origin), ToBt(origin + dir * dist));
    ray.mask = layerMask;
    ray.triggers = triggers == QueryTriggers::Collide;
    ray.ignore = ignore;
    ray.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    if (!ray.Cast(*world_->getBroadphase())) return false;
    const float at = ray.hitFraction() * dist;
    hit.point = origin + dir * at;
    hit.normal = FromBt(ray.hitNormal());
    hit.distance = at;
    hit.collider = ray.collider;
    hit.rigidbody = ray.collider->attachedRigidbody();
    return true;
}

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<Collider*>* out = nullptr;
    size_t start = 0;
    std::function<Collider*(const btCollisionObject*, int)> colliderOf;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->getUserIndex()) return false;
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        return triggers || !IsTriggerObject(o);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        const bool first = w0->getCollisionObject() == probe;
        Collider* c = colliderOf(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
        if (!c || !(Layers::Mask(c->gameObject().layer()) & mask)) return 0;
        if (std::find(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};
}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                QueryTriggers triggers) {
    if (!stepping_) ProcessDirty();
    if (!(radius > 0.f)) return 0;
    bt_->probeShape.setUnscaledRadius(radius);
    bt_->probe.setWorldTransform(ToBt(center, Quat(1.f, 0.f, 0.f, 0.f)));
    OverlapCallback cb;
    cb.probe = &bt_->probe;
    cb.mask = layerMask;
    cb.triggers = triggers == QueryTriggers::Collide;
    cb.out = &out;
    cb.start = out.size();
    cb.colliderOf = [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); };
    world_->contactTest(&bt_->probe, cb);
    return static_cast<int>(out.size() - cb.start);
}

bool PhysicsWorld::InterpolatedPose(const GameObject& go, float alpha, Vec3& pos, Quat& rot) const {
    const auto* rb = go.GetComponent<Rigidbody>();
    if (!rb || rb->world_ != this) return false;
    rb->InterpolatedPose(alpha, pos, rot);
    return true;
}

void PhysicsWorld::AddAction(btActionInterface* action) {
    if (action) world_->addAction(action);
}

void PhysicsWorld::RemoveAction(btActionInterface* action) {
    if (action) world_->removeAction(action);
}

}  // namespace platform
