#pragma once
// A car's health, dents and detachable parts. Health lives here while the car
// does, read from a store that the game plugs in (its saved progress) when
// the store is plugged in and when the car is enabled; without one it is kept
// in memory. Dents are recorded as DeformationForce records, saved through a
// second store and pressed into the body again when the car is loaded.
//
// SetHealth, AddDent and Repair write their stores at once. A hit only
// changes the car: it allocates nothing and touches no file. What hits
// changed is written when the car comes to rest, at once when a hit wrecks
// it, at most kMaxUnsavedSeconds after the first unsaved hit, and whenever
// FlushStores runs (disabling or destroying the car does, which covers a
// scene change; the game does when the app pauses). A process killed while
// the car is on the move loses at most that many seconds of damage, never a
// wreck.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/vehicle/DeformationForce.h"

namespace platform {

class VehicleController;
class BodyDeformer;
class MeshRenderer;
struct Collision;

struct DetachablePart {
    std::string name;
    Ref<Transform> part;     // the object that comes off (may be empty: a part with no look)
    int wheel = -1;          // the wheel it is, or -1
    float durability = 100.f;// 0..100; 0 = gone
    float strength = 1.f;    // share of a hit's damage it takes
    float reach = 0.f;       // m around the part that hits must land in (0: every hit)
    bool detachable = true;  // comes off at 0

    void Reflect(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("part", part);
        v.Field("wheel", wheel);
        v.Field("durability", durability);
        v.Field("strength", strength);
        v.Field("reach", reach);
        v.Field("detachable", detachable);
    }
    bool detached = false;
};

class VehicleDamage : public Behaviour {
    TARMAQ_COMPONENT(VehicleDamage)
public:
    VehicleDamage();
    ~VehicleDamage() override;

    // ---- authored -----------------------------------------------------------
    // A hit whose measure (impulse / 10000, times the other body's mass / 1000)
    // is below this costs 1 point; harder hits cost the measure, 1..10.
    float minCollisionImpulse = 0.5f;
    // Hits from this measure up leave a dent.
    float dentMinImpulse = 0.4f;
    float dentDepthPerImpulse = 0.05f;  // m of dent per unit of measure
    float maxDentDepth = 0.16f;
    float dentRadius = 0.55f;           // m around the contact
    int maxDents = 24;                  // the oldest goes first
    float wreckPreviewDelay = 1.5f;     // s the wreck is shown before input opens the repair offer
    std::vector<Ref<MeshRenderer>> bodyRenderers;  // the shell that dents
    std::vector<DetachablePart> parts;  // the first one prices the repair

    // ---- health ---------------------------------------------------------------
    int Health() const;
    // Clamped to 0..100. Raises healthChanged, then destroyed when it reaches 0
    // from above, then writes the store.
    void SetHealth(int hp);
    void SetHealthStore(std::function<int()> get, std::function<void(int)> set);
    // Hits change nothing while this says no (the game: in the garage).
    std::function<bool()> canTakeDamage;
    // What a collision costs (0 when it costs nothing); applies nothing.
    int DamageOf(const Collision& c) const;

    // ---- dents ------------------------------------------------------------------
    const std::vector<DeformationForce>& dents() const { return dents_; }
    void SetDentStore(std::function<std::vector<DeformationForce>()> load,
                      std::function<void(const std::vector<DeformationForce>&)> save);
    // Adds a dent (saved and pressed into the body at once).
    void AddDent(const DeformationForce& d);
    // Reads the dents from the store and shows them on a fresh body.
    void ReloadDents();

    // ---- parts ----------------------------------------------------------------------
    // The first part's durability; 100 when there are no parts.
    float RemainingDurability() const;
    void DamageParts(float points, const Vec3& worldPoint);

    // Full health, every part back on, dents gone (and saved so), the car
    // stopped and lifted 0.2 m. Raises healthChanged and then repaired.
    void Repair();

    // The wreck has been on show long enough for input to open the offer.
    bool wreckPreviewShown() const { return previewShown_; }

    // ---- saving -------------------------------------------------------------------
    static constexpr float kMaxUnsavedSeconds = 3.f;
    // Below this (km/h) the car is at rest, and what hits changed is written.
    static constexpr float kRestSpeed = 1.f;
    // Writes what hits changed and has not been written.
    void FlushStores();
    bool unsaved() const { return healthUnsaved_ || dentsUnsaved_; }

    // ---- notifications ----------------------------------------------------------------
    Signal<int> healthChanged;   // the new health
    Signal<> destroyed;          // health reached 0
    Signal<int> wheelDetached;   // the wheel's index
    Signal<> repaired;
    // One handler (a new one replaces the old): the player gave driving input
    // to a wrecked car whose wreck has been shown.
    void SetBrokenCarHandler(std::function<void()> handler) { brokenCar_ = std::move(handler); }

    VehicleController* controller() const { return car_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    void Wreck(bool showAtOnce);
    void DetachPart(DetachablePart& p);
    void SaveDents();
    // Health after a hit: announced at once, written later unless it wrecks.
    void TakeHit(int lost);
    // Adds a dent to the list from the pool of spare records.
    void PushDent(const DeformationForce& d);
    void MarkUnsaved();

    VehicleController* car_ = nullptr;
    std::unique_ptr<BodyDeformer> deformer_;
    std::function<int()> getHealth_;
    std::function<void(int)> setHealth_;
    std::function<std::vector<DeformationForce>()> loadDents_;
    std::function<void(const std::vector<DeformationForce>&)> saveDents_;
    std::function<void()> brokenCar_;
    std::vector<DeformationForce> dents_;
    std::vector<DeformationForce> spare_;  // records with room for a hit's contact points, reused
    DeformationForce hit_;                  // the dent being made, reused
    double unsavedSince_ = -1.0;            // unscaled time of the first unsaved hit
    bool healthUnsaved_ = false;
    bool dentsUnsaved_ = false;
    struct PartHome {
        Transform* parent = nullptr;
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    std::vector<PartHome> homes_;
    int health_ = 100;
    float wreckTimer_ = -1.f;
    bool previewShown_ = false;
    bool lastInput_ = false;  // this press of the controls has opened the offer
};

}  // namespace platform
