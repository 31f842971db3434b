/*
 * Turns collisions into lost health, dents and loose parts, and decides when that state reaches
 * the stores. OnCollisionEnter prices a hit, damages the parts, records a dent and then lowers the
 * health; the stores are usually left for Update to flush once the car rests or the time limit
 * passes. OnCreate must run first, because it builds the deformer, the part homes and the pool of
 * dent records that later calls use. Reaching 0 health starts a wreck, whose preview timer runs in
 * Update until driving input may call the broken-car handler. Repair undoes all of this and writes
 * both stores.
 */
#include "platform/vehicle/VehicleDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/BodyDeformer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::VehicleDamage);

// Defined here, where BodyDeformer is a complete type, because the unique_ptr member needs that to
// delete it.
VehicleDamage::VehicleDamage() = default;
VehicleDamage::~VehicleDamage() = default;

void VehicleDamage::Reflect(FieldVisitor& v) {
    v.Field("minCollisionImpulse", minCollisionImpulse);
    v.Field("dentMinImpulse", dentMinImpulse);
    v.Field("dentDepthPerImpulse", dentDepthPerImpulse);
    v.Field("maxDentDepth", maxDentDepth);
    v.Field("dentRadius", dentRadius);
    v.Field("maxDents", maxDents);
    v.Field("wreckPreviewDelay", wreckPreviewDelay);
    v.Field("bodyRenderers", bodyRenderers);
    v.Field("parts", parts);
    v.Field("health", health_);
}

void VehicleDamage::OnCreate() {
    car_ = GetComponent<VehicleController>();
    if (!car_) Log::Error("VehicleDamage on \"{}\" needs a VehicleController on the same object", gameObject().name());
    // Reflect can load any number into health_, so it is brought into range before use.
    health_ = std::clamp(health_, 0, 100);
    for (const DetachablePart& p : parts) {
        PartHome h;
        if (Transform* t = p.part.Get()) {
            h.parent = t->parent();
            h.position = t->localPosition();
            h.rotation = t->localRotation();
        }
        // A part with no object still gets an entry, so that homes_[i] belongs to parts[i] when
        // Repair looks it up.
        homes_.push_back(h);
    }
    std::vector<MeshRenderer*> shell;
    for (const auto& r : bodyRenderers)
        if (r) shell.push_back(r.Get());
    deformer_ = std::make_unique<BodyDeformer>(transform(), shell);
    // Room for every dent a car keeps, so hits never grow a list.
    const size_t room = static_cast<size_t>(std::max(maxDents, 0)) + 1;
    dents_.reserve(room);
    spare_.reserve(2 * room);  // the pool, and the loaded dents once they age out
    for (size_t i = 0; i < room; ++i) {
        spare_.emplace_back();
        spare_.back().contactPoints.reserve(Collision::kMaxContacts);
    }
    hit_.contactPoints.reserve(Collision::kMaxContacts);
}

// Damage not yet written wins over the store, which would otherwise give back the health that hits
// have taken.
void VehicleDamage::OnEnable() {
    // The store may have been written while the car was away (a repair in the garage).
    if (getHealth_ && !healthUnsaved_) health_ = std::clamp(getHealth_(), 0, 100);
}

// A car loaded with 0 health becomes a wreck again with its preview already over, and destroyed is
// not raised a second time.
void VehicleDamage::OnStart() {
    ReloadDents();
    if (Health() < 1) Wreck(true);
}

void VehicleDamage::OnDisable() { FlushStores(); }

void VehicleDamage::OnDestroy() {
    FlushStores();
    deformer_.reset();
}

// ---- health -------------------------------------------------------------------

int VehicleDamage::Health() const { return health_; }

// Both signals go out before health_ changes, so a listener that calls Health() still sees the old
// value and should use the signal's argument. Setting 0 on a car already at 0 does not restart the
// wreck, while any value above 0 revives a wrecked car.
void VehicleDamage::SetHealth(int hp) {
    hp = std::clamp(hp, 0, 100);
    const int old = Health();
    healthChanged(hp);
    if (hp == 0 && old != 0) destroyed();
    health_ = hp;
    healthUnsaved_ = false;
    if (setHealth_) setHealth_(hp);
    if (hp == 0 && old != 0)
        Wreck(false);
    else if (hp > 0 && car_ && car_->wrecked()) {
        car_->SetWrecked(false);
        previewShown_ = false;
        wreckTimer_ = -1.f;
    }
}

// Takes the store's value without raising healthChanged, and drops any unsaved mark since the
// value now comes from the store.
void VehicleDamage::SetHealthStore(std::function<int()> get, std::function<void(int)> set) {
    getHealth_ = std::move(get);
    setHealth_ = std::move(set);
    if (getHealth_) health_ = std::clamp(getHealth_(), 0, 100);
    healthUnsaved_ = false;
}

// With 3 health left, a hit of 5 is held at 0 and goes through SetHealth, which writes the health;
// the flush after it then only has dents to write.
void VehicleDamage::TakeHit(int lost) {
    const int old = health_;
    const int hp = std::max(0, old - lost);
    if (hp == 0 && old != 0) {
        SetHealth(0);  // a wreck is written at once, with its dents
        FlushStores();
        return;
    }
    healthChanged(hp);
    health_ = hp;
    healthUnsaved_ = true;
    MarkUnsaved();
}

void VehicleDamage::MarkUnsaved() {
    // Later hits keep the first time, so a run of hits cannot keep pushing the write back.
    if (unsavedSince_ < 0.0) unsavedSince_ = Time::unscaledTime();
}

void VehicleDamage::FlushStores() {
    if (healthUnsaved_ && setHealth_) setHealth_(health_);
    healthUnsaved_ = false;
    if (dentsUnsaved_) SaveDents();
    dentsUnsaved_ = false;
    unsavedSince_ = -1.0;
}

void VehicleDamage::Wreck(bool showAtOnce) {
    if (car_) car_->SetWrecked(true);
    previewShown_ = showAtOnce;
    // A negative timer means no countdown is running.
    wreckTimer_ = showAtOnce ? 0.f : wreckPreviewDelay;
}

// An impulse of 20000 against a 1500 kg body measures 2 * 1.5 = 3 and costs 3 points; against
// something without a body, 12000 measures 1.2 and is rounded up to 2. A car already at 0 health
// pays nothing, so a wreck gathers no more dents or part damage from collisions.
int VehicleDamage::DamageOf(const Collision& c) const {
    if (!car_ || car_->invulnerable()) return 0;
    if (canTakeDamage && !canTakeDamage()) return 0;
    if (!car_->IsDamageLayer(c.otherLayer())) return 0;
    if (Health() <= 0) return 0;
    float measure = glm::length(c.impulse) / 10000.f;
    if (c.otherHasBody()) measure *= c.otherMass() / 1000.f;
    if (measure < minCollisionImpulse) return 1;
    return static_cast<int>(std::ceil(std::min(measure, 10.f)));
}

void VehicleDamage::OnCollisionEnter(const Collision& c) {
    const int lost = DamageOf(c);
    if (lost <= 0) return;
    const float impulse = glm::length(c.impulse);
    const Vec3 at = c.contactCount > 0 ? c.contacts[0].point : transform().position();
    DamageParts(static_cast<float>(lost), at);
    // The dent threshold uses the bare impulse, without the other body's mass that DamageOf counts
    // in.
    if (impulse / 10000.f >= dentMinImpulse && c.contactCount > 0) {
        hit_.carPos = transform().position();
        hit_.carRot = transform().rotation();
        hit_.impulse = impulse;
        hit_.contactPoints.clear();
        for (int i = 0; i < c.contactCount; ++i) hit_.contactPoints.push_back(c.contacts[static_cast<size_t>(i)].point);
        PushDent(hit_);
        dentsUnsaved_ = true;
        MarkUnsaved();
    }
    // Comes after the dent is recorded, because a wrecking hit flushes the stores inside this call
    // and the last dent must be among those saved.
    TakeHit(lost);
}

// ---- dents -------------------------------------------------------------------------

void VehicleDamage::SetDentStore(std::function<std::vector<DeformationForce>()> load,
                                 std::function<void(const std::vector<DeformationForce>&)> save) {
    loadDents_ = std::move(load);
    saveDents_ = std::move(save);
}

void VehicleDamage::AddDent(const DeformationForce& d) {
    PushDent(d);
    SaveDents();
    dentsUnsaved_ = false;
}

void VehicleDamage::PushDent(const DeformationForce& d) {
    if (spare_.empty()) {
        dents_.push_back(d);
    } else {
        DeformationForce rec = std::move(spare_.back());
        spare_.pop_back();
        rec.carPos = d.carPos;
        rec.carRot = d.carRot;
        rec.impulse = d.impulse;
        // Copying into the pooled record reuses the room reserved for its points, where copying
        // the whole dent would allocate.
        rec.contactPoints.assign(d.contactPoints.begin(), d.contactPoints.end());
        dents_.push_back(std::move(rec));
    }
    const BodyDeformer::Settings s{dentDepthPerImpulse, maxDentDepth, dentRadius};
    // A maxDents of 0 or less means no limit.
    if (maxDents > 0 && static_cast<int>(dents_.size()) > maxDents) {
        // The oldest goes back to the pool; the shell is pressed again without it.
        while (static_cast<int>(dents_.size()) > maxDents) {
            spare_.push_back(std::move(dents_.front()));
            dents_.erase(dents_.begin());
        }
        deformer_->Clear();
        for (const auto& x : dents_) deformer_->Apply(x, s);
    } else {
        deformer_->Apply(dents_.back(), s);
    }
}

void VehicleDamage::ReloadDents() {
    if (loadDents_) {
        dents_ = loadDents_();
        // The loaded list replaced the one reserved in OnCreate, so the room is reserved again.
        dents_.reserve(static_cast<size_t>(std::max(maxDents, 0)) + 1);
    }
    // Dents are kept oldest first: of 30 loaded with a limit of 24, the first 6 are dropped.
    if (maxDents > 0 && static_cast<int>(dents_.size()) > maxDents)
        dents_.erase(dents_.begin(), dents_.begin() + (static_cast<int>(dents_.size()) - maxDents));
    if (!deformer_) return;
    deformer_->Clear();
    const BodyDeformer::Settings s{dentDepthPerImpulse, maxDentDepth, dentRadius};
    for (const auto& d : dents_) deformer_->Apply(d, s);
}

void VehicleDamage::SaveDents() {
    if (saveDents_) saveDents_(dents_);
}

// ---- parts ---------------------------------------------------------------------------

float VehicleDamage::RemainingDurability() const { return parts.empty() ? 100.f : parts.front().durability; }

// A hit of 4 points on a part with strength 0.5 takes 2 off its durability. Reach is measured to
// the origin of the part's object, so a part with a reach but no object is passed over. One that
// is not detachable stays on at 0.
void VehicleDamage::DamageParts(float points, const Vec3& worldPoint) {
    for (DetachablePart& p : parts) {
        if (p.detached) continue;
        if (p.reach > 0.f) {
            const Transform* t = p.part.Get();
            if (!t || glm::length(t->position() - worldPoint) > p.reach) continue;
        }
        p.durability = std::max(0.f, p.durability - points * p.strength);
        if (p.durability <= 0.f && p.detachable) DetachPart(p);
    }
}

void VehicleDamage::DetachPart(DetachablePart& p) {
    p.detached = true;
    if (p.wheel >= 0 && car_) {
        // The car handles a lost wheel itself, so the part's own object is not touched here.
        car_->SetWheelDetached(p.wheel, true);
        wheelDetached(p.wheel);
        return;
    }
    Transform* t = p.part.Get();
    if (!t) return;
    // A part with a collider of its own falls off; one without just goes.
    if (t->gameObject().GetComponentInChildren<Collider>(true)) {
        t->SetParent(nullptr, true);
        auto* rb = t->gameObject().AddComponent<Rigidbody>();
        rb->SetMass(15.f);
        // The loose part starts with the car's velocity, so it flies on instead of stopping dead
        // in the air.
        if (car_ && car_->rigidbody()) rb->SetVelocity(car_->rigidbody()->velocity());
    } else {
        t->gameObject().SetActive(false);
    }
}

void VehicleDamage::Repair() {
    SetHealth(100);
    for (size_t i = 0; i < parts.size(); ++i) {
        DetachablePart& p = parts[i];
        p.durability = 100.f;
        // Durability is restored for parts still attached too; the steps below only put back those
        // that came off.
        if (!p.detached) continue;
        p.detached = false;
        if (p.wheel >= 0 && car_) {
            car_->SetWheelDetached(p.wheel, false);
            continue;
        }
        if (Transform* t = p.part.Get()) {
            // Removes the body that DetachPart added, so the part follows the car again instead of
            // falling.
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) GameObject::Destroy(rb);
            t->SetParent(homes_[i].parent ? homes_[i].parent : &transform(), false);
            t->SetLocalPosition(homes_[i].position);
            t->SetLocalRotation(homes_[i].rotation);
            t->gameObject().SetActive(true);
        }
    }
    // The records go back to the pool rather than being cleared, which keeps their point buffers
    // for later hits.
    while (!dents_.empty()) {
        spare_.push_back(std::move(dents_.back()));
        dents_.pop_back();
    }
    SaveDents();
    dentsUnsaved_ = false;
    // Nothing is waiting any more: SetHealth wrote the health above and the empty dent list has
    // just been saved.
    unsavedSince_ = -1.0;
    if (deformer_) deformer_->Clear();
    previewShown_ = false;
    wreckTimer_ = -1.f;
    if (car_) {
        car_->SetWrecked(false);
        car_->Transport(transform().position() + kUp * 0.2f, transform().rotation());
    }
    // Raised last, so listeners find the car whole and already moved.
    repaired();
}

void VehicleDamage::Update() {
    if (unsavedSince_ >= 0.0 &&
        ((car_ && car_->speed() < kRestSpeed) || Time::unscaledTime() - unsavedSince_ >= kMaxUnsavedSeconds))
        FlushStores();
    // Counts in unscaled time, so slow motion does not lengthen the preview. Wreck(true) has
    // already set previewShown_, which skips the countdown.
    if (wreckTimer_ >= 0.f && !previewShown_) {
        wreckTimer_ -= Time::unscaledDeltaTime();
        if (wreckTimer_ <= 0.f) previewShown_ = true;
    }
    if (!car_) return;
    // Once a press: input already held when the wreck has been shown long
    // enough counts too, and letting go arms it again.
    const bool any = car_->input().Any();
    // lastInput_ is set only when the handler is called, so input that comes too early does not
    // use up the press.
    if (any && !lastInput_ && previewShown_ && Health() < 1 && brokenCar_ && VehicleManager::Get().IsPlayer(car_)) {
        lastInput_ = true;
        brokenCar_();
    }
    if (!any) lastInput_ = false;
}

}  // namespace platform
