#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>

#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"

namespace platform {

namespace {
// Height is ignored: (0, 0, 0) and (3, 50, 4) are 5 apart.
float Distance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void TrafficSpawner::Reflect(FieldVisitor& v) {
    v.Field("carTemplates", carTemplates);
    v.Field("density", density);
    v.Field("spawnMinDistance", spawnMinDistance);
    v.Field("spawnMaxDistance", spawnMaxDistance);
    v.Field("recycleDistance", recycleDistance);
    v.Field("maxSpawnsPerFrame", maxSpawnsPerFrame);
    v.Field("recyclesCheckedPerFrame", recyclesCheckedPerFrame);
    v.Field("reportSeconds", reportSeconds);
}

void TrafficSpawner::SetPlayer(Transform* player) {
    (network_ ? network_ : TrafficNetwork::Current())->SetPlayer(player);
    // Without this, the jump from the old player's position to the new one's would pass for the
    // direction of travel.
    havePlayerPos_ = false;
}

Transform* TrafficSpawner::Player() const { return (network_ ? network_ : TrafficNetwork::Current())->Player(); }

void TrafficSpawner::OnEnable() {
    network_ = TrafficNetwork::Current();
    cars_.reserve(static_cast<size_t>(std::max(density, 0)));
    // Flags run parallel to carTemplates, which must keep its size while enabled; enabling again
    // gives failed templates another try.
    badTemplates_.assign(carTemplates.size(), 0);
    if (spawnMaxDistance < spawnMinDistance) std::swap(spawnMinDistance, spawnMaxDistance);
    // A car placed at the outer edge would otherwise be due for recycling at once. With a maximum
    // of 160, a recycleDistance of 100 becomes 200.
    if (recycleDistance < spawnMaxDistance) {
        Log::Error("TrafficSpawner '{}': recycleDistance {} is inside the spawn ring (max {}); using {}",
                   gameObject().name(), recycleDistance, spawnMaxDistance, spawnMaxDistance * 1.25f);
        recycleDistance = spawnMaxDistance * 1.25f;
    }
}

void TrafficSpawner::OnDisable() { network_ = nullptr; }

bool TrafficSpawner::PlaceOnRing(LaneFollower& f, const Vec3& centre, const Vec3& facing) {
    auto hit = network_->RandomPointInRing(centre, spawnMinDistance, spawnMaxDistance, facing);
    if (!hit) return false;
    const LaneRef lane{hit->container, hit->lane};
    if (!network_->IsFree(lane, hit->along, 2.f * f.length + f.minGap)) return false;
    return f.PlaceOn(*hit->container, hit->lane, hit->along, hit->container->Speed(hit->lane) * f.speedScale * 0.8f);
}

void TrafficSpawner::SpawnOne(const Vec3& centre, const Vec3& facing) {
    int usable = 0;
    for (char bad : badTemplates_) usable += !bad;
    if (usable == 0) return;
    // pick counts the good templates to pass over. With flags {0, 1, 0} and pick 1, index 0 uses
    // up the count, 1 is skipped and 2 is taken.
    int pick = Random::Range(0, usable);
    size_t index = 0;
    for (; index < carTemplates.size(); ++index)
        if (!badTemplates_[index] && pick-- == 0) break;

    auto hit = network_->RandomPointInRing(centre, spawnMinDistance, spawnMaxDistance, facing);
    if (!hit) return;
    const Vec3 dir = hit->container->DirectionAt(hit->lane, hit->along);
    // Made before the free-spot test, because the length and gap it needs are read from the new
    // car's LaneFollower.
    GameObject* go = Content::Instantiate(carTemplates[index], hit->point, LookRotation(dir, kUp));
    if (!go) {
        badTemplates_[index] = 1;  // the loader has said why
        return;
    }
    auto* f = go->GetComponent<LaneFollower>();
    if (!f) {
        Log::Error("TrafficSpawner '{}': carTemplates[{}] '{}' has no LaneFollower", gameObject().name(), index,
                   carTemplates[index]);
        badTemplates_[index] = 1;
        GameObject::Destroy(go);
        return;
    }
    const LaneRef lane{hit->container, hit->lane};
    bool placed = network_->IsFree(lane, hit->along, 2.f * f->length + f->minGap) &&
                  f->PlaceOn(*hit->container, hit->lane, hit->along,
                             hit->container->Speed(hit->lane) * f->speedScale * 0.8f);
    if (!placed) {
        // The spot is taken: the car waits, switched off, for a free one.
        go->SetActive(false);
    }
    cars_.push_back({Ref<GameObject>(go), f, !placed});
    // Emitted for parked cars too, so listeners may get an inactive object.
    onCarSpawned.Emit(*go);
}

void TrafficSpawner::Update() {
    if (!network_) return;
    Transform* player = network_->Player();
    if (!player) return;
    const Vec3 centre = player->position();
    Vec3 facing(0.f);
    if (havePlayerPos_) facing = Vec3(centre.x - lastPlayerPos_.x, 0.f, centre.z - lastPlayerPos_.z);
    lastPlayerPos_ = centre;
    havePlayerPos_ = true;

    std::erase_if(cars_, [](const Car& c) { return !c.object; });

    const size_t n = cars_.size();
    const size_t checks = std::min(n, static_cast<size_t>(std::max(recyclesCheckedPerFrame, 0)));
    for (size_t k = 0; k < checks; ++k) {
        if (nextCheck_ >= n) nextCheck_ = 0;
        Car& c = cars_[nextCheck_++];
        LaneFollower* f = c.follower;
        bool take;
        if (c.waiting) {
            take = true;
        } else if (f->released()) {
            take = Distance(c.object->transform().position(), centre) > recycleDistance;
        } else if (f->following()) {
            take = !f->onLane() || Distance(f->position(), centre) > recycleDistance;
        } else {
            take = false;  // someone else drives it now (a police car on a chase)
        }
        if (take && PlaceOnRing(*f, centre, facing)) {
            if (c.waiting) c.object->SetActive(true);
            c.waiting = false;
            if (!f->following()) f->SetFollowing(true);
            onCarRecycled.Emit(*c.object);
        }
    }

    for (int s = 0; s < maxSpawnsPerFrame && static_cast<int>(cars_.size()) < density; ++s) SpawnOne(centre, facing);

    if (reportSeconds > 0.f) {
        sinceReport_ += Time::deltaTime();
        if (sinceReport_ >= reportSeconds) {
            sinceReport_ = 0.f;
            Report();
        }
    }
}

void TrafficSpawner::Report() {
    ++reports_;
    int driving = 0, moving = 0, standing = 0, gaveUp = 0;
    for (Car& c : cars_) {
        const LaneFollower& f = *c.follower;
        gaveUp += f.timesGivenUp() - c.givenUp;
        c.givenUp = f.timesGivenUp();
        if (c.waiting || !f.following()) continue;
        ++driving;
        moving += f.speed() > 0.5f;
        standing += f.stillFor() >= 30.f;
    }
    Log::Info("TrafficSpawner '{}': {:.0f} s: {} of {} cars moving, {} standing 30 s or more, {} left the lanes stuck",
              gameObject().name(), reports_ * reportSeconds, moving, driving, standing, gaveUp);
}

TARMAQ_REGISTER_COMPONENT(platform::TrafficSpawner);

}  // namespace platform
