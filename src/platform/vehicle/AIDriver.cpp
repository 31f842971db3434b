#include "platform/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::AIDriver);

namespace {
// Distance on the ground plane: a location above or below the car can still be reached.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void AIDriver::Reflect(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("detectionRadius", detectionRadius);
    v.Field("targetTag", targetTag);
    v.Field("arriveDistance", arriveDistance);
    v.Field("chaseMaxSpeed", chaseMaxSpeed);
    v.Field("cruiseSpeed", cruiseSpeed);
    v.Field("lookAhead", lookAhead);
    v.Field("scanInterval", scanInterval);
    v.Field("repathInterval", repathInterval);
    v.Field("directRange", directRange);
    v.Field("flank", flank);
    v.Field("cornerSpeed", cornerSpeed);
    v.Field("cornerMargin", cornerMargin);
    v.Field("rammingSpeed", rammingSpeed);
    v.Field("holdDistance", holdDistance);
}

void AIDriver::OnCreate() {
    car_ = GetComponent<VehicleController>();
    if (!car_) Log::Error("AIDriver on \"{}\" needs a VehicleController on the same object", gameObject().name());
    inZone_.reserve(4);
    corners_.reserve(NavMesh::kMaxPathCorners);
    // Chasers made together plan on different frames, and take different
    // sides: by the order they were made in, so that a run repeats (neither
    // an address nor an object slot, which every other object shifts).
    const unsigned id = (VehicleManager::Get().TakeAIDriverNumber() * 2654435761u) >> 7;
    repathTimer_ = repathInterval * static_cast<float>(id % 8u) / 8.f;
    if (id % 2u) flank = -flank;
}

void AIDriver::OnEnable() {
    if (car_) car_->SetInputSource(VehicleController::InputSource::Script);
    scanTimer_ = 0.f;
    pathValid_ = false;
    corners_.clear();
    reverseTimer_ = 0.f;
    reverses_ = 0;
    slowFor_ = 0.f;
    countedStuck_ = false;
}

void AIDriver::OnDisable() {
    if (car_) car_->SetInput(VehicleInput{});
}

// Rearms arrival but leaves onArrived_ alone, so a callback still waiting from MoveTo will run at
// the new location.
void AIDriver::SetTargetLocation(const Vec3& p) {
    location_ = p;
    arrivedHere_ = false;
}

void AIDriver::MoveTo(const Vec3& p, std::function<void()> onArrived) {
    SetTargetLocation(p);
    onArrived_ = std::move(onArrived);
    mode = Mode::MoveToPosition;
}

// Only adds to the zone; leaving is up to UpdateZone. The same car is met again at each scan,
// hence the check for one already known.
void AIDriver::Scan() {
    const Vec3 me = transform().position();
    for (VehicleController* car : VehicleManager::Get().cars()) {
        GameObject* go = &car->gameObject();
        if (go == &gameObject() || !go->CompareTag(targetTag) || !go->activeInHierarchy()) continue;
        if (glm::length(go->transform().position() - me) > detectionRadius) continue;
        const bool known = std::any_of(inZone_.begin(), inZone_.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
        if (!known) inZone_.emplace_back(go);
    }
}

void AIDriver::UpdateZone() {
    const Vec3 me = transform().position();
    // After an erase the next entry slides into slot i, so i moves on only when an entry stays.
    for (size_t i = 0; i < inZone_.size();) {
        GameObject* go = inZone_[i].Get();
        if (!go || !go->activeInHierarchy()) {
            inZone_.erase(inZone_.begin() + static_cast<long>(i));
            continue;
        }
        // The wider way out keeps a car on the border from joining and escaping over and over:
        // with a radius of 60 it joins at 60 m and leaves beyond 66 m. The entry is erased before
        // the signal, so handlers see the zone without it.
        if (glm::length(go->transform().position() - me) > 1.1f * detectionRadius) {
            inZone_.erase(inZone_.begin() + static_cast<long>(i));
            escaped();
            continue;
        }
        ++i;
    }
}

// An explicit target wins wherever it is, even outside the zone. While it is inactive the result
// is null, with no fallback; only once its reference is empty does the nearest zone target take
// over.
Transform* AIDriver::ChaseTarget() const {
    if (Transform* t = chase_.Get()) return t->gameObject().activeInHierarchy() ? t : nullptr;
    Transform* best = nullptr;
    float bestD = 0.f;
    const Vec3 me = transform().position();
    for (const auto& r : inZone_)
        if (GameObject* go = r.Get()) {
            const float d = glm::length(go->transform().position() - me);
            if (!best || d < bestD) {
                best = &go->transform();
                bestD = d;
            }
        }
    return best;
}

void AIDriver::FixedUpdate() {
    const float dt = Time::deltaTime();
    UpdateZone();
    scanTimer_ -= dt;
    if (scanTimer_ <= 0.f) {
        Scan();
        scanTimer_ = scanInterval;
    }
    if (!car_) return;
    if (mode == Mode::ChaseTarget) {
        if (Transform* t = ChaseTarget()) {
            // Aim where a moving target will be, and close in at its pace rather than fly past.
            Vec3 aim = t->position();
            float want = chaseMaxSpeed > 0.f ? chaseMaxSpeed : car_->maxSpeed();
            const float dist = Flat(aim, transform().position());
            if (const Rigidbody* rb = t->gameObject().GetComponentInParent<Rigidbody>()) {
                const Vec3 v = rb->velocity();
                const float lead = std::clamp(dist / std::max(car_->speed() / 3.6f, 5.f), 0.f, 1.5f);
                aim += v * lead;
                const float theirs = glm::length(v) * 3.6f;
                // Close: a little faster than the target, to hit it, not overshoot it.
                if (dist < 30.f) want = std::min(want, theirs + rammingSpeed + 0.6f * dist);
                // Beside a target that has stopped: hold there and block it
                // rather than shove it along (it may still get out).
                if (dist < holdDistance && theirs < 6.f) {
                    car_->SetInput(VehicleInput{0.f, car_->forwardSpeed() > 0.5f ? 1.f : 0.f, 0.f, true, false});
                    WatchStuck(false, dt);
                    return;
                }
                // Middle range: one to each side of the target, to box it in.
                const Vec3 flat(v.x, 0.f, v.z);
                if (dist > 12.f && dist < 45.f && glm::length(flat) > 2.f) {
                    const Vec3 side = glm::normalize(glm::cross(flat, kUp));
                    aim += side * flank;
                }
            }
            const Vec3 go = Waypoint(aim, dt, want);
            Drive(go, t, want, false, dt);
        }
        else
            car_->SetInput(VehicleInput{0.f, 0.f, 0.f, car_->speed() < 5.f, false});
        return;
    }
    if (!arrivedHere_ && Flat(transform().position(), location_) <= arriveDistance) {
        arrivedHere_ = true;
        auto done = std::move(onArrived_);
        onArrived_ = nullptr;
        arrived();
        if (done) done();
    }
    if (arrivedHere_) {
        car_->SetInput(VehicleInput{0.f, car_->forwardSpeed() > 1.f ? 1.f : 0.f, 0.f, true, false});
    } else {
        float want = cruiseSpeed;
        const Vec3 go = Waypoint(location_, dt, want);
        Drive(go, nullptr, want, Flat(go, location_) < 0.5f, dt);
    }
}

Vec3 AIDriver::Waypoint(const Vec3& goal, float dt, float& wantKmh) {
    const Vec3 pos = transform().position();
    repathTimer_ -= dt;
    NavMesh* mesh = NavMesh::Active();
    if (!mesh || !mesh->built() || Flat(goal, pos) < directRange) {
        pathValid_ = false;
        return goal;
    }
    if (repathTimer_ <= 0.f || !pathValid_) {
        repathTimer_ = repathInterval;
        pathValid_ = mesh->FindPath(pos, goal, corners_) && corners_.size() >= 2;
    }
    if (!pathValid_) return goal;
    // The first corner not yet reached (the path starts where the car stood).
    size_t i = 1;
    while (i + 1 < corners_.size() && Flat(corners_[i], pos) < 5.f) ++i;
    Vec3 c = corners_[i];
    if (i + 1 < corners_.size()) {
        // Slow for the turn at that corner, more the sharper it is and the nearer.
        Vec3 in = c - pos, out = corners_[i + 1] - c;
        in.y = out.y = 0.f;
        const float li = glm::length(in), lo = glm::length(out);
        if (li > 0.1f && lo > 0.1f) {
            const float cosTurn = glm::dot(in, out) / (li * lo);
            const float sharp = std::clamp(1.f - cosTurn, 0.f, 1.f);  // 0 straight, 1 right angle
            // The path's corners lie on the kerb of the building's corner: swing wide of it.
            const Vec3 outward = in / li - out / lo;
            if (glm::length(outward) > 0.05f) c += glm::normalize(outward) * cornerMargin * sharp;
            const float atCorner = glm::mix(wantKmh, cornerSpeed, sharp);
            // Braking distance from here to the corner at about 7 m/s^2.
            const float reachable = std::sqrt(atCorner / 3.6f * atCorner / 3.6f + 14.f * li) * 3.6f;
            wantKmh = std::min(wantKmh, reachable);
        }
    }
    return c;
}

void AIDriver::WatchStuck(bool wantsToGo, float dt) {
    if (wantsToGo && car_->speed() < 3.f) {
        slowFor_ += dt;
        longestStuck_ = std::max(longestStuck_, slowFor_);
        if (slowFor_ > kLongStuck && !countedStuck_) {
            countedStuck_ = true;
            ++longStucks_;
            const Vec3 p = transform().position();
            Log::Info("AI driver \"{}\": stuck for {:.0f} s at ({:.0f}, {:.0f}), {:.0f} s into the game", gameObject().name(), kLongStuck, p.x, p.z, Time::time());
        }
    } else if (car_->speed() > 8.f) {
        slowFor_ = 0.f;
        countedStuck_ = false;
    }
}

void AIDriver::Drive(const Vec3& to, const Transform* goal, float wantKmh, bool stopThere, float dt) {
    const Transform& t = transform();
    const Vec3 pos = t.position();
    const Vec3 fwd = t.forward();
    const Vec3 right = t.right();
    Vec3 d = to - pos;
    d.y = 0.f;
    const float dist = glm::length(d);
    const float angle = std::atan2(glm::dot(d, right), glm::dot(d, fwd));  // + right
    float steer = std::clamp(angle / glm::radians(30.f), -1.f, 1.f);
    const float kmh = car_->speed();

    if (stopThere) wantKmh = std::min(wantKmh, std::max(10.f, std::sqrt(8.f * dist) * 3.6f));
    if (std::abs(angle) > glm::radians(60.f)) wantKmh = std::min(wantKmh, 35.f);

    // Something solid ahead that is not where we are going: go round it.
    if (PhysicsWorld* pw = PhysicsWorld::TryGet()) {
        const float reach = lookAhead + kmh / 3.6f * 0.6f;
        const Vec3 eye = pos + kUp * 0.5f + fwd * 2.2f;
        RaycastHit hit;
        if (pw->Raycast(eye, fwd, std::min(reach, dist), Layers::kDefaultRaycastLayers, hit, QueryTriggers::Ignore,
                        car_->rigidbody())) {
            Transform* ht = hit.transform();
            const bool isGoal = ht && goal && ht->root() == const_cast<Transform*>(goal)->root();
            if (!isGoal && hit.normal.y < 0.6f) {
                RaycastHit l, r;
                const Vec3 dl = glm::normalize(fwd - right * 0.45f), dr = glm::normalize(fwd + right * 0.45f);
                const float fl = pw->Raycast(eye, dl, reach, Layers::kDefaultRaycastLayers, l, QueryTriggers::Ignore, car_->rigidbody()) ? l.distance : reach;
                const float fr = pw->Raycast(eye, dr, reach, Layers::kDefaultRaycastLayers, r, QueryTriggers::Ignore, car_->rigidbody()) ? r.distance : reach;
                steer = std::clamp(steer + (fr >= fl ? 0.8f : -0.8f), -1.f, 1.f);
                wantKmh = std::min(wantKmh, std::max(20.f, hit.distance * 3.6f));
            }
        }
    }

    // Behind and close: back up to turn.
    const bool behind = std::abs(angle) > glm::radians(110.f) && dist < 12.f;
    VehicleInput in;
    if (reverseTimer_ > 0.f || behind) {
        reverseTimer_ = std::max(0.f, reverseTimer_ - dt);
        in.brake = 1.f;
        in.steer = reverseTimer_ > 0.f ? reverseSteer_ : -steer;
        stuckTimer_ = 0.f;
    } else {
        in.steer = steer;
        if (kmh < wantKmh - 3.f)
            in.throttle = 1.f;
        else if (kmh > wantKmh + 6.f)
            in.brake = 0.7f;
        else
            in.throttle = 0.35f;
        if (kmh > 15.f) reverses_ = 0;
        // Pushing and going nowhere: reverse out for a moment, turning away
        // from the way it wanted; again and again, the other way each time
        // and for longer, so a car wedged on a corner gets out.
        stuckTimer_ = in.throttle > 0.5f && kmh < 3.f ? stuckTimer_ + dt : 0.f;
        if (stuckTimer_ > 1.f) {
            ++reverses_;
            reverseTimer_ = std::min(1.f + 0.4f * static_cast<float>(reverses_), 3.f);
            const float away = steer >= 0.f ? -1.f : 1.f;
            reverseSteer_ = reverses_ % 2 ? away : -away;
            stuckTimer_ = 0.f;
            pathValid_ = false;  // plan again from wherever it ends up
        }
    }
    WatchStuck(dist > arriveDistance + 1.f && !(stopThere && dist < 3.f), dt);
    car_->SetInput(in);
}

}  // namespace platform
