/*
 * Runs the flying-note bursts, the cash particles and the explosion on the player's car, reusing
 * objects where it can. A burst goes from ShowBigCashFX() to Land() to Landed(), first spreading
 * the notes and then flying them to the target. Each note carries a flight number, which its steps
 * use to find it again, and the last note's number also finds the burst's payment. Particle
 * effects come from a pool that is partly filled at creation.
 */
#include "game/driving/VFXManager.h"

#include <cstddef>

#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::VFXManager);

using platform::Content;
using platform::GameObject;
using platform::ParticleSystem;
using platform::Quat;
using platform::RectTransform;
using platform::Ref;
using platform::Tweens;
using platform::Vec2;
using platform::Vec3;

void VFXManager::Reflect(platform::FieldVisitor& v) {
    v.Field("dollarIcon", dollarIcon);
    v.Field("explosionVFX", explosionVFX);
    v.Field("cashVFX", cashVFX);
}

// Returns the cached note or makes a new one, replacing a destroyed note in its own slot. A new
// index is appended at the end, so missing notes must be asked for in ascending order.
RectTransform* VFXManager::Note(int index) {
    const size_t i = static_cast<size_t>(index);
    if (i < cachedFXs.size() && cachedFXs[i]) return cachedFXs[i].Get();
    GameObject* go = Content::Instantiate(dollarIcon, &transform());
    if (!go) return nullptr;
    RectTransform* note = RectTransform::Of(*go);
    if (!note) {
        platform::Log::Error("VFXManager: \"{}\" has no RectTransform", dollarIcon);
        GameObject::Destroy(go);
        return nullptr;
    }
    if (i < cachedFXs.size())
        cachedFXs[i] = note;  // the old one was destroyed
    else
        cachedFXs.emplace_back(note);
    return note;
}

void VFXManager::OnSingletonCreate() {
    // Notes are made hidden up front, so a first burst need not instantiate them during play.
    for (int j = 0; j < kNoteCount; ++j)
        if (RectTransform* note = Note(j)) note->gameObject().SetActive(false);
    cachedCashVFXs.reserve(2 * kSpareCashVFX);
    spareCashVFXs_.reserve(kSpareCashVFX);
    for (int i = 0; i < kSpareCashVFX; ++i) {
        ParticleSystem* fx = MakeVFX(cashVFX, transform().position());
        // If one effect cannot be made, the rest are not tried; SpawnVFX() can still try to make
        // one on demand.
        if (!fx) break;
        fx->gameObject().SetActive(false);
        layers_.clear();
        fx->gameObject().GetComponentsInChildren(layers_, true);
        for (ParticleSystem* p : layers_) p->Reserve();
        spareCashVFXs_.emplace_back(fx);
    }
    layers_.reserve(16);
    payments_.reserve(8);
}

// Null when the note does not exist, has been destroyed, or Owns() refuses the flight number.
// Callers then skip the visual step.
RectTransform* VFXManager::Flying(int index, uint32_t flight) const {
    const size_t i = static_cast<size_t>(index);
    if (i >= cachedFXs.size() || !Owns(index, flight)) return nullptr;
    return cachedFXs[i].Get();
}

void VFXManager::ShowBigCashFX(const Vec3& toPos, std::function<void()> callback) {
    const Vec2 target(toPos.x, toPos.y);
    for (int j = 0; j < kNoteCount; ++j) {
        RectTransform* note = Note(j);
        // Notes already launched fly on, but the payment is queued only at the last note, so
        // paying here cannot pay twice.
        if (!note) {
            // Without notes there is nothing to wait for: pay now.
            if (callback) callback();
            return;
        }
        // Each launch of a note gets a fresh number, which tells its steps apart from those of an
        // earlier burst using the same note.
        const uint32_t flight = ++flights_[static_cast<size_t>(j)];
        legs_[static_cast<size_t>(j)].target = target;
        note->SetAnchoredPosition(Vec2(0.f));
        note->transform().SetLocalScale(Vec3(0.f));
        note->transform().SetLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
        note->gameObject().SetActive(true);

        const float x = platform::Random::Range(-kSpread, kSpread);
        const float y = platform::Random::Range(-kSpread, kSpread);
        // Every step finds its note again by number and flight: what a step
        // carries stays within a std::function's own room.
        Tweens::To(Vec2(0.f), Vec2(x, y), kSpreadDuration,
                   [this, j, flight](Vec2 p) {
                       if (RectTransform* n = Flying(j, flight)) n->SetAnchoredPosition(p);
                   })
            .SetDelay(static_cast<float>(j) * kNoteStagger)
            .SetTarget(this)
            .OnStart([this, j, flight] {
                RectTransform* n = Flying(j, flight);
                if (!n) return;
                // Growth starts inside OnStart so that it shares the spread's delay. Note j stays
                // at scale 0 until j * kNoteStagger has passed.
                Tweens::To(Vec3(0.f), Vec3(2.f, 2.f, 1.f), kSpreadDuration, [this, j, flight](Vec3 s) {
                    if (RectTransform* m = Flying(j, flight)) m->transform().SetLocalScale(s);
                }).SetTarget(this);
                const Ref<RectTransform> ref(n);
                // The spin loops without end and holds a plain reference instead of a flight
                // number, so a spin left by an earlier burst has to be killed before a new one
                // starts.
                spins_[static_cast<size_t>(j)].Kill();
                spins_[static_cast<size_t>(j)] =
                    Tweens::To(0.f, 360.f, kSpinPeriod,
                               [ref](float deg) {
                                   if (ref) ref->transform().SetLocalEulerAngles(Vec3(0.f, 0.f, deg));
                               })
                        .SetLoops(-1)
                        .SetTarget(&n->gameObject());
            })
            .OnComplete([this, j, flight] { Land(j, flight); });
        // One entry per burst, filed under the last note's flight number, which Landed() matches.
        if (j == kNoteCount - 1) payments_.push_back({flight, std::move(callback)});
    }
}

// Starts the second leg from wherever the spread and growth left the note. The tween runs even
// when the note is lost, because Landed() must still be reached for the payment.
void VFXManager::Land(int index, uint32_t flight) {
    Leg& leg = legs_[static_cast<size_t>(index)];
    if (RectTransform* note = Flying(index, flight)) {
        leg.from = note->screenPosition();
        leg.scaleFrom = note->transform().localScale();
    }
    Tweens::To(0.f, 1.f, kFlyDuration,
               [this, index, flight](float k) {
                   RectTransform* note = Flying(index, flight);
                   if (!note) return;
                   const Leg& l = legs_[static_cast<size_t>(index)];
                   note->SetScreenPosition(l.from + (l.target - l.from) * k);
                   // Shrinks in step with the flight: from scale 2, halfway (k = 0.5) gives 2 +
                   // (0.5 - 2) * 0.5 = 1.25.
                   note->transform().SetLocalScale(l.scaleFrom + (Vec3(0.5f, 0.5f, 1.f) - l.scaleFrom) * k);
               })
        .SetTarget(this)
        .OnComplete([this, index, flight] { Landed(index, flight); });
}

// Hides the note if this flight still holds it. The payment check below does not depend on the
// note, so a burst pays even when its last note has gone.
void VFXManager::Landed(int index, uint32_t flight) {
    if (RectTransform* note = Flying(index, flight)) {
        note->gameObject().SetActive(false);
        spins_[static_cast<size_t>(index)].Kill();
    }
    if (index != kNoteCount - 1) return;
    // The burst whose last note this flight was pays now, taken over or not.
    for (size_t i = 0; i < payments_.size(); ++i) {
        if (payments_[i].lastFlight != flight) continue;
        // Moved out and erased before the call, since the callback may start another burst and
        // change payments_ while this loop stands in it.
        std::function<void()> pay = std::move(payments_[i].pay);
        payments_.erase(payments_.begin() + static_cast<std::ptrdiff_t>(i));
        if (pay) pay();
        return;
    }
}

// Tries an idle effect from cachedCashVFXs first, then a spare, then a new one. Spares and new
// effects join cachedCashVFXs, where later calls can find them once they stop playing.
ParticleSystem* VFXManager::SpawnVFX(const std::string& templateName, const Vec3& location) {
    for (const auto& ref : cachedCashVFXs) {
        ParticleSystem* fx = ref.Get();
        if (!fx || fx->isPlaying()) continue;
        if (!fx->gameObject().activeSelf()) {
            fx->transform().SetPosition(location);
            fx->gameObject().SetActive(true);
        }
        return fx;
    }
    // One made with the manager, before a new one.
    ParticleSystem* fx = nullptr;
    // A spare destroyed in the meantime reads as null, so the loop drops it and tries the next.
    while (!fx && templateName == cashVFX && !spareCashVFXs_.empty()) {
        fx = spareCashVFXs_.back().Get();
        spareCashVFXs_.pop_back();
    }
    if (fx) {
        fx->transform().SetPosition(location);
        fx->gameObject().SetActive(true);
    } else {
        fx = MakeVFX(templateName, location);
        if (!fx) return nullptr;
    }
    cachedCashVFXs.emplace_back(fx);
    return fx;
}

ParticleSystem* VFXManager::MakeVFX(const std::string& templateName, const Vec3& location) {
    GameObject* go = Content::Instantiate(templateName, location, Quat(1.f, 0.f, 0.f, 0.f), &transform());
    if (!go) return nullptr;
    ParticleSystem* fx = go->GetComponent<ParticleSystem>();
    if (!fx) {
        platform::Log::Error("VFXManager: \"{}\" has no ParticleSystem at its root", templateName);
        // The instance is already in the scene under this manager, so it is destroyed here instead
        // of being left behind without an owner.
        GameObject::Destroy(go);
        return nullptr;
    }
    return fx;
}

void VFXManager::PlayWithChildren(ParticleSystem& root) {
    // The layers of one effect (fire, sparks, smoke) start together.
    layers_.clear();
    root.gameObject().GetComponentsInChildren(layers_);
    for (ParticleSystem* p : layers_) p->Play();
}

void VFXManager::PlayCashVFX(const Vec3& location) {
    if (ParticleSystem* fx = SpawnVFX(cashVFX, location)) PlayWithChildren(*fx);
}

// One explosion effect is kept and parented to the player's car, so it moves with the car. It is
// made on first use, and again whenever the kept reference is empty.
void VFXManager::PlayExplosionVfx() {
    platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    if (!car) return;
    platform::Transform& carTransform = car->transform();
    if (!cachedExplosionVFX) {
        GameObject* go =
            Content::Instantiate(explosionVFX, carTransform.position(), Quat(1.f, 0.f, 0.f, 0.f), &carTransform);
        if (!go) return;
        cachedExplosionVFX = go->GetComponent<ParticleSystem>();
        if (!cachedExplosionVFX) {
            platform::Log::Error("VFXManager: \"{}\" has no ParticleSystem at its root", explosionVFX);
            GameObject::Destroy(go);
            return;
        }
    } else if (cachedExplosionVFX->transform().parent() != &carTransform) {
        // Still on a car that is no longer the player's: bring it over.
        cachedExplosionVFX->transform().SetParent(&carTransform, false);
        cachedExplosionVFX->transform().SetPositionAndRotation(carTransform.position(), Quat(1.f, 0.f, 0.f, 0.f));
    }
    if (!cachedExplosionVFX->gameObject().activeSelf()) cachedExplosionVFX->gameObject().SetActive(true);
    PlayWithChildren(*cachedExplosionVFX);
}

}  // namespace game
