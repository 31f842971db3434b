// PhysicsWorld: touching pairs and trigger overlaps, collected after the
// step and delivered once it is over.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldInternal.h"

namespace platform {

using namespace physics_detail;

namespace {
// A contact counts as touching from this close; once touching, it stays so
// while Bullet keeps the contact point (a few centimetres), so resting
// objects do not flicker in and out.
constexpr float kTouchSlop = 0.005f;
}  // namespace

// Works in stages: gather one record per collider pair from Bullet's manifolds, compare those with
// the pairs remembered from the previous call, then queue events. No handler runs here;
// OnAfterFixedStep delivers the queue, so the world does not change while the manifolds are being
// read.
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
        // User index 0 means the object is neither a collider nor a body, so its user pointer must
        // not be taken for one.
        if (!o0->getUserIndex() || !o1->getUserIndex()) continue;
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        // A manifold joins two Bullet objects, and a compound body can bring several colliders
        // into it. The search below therefore covers only the records this manifold added; the
        // same pair from another manifold is merged after the sort.
        const size_t first = records_.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The smaller key always becomes a, so a pair has the same identity whichever body
            // Bullet lists first. With keys 7 and 3, swap is true, the pair key is {3, 7} and a is
            // the collider on body 1.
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
                // Triggers need real overlap to start, without the slop, and have no impulse to
                // add up.
                r->strong |= dist <= 0.f;
                continue;
            }
            // A gap of 0.004 is strong by distance alone; a gap of 0.01 is strong only if the
            // solver pushed at that point. A weak record is still kept, because it can prolong a
            // pair that already touches.
            r->strong |= dist <= kTouchSlop || pt.getAppliedImpulse() > 0.f;
            // Bullet's impulses act on body 0 along the normal on B.
            const btVector3 imp = pt.m_normalWorldOnB * pt.getAppliedImpulse() +
                                  pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                  pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            // The sum is kept for a. When a is body 1 it receives the opposite push: (0, 5, 0) on
            // body 0 adds (0, -5, 0).
            r->impulseOnA += swap ? -FromBt(imp) : FromBt(imp);
        }
    }
    // One record a collider pair, in key order (deterministic).
    std::sort(records_.begin(), records_.end(), [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
    // Merges in place: w is the number of records kept so far, and sorting has put equal keys side
    // by side. For keys A, A, B the second A is added to slot 0, B moves to slot 1, and w ends at
    // 2.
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
            // The binary search needs triggerPairs_ in key order. It stays so because the list is
            // filled from the sorted records_ and is otherwise only erased from.
            auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), r.key,
                                       [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
            const bool was = it != triggerPairs_.end() && it->key == r.key;
            // A new pair needs a strong contact, a known one just any contact point. The entered
            // flag is carried over, so a pair whose enter was never delivered is queued as an
            // enter again.
            if (r.strong || was) scratchTriggers_.push_back({r.key, was && it->entered});
            continue;
        }
        const bool was = std::binary_search(contactPairs_.begin(), contactPairs_.end(), r.key);
        if (!r.strong && !was) continue;
        scratchContacts_.push_back(r.key);
        // A pair that goes on touching is remembered but raises no event. Once it is missing from
        // contactPairs_, the next strong contact counts as a new enter.
        if (was) continue;
        // The index is read before the entry is appended, so it names the slot filled on the next
        // line. An index also survives contacts_ growing, which a pointer would not.
        events_.push_back({EventKind::CollisionEnter, r.key, static_cast<int>(contacts_.size())});
        contacts_.emplace_back().pair = r;
    }
    // Has to wait until contacts_ is complete, since it fills in the entries found there.
    if (!contacts_.empty()) GatherEnterPoints();
    const size_t collisionEvents = events_.size();
    // Exits first, so moving from one zone into the next reads in order.
    auto o = triggerPairs_.begin();
    auto n = scratchTriggers_.begin();
    // Walks both sorted lists once. With old pairs 2 and 5 and new pairs 5 and 8, 2 finds no match
    // and exits, 5 matches, and 8 is left for the loop below.
    while (o != triggerPairs_.end()) {
        while (n != scratchTriggers_.end() && n->key < o->key) ++n;
        // A pair that never had its enter delivered gets no exit either.
        if ((n == scratchTriggers_.end() || n->key != o->key) && o->entered)
            events_.push_back({EventKind::TriggerExit, o->key, -1});
        ++o;
    }
    for (const TriggerPair& p : scratchTriggers_)
        events_.push_back({p.entered ? EventKind::TriggerStay : EventKind::TriggerEnter, p.key, -1});
    // Only after the exits are worked out may the new list replace the old. From here on
    // triggerPairs_ holds the current overlaps, which Deliver looks up.
    triggerPairs_.swap(scratchTriggers_);
    contactPairs_.swap(scratchContacts_);
    // Trigger events before collision events.
    std::rotate(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(collisionEvents), events_.end());
}

// Contact points and speeds only for the few pairs that start touching.
void PhysicsWorld::GatherEnterPoints() {
    // Goes over the manifolds a second time, since the entries to fill are known only now. The
    // skips and the key order must match those in CollectPairs, or points would miss their pair.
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
                // Keys in contacts_ are unique, so a point lands in at most one entry. Points
                // beyond kMaxContacts are dropped, which keeps the array index in range.
                if (e.pair.key != key || e.count >= Collision::kMaxContacts) continue;
                ContactPoint& cp = e.points[static_cast<size_t>(e.count++)];
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0; after the flip it points from
                // b towards a in either order.
                cp.normal = swap ? -FromBt(pt.m_normalWorldOnB) : FromBt(pt.m_normalWorldOnB);
                cp.separation = pt.getDistance();
            }
        }
    }
    // Velocities from before the step: the solver has already stopped them.
    auto pointVelocity = [](const Rigidbody* rb, const Vec3& p) {
        if (!rb) return Vec3(0.f);
        // Linear velocity plus spin times arm: a spin of (0, 1, 0) at an arm of (2, 0, 0) adds (0,
        // 0, -2).
        return rb->preStepVelocity_ + glm::cross(rb->preStepAngular_, p - rb->worldCenterOfMass());
    };
    for (ContactEnter& e : contacts_) {
        Rigidbody* ra = e.pair.a->attachedRigidbody();
        Rigidbody* rb = e.pair.b->attachedRigidbody();
        // Kept as keys because a handler may destroy the body before the next one is called; 0
        // stands for no body.
        e.bodyA = ra ? Key(ra) : 0;
        e.bodyB = rb ? Key(rb) : 0;
        const Vec3 at = e.count > 0 ? e.points[0].point : e.pair.a->transform().position();
        // Stored as a's velocity relative to b; SendCollision negates it for b.
        e.relativeVelocity = pointVelocity(ra, at) - pointVelocity(rb, at);
    }
}

// The two lists are cleared together and only after the loop, because collision events hold
// indices into contacts_.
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
    // Exits skip this lookup: their pairs already left triggerPairs_ in the swap, so they would
    // never be found.
    if (e.kind != EventKind::TriggerExit) {
        auto it = std::lower_bound(triggerPairs_.begin(), triggerPairs_.end(), e.key,
                                   [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
        if (it == triggerPairs_.end() || it->key != e.key) return;  // ended by a handler
        // Set before any handler runs, so if one of them ends the pair, EndTriggerPairs sees that
        // it was entered and sends the exit.
        if (e.kind == EventKind::TriggerEnter) it->entered = true;
    }
    SendTrigger(e.kind, e.key.a, e.key.b);
    SendTrigger(e.kind, e.key.b, e.key.a);
}

// Tells the collider's own object first, then its body's object if that is a different one. Both
// handles are taken before the first handler, which might destroy the collider.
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
        // Checked against the current component count each round; the loop also ends as soon as
        // the receiver or the other collider is gone.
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

// Builds the collision as one side sees it. Velocity, impulse and normals are stored for a, so all
// three change sign for b.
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
            // Resolved again before each handler, since the previous one may have destroyed either
            // collider.
            col.thisCollider = Resolve<Collider>(self);
            col.collider = Resolve<Collider>(other);
            if (!go || !col.thisCollider || !col.collider || i >= go->components().size()) break;
            auto* b = dynamic_cast<Behaviour*>(go->components()[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            for (int k = 0; k < col.contactCount; ++k) {
                col.contacts[static_cast<size_t>(k)].thisCollider = col.thisCollider;
                col.contacts[static_cast<size_t>(k)].otherCollider = col.collider;
            }
            // The other body can be gone while its collider still exists; the collider's own
            // object is then reported instead.
            col.rigidbody = otherBody ? Resolve<Rigidbody>(otherBody) : nullptr;
            col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &col.collider->gameObject();
            b->OnCollisionEnter(col);
        }
    }
}

// Each pair is erased before its exits go out, so a handler that gets back here cannot send them
// twice. The search restarts every round because handlers may change the list and invalidate
// iterators.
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

// Forgets the pairs without an event, so a later touch is reported as a new enter.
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
        // Handlers run inside EndTriggerPairs, so the object and its component list are looked up
        // afresh for every index.
        if (auto* c = dynamic_cast<Collider*>(g->components()[i].get()); c && c->world_ == this) EndTriggerPairs(c);
    }
}

}  // namespace platform
