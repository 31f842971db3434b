#include "platform/traffic/LaneFollower.h"

#include <algorithm>
#include <limits>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficNetwork.h"

namespace platform {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::max();
// Cars stop this far short of whatever is ahead even when braking late.
constexpr float kContactMargin = 0.1f;
}  // namespace

void LaneFollower::Reflect(FieldVisitor& v) {
    v.Field("length", length);
    v.Field("minGap", minGap);
    v.Field("headway", headway);
    v.Field("acceleration", acceleration);
    v.Field("braking", braking);
    v.Field("speedScale", speedScale);
    v.Field("turnSpeedFactor", turnSpeedFactor);
    v.Field("lookAhead", lookAhead);
    v.Field("laneHalfWidth", laneHalfWidth);
    v.Field("hitPause", hitPause);
    v.Field("width", width);
    v.Field("blockedPatience", blockedPatience);
    v.Field("stuckPatience", stuckPatience);
    v.Field("hideDistance", hideDistance);
    v.Field("backOffDistance", backOffDistance);
    v.Field("startContainer", startContainer);
    v.Field("startLane", startLane);
}

void LaneFollower::OnEnable() {
    network_ = TrafficNetwork::Current();
    network_->Add(this);
    body_ = GetComponent<Rigidbody>();
    if (body_) {
        if (!kinematicKnown_) {
            // Read only once, because ReleaseToPhysics leaves the body non-kinematic and that must
            // not be mistaken for the setting it began with.
            kinematicWhenOff_ = body_->isKinematic();
            kinematicKnown_ = true;
        }
        body_->SetIsKinematic(true);
    }
    released_ = false;

    // Back on the lane it left, where the car now stands; if it has been
    // driven away from it, onto whatever lane is near.
    LaneContainer* c = parked_.Get();
    int lane = parkedLane_;
    parked_.Reset();
    // The authored start is used when no lane is parked, and then cleared, so it places the car
    // only once.
    if (!c && startContainer) {
        c = startContainer.Get();
        lane = startLane;
        startContainer.Reset();
    }
    if (c && c->isActiveAndEnabled()) {
        Patrol(*c, lane >= 0 && c->Valid(lane) ? lane : c->NearestLane(transform().position()));
    }
}

void LaneFollower::OnDisable() {
    if (container_) {
        parked_ = Ref<LaneContainer>(container_);
        parkedLane_ = lane_;
    }
    Leave();
    if (network_) network_->Remove(this);
    network_ = nullptr;
    if (body_ && !released_ && !gameObject().pendingDestroy()) {
        body_->SetIsKinematic(kinematicWhenOff_);
        if (!kinematicWhenOff_) body_->SetVelocity(forward_ * speed_);
    }
}

void LaneFollower::OnDestroy() { Leave(); }

void LaneFollower::FixedUpdate() { Step(Time::deltaTime()); }

void LaneFollower::OnCollisionEnter(const Collision& c) {
    onHit.Emit(*this, c);
    // Only a moving body stops the car; touching the static world does not.
    if (hitPause > 0.f && c.rigidbody && !released_ && isActiveAndEnabled()) Halt(hitPause);
}

void LaneFollower::CancelPendingCalls() {
    CancelInvoke();
    halted_ = false;  // a halt without its drive-on would park the car for good
}

// A deadline rather than a delayed call: a car hit in traffic must not cost
// an allocation for its drive-on.
void LaneFollower::Halt(float seconds) {
    halted_ = true;
    haltUntil_ = Time::time() + double(seconds);
    speed_ = 0.f;
}

bool LaneFollower::halted() const { return halted_ && Time::time() < haltUntil_; }

bool LaneFollower::Patrol(LaneContainer& container, int lane) {
    if (!container.Valid(lane)) {
        Log::Error("LaneFollower '{}': lane {} of '{}' cannot be driven", gameObject().name(), lane,
                   container.gameObject().name());
        return false;
    }
    const float along = container.Project(lane, transform().position());
    if (!PlaceOn(container, lane, along, 0.f)) return false;
    // For a disabled car PlaceOn has only parked the lane; enabling it makes OnEnable join that
    // lane.
    if (!enabled()) SetEnabled(true);
    return true;
}

bool LaneFollower::Patrol(LaneContainer& container) {
    return Patrol(container, container.NearestLane(transform().position()));
}

bool LaneFollower::PlaceOn(LaneContainer& container, int lane, float along, float startSpeed) {
    if (!container.Valid(lane)) {
        Log::Error("LaneFollower '{}': lane {} of '{}' cannot be driven", gameObject().name(), lane,
                   container.gameObject().name());
        return false;
    }
    CancelInvoke();
    halted_ = false;
    if (released_ && body_) {
        body_->SetIsKinematic(true);
        body_->SetVelocity(Vec3(0.f));
        body_->SetAngularVelocity(Vec3(0.f));
    }
    released_ = false;
    Leave();
    speed_ = std::max(0.f, startSpeed);
    stillFor_ = 0.f;
    blockedByBody_ = false;
    if (isActiveAndEnabled() && network_) {
        Join(&container, lane);
        s_ = glm::clamp(along, 0.f, container.Length(lane));
        ChooseNext();
        ApplyPose(true);
    } else {
        parked_ = Ref<LaneContainer>(&container);
        parkedLane_ = lane;
        s_ = glm::clamp(along, 0.f, container.Length(lane));
        position_ = container.PointAt(lane, s_);
        forward_ = container.DirectionAt(lane, s_);
        transform().SetPositionAndRotation(position_, LookRotation(forward_, kUp));
    }
    return true;
}

void LaneFollower::ReleaseToPhysics() {
    if (released_) return;
    // Set before disabling, so that OnDisable does not restore the body's old kinematic state.
    released_ = true;
    const Vec3 velocity = forward_ * speed_;
    SetEnabled(false);
    if (body_) {
        body_->SetIsKinematic(false);
        body_->SetVelocity(velocity);
    }
}

void LaneFollower::LaneLost() {
    Leave();
    // Without this a later enable would try to go back to the parked lane.
    parked_.Reset();
}

void LaneFollower::Join(LaneContainer* c, int lane) {
    container_ = c;
    lane_ = lane;
    hint_ = lookHint_ = 0;
    gaveWay_ = false;
    backedOff_ = 0.f;
    c->runtime(lane).cars.push_back(this);
}

void LaneFollower::Leave() {
    // Comes first because it still needs endJunction_, which is cleared below.
    ReleaseJunctions();
    if (container_) {
        auto& cars = container_->runtime(lane_).cars;
        auto it = std::find(cars.begin(), cars.end(), this);
        // The last car fills the hole, so `cars` is in no order and GapAhead has to look at the
        // whole list.
        if (it != cars.end()) {
            *it = cars.back();
            cars.pop_back();
        }
    }
    container_ = nullptr;
    lane_ = -1;
    next_ = {};
    endJunction_ = -1;
}

// Gives up each claim the car may have: the passage granted at the end of this lane, a place in
// the queue for it, and the intersection behind that its tail has not cleared yet.
void LaneFollower::ReleaseJunctions() {
    if (network_) {
        if (granted_) network_->LeaveJunction(endJunction_, conn_.movement);
        if (waiting_) network_->CancelJunctionRequest(endJunction_, this);
        if (heldJunction_ >= 0) network_->LeaveJunction(heldJunction_, heldMovement_);
    }
    granted_ = waiting_ = false;
    heldJunction_ = -1;
}

void LaneFollower::ChooseNext() {
    network_->EnsureBuilt();
    const auto& r = container_->runtime(lane_);
    next_ = {};
    granted_ = waiting_ = false;
    endJunction_ = r.endJunction;
    exit_ = r.length;
    turnFactor_ = 1.f;
    if (r.links.empty()) return;
    // Only ways that leave the lane ahead of the car (one placed past the
    // start of a turn goes straight on).
    int ahead = 0;
    for (const LaneConnector& c : r.connectors) ahead += c.exit >= s_;
    size_t k = 0;
    if (ahead == 0) {
        k = static_cast<size_t>(Random::Range(0, static_cast<int>(r.links.size())));
    } else {
        // Picks evenly among the turns still ahead. With exits at 10, 40 and 50, s_ at 20 and pick
        // 1, the loop passes 10 without using up the pick, spends it on 40 and stops at 50.
        int pick = Random::Range(0, ahead);
        while (r.connectors[k].exit < s_ || pick-- > 0) ++k;
    }
    next_ = r.links[k];
    conn_ = r.connectors[k];
    exit_ = conn_.exit;
    // Sharper bends are slower, down to a floor. With turnSpeedFactor 0.5, straight on gives 1, a
    // right angle 0.5, and turning back would give 0 but is held at 0.3.
    turnFactor_ = glm::clamp(1.f - (1.f - turnSpeedFactor) * conn_.bend, 0.6f * turnSpeedFactor, 1.f);
}

void LaneFollower::Relink() {
    // The intersections were numbered afresh: what was held is gone with them.
    granted_ = waiting_ = false;
    heldJunction_ = -1;
    if (!container_) return;
    if (!container_->Valid(lane_)) {
        LaneLost();
        return;
    }
    const auto& r = container_->runtime(lane_);
    // The chosen way is kept if the lane still links to it, so the car does not change its mind on
    // a rebuild; its connector is read again because the list may have changed.
    auto it = next_ ? std::find(r.links.begin(), r.links.end(), next_) : r.links.end();
    if (it == r.links.end()) {
        ChooseNext();
        return;
    }
    endJunction_ = r.endJunction;
    conn_ = r.connectors[static_cast<size_t>(it - r.links.begin())];
    exit_ = conn_.exit;
}

// Treats lane, connector and next lane as one path measured from the start of the current lane.
// With an exit at 70, a curve of 12 and an entry at 5, u = 75 is 5 metres into the curve and u =
// 90 is at 5 + 20 - 12 = 13 on the next lane.
Vec3 LaneFollower::PathPoint(float u, int& hint) const {
    const auto& r = container_->runtime(lane_);
    if (u <= exit_ || !next_) {
        const int i = container_->SegmentAt(lane_, u, hint);
        hint = i;
        const size_t k = static_cast<size_t>(i);
        const float a = r.at[k], b = r.at[k + 1];
        return glm::mix(r.world[k], r.world[k + 1], b > a ? (u - a) / (b - a) : 0.f);  // runs on past the end
    }
    const float w = u - exit_;
    if (w < conn_.length) return conn_.PointAt(w);
    return next_.container->PointAt(next_.lane, conn_.entry + w - conn_.length);
}

// The nearest body standing in the car's path within lookAhead, as a gap
// from the car's front to the body's near side. `passage` gets the same for
// the path through the intersection ahead (kInfinity when it is clear).
float LaneFollower::BodyGap(float& passage) {
    float gap = kInfinity;
    passage = kInfinity;
    const Vec3 flat(forward_.x, 0.f, forward_.z);
    if (glm::dot(flat, flat) < 1e-6f) return gap;
    const Vec3 fwd = glm::normalize(flat);
    const float reach = 0.5f * length + lookAhead;
    const float clearance = 0.5f * width + 0.25f;
    for (const TrafficObstacle& o : network_->Obstacles()) {
        if (o.body == body_) continue;
        const Vec3 d = o.centre - position_;
        if (std::abs(d.y) > o.extents.y + 2.5f) continue;  // on a bridge or under one
        const float radius = std::max(o.extents.x, o.extents.z) * 1.4143f;
        const float ahead = d.x * fwd.x + d.z * fwd.z;
        if (ahead + radius <= 0.5f * length || glm::length(Vec2(d.x, d.z)) - radius > reach) continue;
        // Walk the path the car will really take (bends, the turn ahead)
        // and find where its centre line first comes within half a car of
        // the body's box. The samples sit at whole metres of the path, not
        // of the car, and the first hit is narrowed down between two of
        // them, so the gap shrinks smoothly as the car rolls up.
        auto touches = [&](float u) {
            int hint = hint_;
            const Vec3 p = PathPoint(u, hint);
            const float dx = std::max(std::abs(p.x - o.centre.x) - o.extents.x, 0.f);
            const float dz = std::max(std::abs(p.z - o.centre.z) - o.extents.z, 0.f);
            return dx * dx + dz * dz < clearance * clearance;
        };
        const float front = s_ + 0.5f * length;
        const float end = s_ + std::min(reach, glm::length(Vec2(d.x, d.z)) + radius + 2.f);
        if (touches(front)) {
            gap = std::min(gap, 0.f);
            continue;
        }
        for (float u = std::ceil(front); u <= end; u += 1.f) {
            if (!touches(u)) continue;
            float lo = std::max(front, u - 1.f), hi = u;
            for (int k = 0; k < 5; ++k) {
                const float mid = 0.5f * (lo + hi);
                (touches(mid) ? hi : lo) = mid;
            }
            gap = std::min(gap, hi - front);
            break;
        }
    }
    if (next_ && gap < kInfinity) {
        // Where the car would stand once through the intersection.
        const float beyond = exit_ - s_ + conn_.length + length + minGap;
        if (gap < beyond) passage = gap;
    }
    return gap;
}

float LaneFollower::RoomBehind() const {
    float room = s_;  // it does not back off the start of its lane
    for (const LaneFollower* o : container_->runtime(lane_).cars)
        if (o != this && o->s_ <= s_) room = std::min(room, s_ - o->s_ - 0.5f * (length + o->length) - minGap);
    // Nor into a body standing behind it (the player's car queued there).
    const Vec3 flat(forward_.x, 0.f, forward_.z);
    if (glm::dot(flat, flat) < 1e-6f) return room;
    const Vec3 fwd = glm::normalize(flat);
    const Vec3 side(-fwd.z, 0.f, fwd.x);
    for (const TrafficObstacle& o : network_->Obstacles()) {
        if (o.body == body_) continue;
        const Vec3 d = o.centre - position_;
        if (std::abs(d.y) > o.extents.y + 2.5f) continue;
        const float radius = std::max(o.extents.x, o.extents.z);
        const float behind = -(d.x * fwd.x + d.z * fwd.z);
        const float across = std::abs(d.x * side.x + d.z * side.z);
        if (behind <= 0.f || across > 0.5f * width + radius) continue;
        room = std::min(room, behind - radius - 0.5f * length - minGap);
    }
    return room;
}

float LaneFollower::GapAhead(float& limit) {
    float gap = kInfinity;
    const auto& r = container_->runtime(lane_);
    for (const LaneFollower* o : r.cars) {
        if (o == this || o->s_ < s_ || (o->s_ == s_ && o < this)) continue;
        gap = std::min(gap, o->s_ - s_ - 0.5f * (length + o->length));
    }
    float passage = kInfinity;
    float bodyGap = BodyGap(passage);
    passageBlocked_ = false;

    const float toExit = exit_ - s_;
    if (next_ && toExit < lookAhead) {
        const float base = toExit + conn_.length - conn_.entry;
        float exitRoom = kInfinity;
        for (const LaneFollower* o : next_.container->runtime(next_.lane).cars) {
            gap = std::min(gap, base + o->s_ - 0.5f * (length + o->length));
            exitRoom = std::min(exitRoom, o->s_ - 0.5f * o->length - conn_.entry);
        }
        const float toStop = r.stopAt - s_;
        if (endJunction_ >= 0 && !granted_) {
            const float requestAt = std::max(2.f * length, speed_ * speed_ / (2.f * braking) + length + minGap + 2.f);
            if (toStop <= requestAt) {
                // A body in the way through the intersection: wait before it
                // rather than take the intersection and stand in it.
                passageBlocked_ = passage < kInfinity;
                if (exitRoom >= length + minGap && !passageBlocked_) {
                    granted_ = network_->RequestJunction(endJunction_, this, conn_.movement);
                    waiting_ = !granted_;
                } else if (waiting_) {
                    // Nowhere to go on the other side: keep out of the queue so
                    // that cars bound elsewhere are not held up.
                    network_->CancelJunctionRequest(endJunction_, this);
                    waiting_ = false;
                }
            }
            if (!granted_) gap = std::min(gap, toStop - 0.5f * length);
        }
    } else if (!next_) {
        gap = std::min(gap, toExit - 0.5f * length);  // a dead end
    }

    // Before a turn the car slows so that it enters it at the turn speed.
    if (next_ && turnFactor_ < 1.f) {
        const float turnSpeed = limit * turnFactor_;
        if (toExit <= 0.f)
            limit = turnSpeed;
        else
            limit = std::min(limit, std::sqrt(turnSpeed * turnSpeed + braking * toExit));
    }

    if (Transform* player = network_->Player()) {
        const Vec3 d = player->position() - position_;
        const float ahead = glm::dot(d, forward_);
        if (ahead > 0.f && ahead < lookAhead) {
            const float side = glm::length(d - forward_ * ahead);
            if (side < laneHalfWidth + 0.5f * network_->playerRadius)
                bodyGap = std::min(bodyGap, ahead - 0.5f * length - network_->playerRadius);
        }
    }
    blockedByBody_ = bodyGap <= gap + 0.05f && bodyGap - minGap - backedOff_ < 1.f;
    return std::min(gap, bodyGap);
}

void LaneFollower::WhenStuck(float dt) {
    if (speed_ > 0.5f) {
        stillFor_ = 0.f;
        nextReroute_ = 0.f;
        return;
    }
    stillFor_ += dt;
    const Transform* player = network_->Player();
    // Without a player there is no spawner round it to put the car back.
    const bool unseen = hideDistance > 0.f && (player && glm::length(Vec2(player->position().x - position_.x,
                                                                          player->position().z - position_.z)) >
                                                              hideDistance);
    if ((waiting_ || passageBlocked_) && next_ && stillFor_ >= blockedPatience) {
        // Queued for a way through that will not come free, or one with a
        // body standing on it: try another.
        if (nextReroute_ <= 0.f) nextReroute_ = blockedPatience;
        if (stillFor_ >= nextReroute_) {
            nextReroute_ += blockedPatience;
            network_->CancelJunctionRequest(endJunction_, this);
            waiting_ = false;
            passageBlocked_ = false;
            ChooseNext();
            return;
        }
    }
    // Standing inside an intersection it holds, for whatever reason, keeps
    // the crossing ways shut as surely as a body would: the same rule (for a
    // car with a body, which the others can steer by).
    const bool holding = body_ && (heldJunction_ >= 0 || (granted_ && s_ > container_->runtime(lane_).stopAt));
    if ((blockedByBody_ || holding || gaveWay_) && stillFor_ >= blockedPatience) {
        if (!gaveWay_) {
            // Holding an intersection it cannot cross keeps every other way
            // through it shut: let go, and be a body the others steer by.
            gaveWay_ = true;
            ReleaseJunctions();
        }
        if (unseen) {
            ++givenUp_;
            LaneLost();  // the spawner puts it back out of sight
            return;
        }
        const float room = std::min(backOffDistance - backedOff_, RoomBehind());
        if (room > 0.f) {
            const float step = std::min(room, 1.f * dt);
            s_ -= step;
            backedOff_ += step;
        }
        return;
    }
    if (stillFor_ >= stuckPatience && unseen) {
        ++givenUp_;
        LaneLost();
    }
}

void LaneFollower::Step(float dt) {
    if (!container_ || dt <= 0.f) return;
    network_->EnsureBuilt();
    if (!container_) return;

    float limit = container_->Speed(lane_) * speedScale;
    const float gap = GapAhead(limit);

    if (halted_ && Time::time() >= haltUntil_) halted_ = false;
    WhenStuck(dt);
    if (!container_) return;
    float target = halted_ ? 0.f : limit;
    // Within a hand's breadth of the gap it stops rather than creep up for ever.
    // A car that has backed off keeps the room it made.
    const float room = gap - minGap - backedOff_;
    target = room <= 0.2f ? 0.f : std::min(target, std::min(room / headway, std::sqrt(2.f * braking * room)));
    if (speed_ < target)
        speed_ = std::min(target, speed_ + acceleration * dt);
    else
        speed_ = std::max(target, speed_ - 2.f * braking * dt);

    float advance = speed_ * dt;
    if (advance > gap - kContactMargin) {
        advance = std::max(0.f, gap - kContactMargin);
        speed_ = advance / dt;
    }
    s_ += advance;

    float total = ExtendedLength();
    while (next_ && s_ >= total) {
        const LaneRef to = next_;
        const float entry = conn_.entry;
        const bool held = granted_;
        const int junction = endJunction_;
        const int movement = conn_.movement;
        s_ = s_ - total + entry;
        granted_ = false;  // handed over to heldJunction_ below
        if (heldJunction_ >= 0) network_->LeaveJunction(heldJunction_, heldMovement_);
        heldJunction_ = -1;
        if (waiting_) network_->CancelJunctionRequest(junction, this);
        waiting_ = false;
        Leave();
        Join(to.container, to.lane);
        if (held) {
            heldJunction_ = junction;
            heldMovement_ = movement;
            heldUntil_ = entry + length + minGap;  // until the whole car is out of it
        }
        ChooseNext();
        total = ExtendedLength();
    }
    if (!next_ && s_ > exit_) {
        s_ = exit_;
        speed_ = 0.f;
    }
    if (heldJunction_ >= 0 && s_ >= heldUntil_) {
        network_->LeaveJunction(heldJunction_, heldMovement_);
        heldJunction_ = -1;
    }
    ApplyPose(false);
}

// The car faces a point half its length further along the path, so it begins to turn before its
// middle reaches the bend. The two points keep separate hints because they may lie on different
// segments.
void LaneFollower::ApplyPose(bool teleport) {
    position_ = PathPoint(s_, hint_);
    const Vec3 ahead = PathPoint(s_ + 0.5f * length, lookHint_);
    const Vec3 d = ahead - position_;
    const float len = glm::length(d);
    // If the two points coincide, the last heading is kept.
    if (len > 1e-4f) forward_ = d / len;
    const Quat rot = LookRotation(forward_, kUp);
    // Steady driving moves the body through the simulation; a placement is a jump and is written
    // straight to the transform.
    if (!teleport && body_ && body_->isKinematic() && body_->inSimulation()) {
        body_->MovePosition(position_);
        body_->MoveRotation(rot);
    } else {
        transform().SetPositionAndRotation(position_, rot);
    }
}

TARMAQ_REGISTER_COMPONENT(platform::LaneFollower);

}  // namespace platform
