#pragma once
// Keeps `density` traffic cars on the lanes around the player: cars are made
// from templates (each must carry a LaneFollower) at points of the lanes in a
// ring around the player, and cars left far behind are moved to a fresh point
// of the ring instead of being destroyed, so a running city allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"

namespace platform {

class LaneFollower;
class TrafficNetwork;

class TrafficSpawner : public Behaviour {
    TARMAQ_COMPONENT(TrafficSpawner)
public:
    // Template names under content/, picked at random per car.
    std::vector<std::string> carTemplates;
    int density = 40;
    // Cars appear between these horizontal distances from the player...
    float spawnMinDistance = 70.f;
    float spawnMaxDistance = 160.f;
    // ...and are taken back beyond this one.
    float recycleDistance = 220.f;
    // Spread the cost of filling the city over frames.
    int maxSpawnsPerFrame = 2;
    int recyclesCheckedPerFrame = 8;
    // Every this many seconds of game time it logs how many of its cars are
    // moving, how many have stood for half a minute or more, and how many
    // left the lanes stuck since the last line (0: no lines).
    float reportSeconds = 60.f;

    // Set by whoever spawns the player's car; spawning waits for it.
    void SetPlayer(Transform* player);
    Transform* Player() const;

    // Raised once for every car this spawner makes, before it drives
    // (game code finds cars with extra components here, such as police).
    Signal<GameObject&> onCarSpawned;
    // Raised when a car is moved to a fresh point of the ring.
    Signal<GameObject&> onCarRecycled;

    int carCount() const { return static_cast<int>(cars_.size()); }
    GameObject* car(int i) const { return cars_[static_cast<size_t>(i)].object.Get(); }

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Car {
        Ref<GameObject> object;
        LaneFollower* follower = nullptr;
        bool waiting = false;  // made, but not placed on a lane yet
        int givenUp = 0;       // its timesGivenUp at the last report
    };
    void Report();
    bool PlaceOnRing(LaneFollower& f, const Vec3& centre, const Vec3& facing);
    void SpawnOne(const Vec3& centre, const Vec3& facing);

    TrafficNetwork* network_ = nullptr;
    std::vector<Car> cars_;
    Vec3 lastPlayerPos_{0.f};
    bool havePlayerPos_ = false;
    size_t nextCheck_ = 0;
    float sinceReport_ = 0.f;
    int reports_ = 0;
    std::vector<char> badTemplates_;  // templates that failed to make a car
};

}  // namespace platform
