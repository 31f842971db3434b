/*
 * Turns collisions into lost health, worn parts and dents, and undoes all of it on repair. A hit
 * is priced first; if it costs anything, the parts near it wear, a hard one is pressed into the
 * body as a dent, and health drops last. Reaching zero wrecks the car and starts a countdown in
 * the per-frame update, after which fresh driving input from the player calls the broken-car
 * handler. Health and dents go through the plugged-in stores where there are any, and the creation
 * step has to run before hits arrive, because it makes the deformer and notes where each part
 * belongs.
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
    health_ = std::clamp(health_, 0, 100);
    // homes_ runs parallel to parts: Repair looks up homes_[i] for parts[i]. An entry is stored
    // even for a part with no object, so the indices stay in step; parts must not be added or
    // reordered after this.
    for (const DetachablePart& p : parts) {
        PartHome h;
        if (Transform* t = p.part.Get()) {
            h.parent = t->parent();
            h.position = t->localPosition();
            h.rotation = t->localRotation();
        }
        homes_.push_back(h);
    }
    std::vector<MeshRenderer*> shell;
    for (const auto& r : bodyRenderers)
        if (r) shell.push_back(r.Get());
    deformer_ = std::make_unique<BodyDeformer>(transform(), shell);
}

void VehicleDamage::OnStart() {
    // A store plugged in by now decides both the dents and the health. A car that loads with no
    // health is wrecked with its preview already shown, and destroyed is not raised for it.
    ReloadDents();
    if (Health() < 1) Wreck(true);
}

void VehicleDamage::OnDestroy() { deformer_.reset(); }

// ---- health -------------------------------------------------------------------

int VehicleDamage::Health() const { return getHealth_ ? getHealth_() : health_; }

void VehicleDamage::SetHealth(int hp) {
    hp = std::clamp(hp, 0, 100);
    const int old = Health();
    // Both signals go out before the value is stored, so a handler that calls Health() still reads
    // the old one and should use the argument. The old value is taken first because the test for
    // reaching 0 needs it.
    healthChanged(hp);
    if (hp == 0 && old != 0) destroyed();
    if (setHealth_)
        setHealth_(hp);
    else
        health_ = hp;
    // Wrecking happens on the step down to 0 only; setting 0 again does not restart the preview
    // countdown.
    if (hp == 0 && old != 0)
        Wreck(false);
    else if (hp > 0 && car_ && car_->wrecked()) {
        car_->SetWrecked(false);
        previewShown_ = false;
        wreckTimer_ = -1.f;
    }
}

void VehicleDamage::SetHealthStore(std::function<int()> get, std::function<void(int)> set) {
    getHealth_ = std::move(get);
    setHealth_ = std::move(set);
}

void VehicleDamage::Wreck(bool showAtOnce) {
    if (car_) car_->SetWrecked(true);
    previewShown_ = showAtOnce;
    // A negative timer means no countdown is running; Update counts from wreckPreviewDelay down to
    // 0.
    wreckTimer_ = showAtOnce ? 0.f : wreckPreviewDelay;
}

int VehicleDamage::DamageOf(const Collision& c) const {
    if (!car_ || car_->invulnerable()) return 0;
    if (canTakeDamage && !canTakeDamage()) return 0;
    if (!car_->IsDamageLayer(c.otherLayer())) return 0;
    if (Health() <= 0) return 0;
    float measure = glm::length(c.impulse) / 10000.f;
    // Hitting a body weighs the impulse by that body's mass. An impulse of 30000 gives 3 against
    // scenery, which costs 3 points; against a 1500 kg car it gives 4.5, which rounds up to 5.
    if (c.otherHasBody()) measure *= c.otherMass() / 1000.f;
    if (measure < minCollisionImpulse) return 1;
    return static_cast<int>(std::ceil(std::min(measure, 10.f)));
}

void VehicleDamage::OnCollisionEnter(const Collision& c) {
    const int lost = DamageOf(c);
    // A hit that costs nothing also leaves no dent and wears no part.
    if (lost <= 0) return;
    const float impulse = glm::length(c.impulse);
    const Vec3 at = c.contactCount > 0 ? c.contacts[0].point : transform().position();
    DamageParts(static_cast<float>(lost), at);
    // The dent test uses the bare impulse without the other body's mass: 5000 gives 0.5, above the
    // default 0.4.
    if (impulse / 10000.f >= dentMinImpulse && c.contactCount > 0) {
        DeformationForce d;
        d.carPos = transform().position();
        d.carRot = transform().rotation();
        d.impulse = impulse;
        for (int i = 0; i < c.contactCount; ++i) d.contactPoints.push_back(c.contacts[static_cast<size_t>(i)].point);
        AddDent(d);
    }
    // Health goes last, so parts and dents are already up to date when healthChanged and destroyed
    // are raised.
    SetHealth(std::max(0, Health() - lost));
}

// ---- dents -------------------------------------------------------------------------

void VehicleDamage::SetDentStore(std::function<std::vector<DeformationForce>()> load,
                                 std::function<void(const std::vector<DeformationForce>&)> save) {
    loadDents_ = std::move(load);
    saveDents_ = std::move(save);
}

void VehicleDamage::AddDent(const DeformationForce& d) {
    dents_.push_back(d);
    const BodyDeformer::Settings s{dentDepthPerImpulse, maxDentDepth, dentRadius};
    // One dent cannot be taken back out of the body, so going over the limit clears it and presses
    // the survivors in again: with a limit of 24, the 25th dent drops the oldest and replays 24. A
    // limit of 0 or less keeps them all.
    if (maxDents > 0 && static_cast<int>(dents_.size()) > maxDents) {
        dents_.erase(dents_.begin(), dents_.begin() + (static_cast<int>(dents_.size()) - maxDents));
        deformer_->Clear();
        for (const auto& x : dents_) deformer_->Apply(x, s);
    } else {
        deformer_->Apply(d, s);
    }
    SaveDents();
}

void VehicleDamage::ReloadDents() {
    if (loadDents_) dents_ = loadDents_();
    // The list is cut down in memory; the store keeps the longer one until the next save.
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

void VehicleDamage::DamageParts(float points, const Vec3& worldPoint) {
    for (DetachablePart& p : parts) {
        if (p.detached) continue;
        // With a reach set, a part that has no object has no position to measure from, so it takes
        // no damage. With a reach of 0, every hit counts wherever it lands.
        if (p.reach > 0.f) {
            const Transform* t = p.part.Get();
            if (!t || glm::length(t->position() - worldPoint) > p.reach) continue;
        }
        // A hit of 4 points on a part with strength 0.5 takes 2 off its durability. A part that is
        // not detachable stays on at 0.
        p.durability = std::max(0.f, p.durability - points * p.strength);
        if (p.durability <= 0.f && p.detachable) DetachPart(p);
    }
}

void VehicleDamage::DetachPart(DetachablePart& p) {
    p.detached = true;
    // A lost wheel stays in the hierarchy; the controller is told to drop it, and the object is
    // not touched here.
    if (p.wheel >= 0 && car_) {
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
        // The loose part starts with the car's velocity, so it flies on with it instead of
        // stopping dead in the air.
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
        if (!p.detached) continue;
        p.detached = false;
        if (p.wheel >= 0 && car_) {
            car_->SetWheelDetached(p.wheel, false);
            continue;
        }
        if (Transform* t = p.part.Get()) {
            // The body added when the part fell off has to go, or physics would keep moving the
            // part after it is back on the car.
            if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) GameObject::Destroy(rb);
            t->SetParent(homes_[i].parent ? homes_[i].parent : &transform(), false);
            t->SetLocalPosition(homes_[i].position);
            t->SetLocalRotation(homes_[i].rotation);
            t->gameObject().SetActive(true);
        }
    }
    dents_.clear();
    SaveDents();
    if (deformer_) deformer_->Clear();
    // SetHealth resets these only when the car was wrecked, so they are cleared here for every
    // repair.
    previewShown_ = false;
    wreckTimer_ = -1.f;
    if (car_) {
        car_->SetWrecked(false);
        car_->Transport(transform().position() + kUp * 0.2f, transform().rotation());
    }
    repaired();
}

void VehicleDamage::Update() {
    if (wreckTimer_ >= 0.f && !previewShown_) {
        // Unscaled time keeps the countdown going at the same pace when game time is slowed or
        // stopped.
        wreckTimer_ -= Time::unscaledDeltaTime();
        if (wreckTimer_ <= 0.f) previewShown_ = true;
    }
    if (!car_) return;
    const bool any = car_->input().Any();
    // This fires on the frame input begins, not while it is held. A player still on the throttle
    // from the crash has to let go and press again once the preview is shown.
    if (any && !lastInput_ && previewShown_ && Health() < 1 && brokenCar_ && VehicleManager::Get().IsPlayer(car_))
        brokenCar_();
    lastInput_ = any;
}

}  // namespace platform
