/*
 * Keeps notes and particle effects for re-use and moves the notes with tweens. A cash burst takes
 * its notes through two chained tweens, a spread to a random point and then Land, which flies them
 * to the target; the payment callback travels with the last note. Bursts share the notes, so a
 * burst stamps a new number into flights_ for each note it takes, and the move and scale steps
 * check Owns before they touch it. Particle effects are found or made first, then started with
 * their child layers by PlayWithChildren.
 */
#include "game/driving/VFXManager.h"

#include <memory>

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

// Returns the note in the given slot and makes one if the slot is empty or its object was
// destroyed. Slots must be filled in rising order from 0, because a new note is appended: index 3
// lands in slot 3 only if 0 to 2 exist.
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

void VFXManager::ShowBigCashFX(const Vec3& toPos, std::function<void()> callback) {
    // Shared by the steps of this burst; only the last note's landing uses it.
    auto done = std::make_shared<std::function<void()>>(std::move(callback));
    const Vec2 target(toPos.x, toPos.y);
    for (int j = 0; j < kNoteCount; ++j) {
        RectTransform* note = Note(j);
        if (!note) {
            // Without notes there is nothing to wait for: pay now.
            if (*done) (*done)();
            // Notes already sent off carry no callback, as only index 14 gets it, so paying here
            // cannot pay twice.
            return;
        }
        // From here on the move and scale steps of older bursts fail Owns for this note and leave
        // it alone.
        const uint32_t flight = ++flights_[static_cast<size_t>(j)];
        // A re-used note still has the position, size and angle of its last flight. At scale 0 it
        // stays unseen until its delay is over.
        note->SetAnchoredPosition(Vec2(0.f));
        note->transform().SetLocalScale(Vec3(0.f));
        note->transform().SetLocalRotation(Quat(1.f, 0.f, 0.f, 0.f));
        note->gameObject().SetActive(true);

        const float x = platform::Random::Range(-kSpread, kSpread);
        const float y = platform::Random::Range(-kSpread, kSpread);
        Ref<RectTransform> ref(note);
        // Note 3, for example, waits 0.15 s, reaches its random point at 1.15 s and the target at
        // 1.65 s.
        Tweens::To(Vec2(0.f), Vec2(x, y), kSpreadDuration,
                   [this, ref, j, flight](Vec2 p) {
                       if (ref && Owns(j, flight)) ref->SetAnchoredPosition(p);
                   })
            .SetDelay(static_cast<float>(j) * kNoteStagger)
            .SetTarget(this)
            .OnStart([this, ref, j, flight] {
                // A newer burst may have taken the note during the delay, which is up to 0.7 s.
                if (!ref || !Owns(j, flight)) return;
                Tweens::To(Vec3(0.f), Vec3(2.f, 2.f, 1.f), kSpreadDuration, [this, ref, j, flight](Vec3 s) {
                    if (ref && Owns(j, flight)) ref->transform().SetLocalScale(s);
                }).SetTarget(this);
                // The spin loops without end, so one left from an interrupted flight must go
                // before a new one writes the same angle.
                spins_[static_cast<size_t>(j)].Kill();
                spins_[static_cast<size_t>(j)] =
                    Tweens::To(0.f, 360.f, kSpinPeriod,
                               [ref](float deg) {
                                   if (ref) ref->transform().SetLocalEulerAngles(Vec3(0.f, 0.f, deg));
                               })
                        .SetLoops(-1)
                        .SetTarget(&ref->gameObject());
            })
            .OnComplete([this, j, flight, target, done] { Land(j, flight, target, j == kNoteCount - 1 ? done : nullptr); });
    }
}

// Flies the note from where it is now to toPos while its scale goes to 0.5. If the note is gone or
// a newer burst has it, the tween still runs its 0.5 s without moving anything, because its end
// triggers the payment.
void VFXManager::Land(int index, uint32_t flight, const Vec2& toPos, std::shared_ptr<std::function<void()>> pay) {
    const size_t i = static_cast<size_t>(index);
    Ref<RectTransform> ref = i < cachedFXs.size() ? cachedFXs[i] : Ref<RectTransform>();
    const bool mine = ref && Owns(index, flight);
    const Vec2 from = mine ? ref->screenPosition() : toPos;
    const Vec3 scaleFrom = mine ? ref->transform().localScale() : Vec3(0.5f, 0.5f, 1.f);
    Tweens::To(0.f, 1.f, kFlyDuration,
               [this, ref, index, flight, from, toPos, scaleFrom](float k) {
                   if (!ref || !Owns(index, flight)) return;
                   ref->SetScreenPosition(from + (toPos - from) * k);
                   // Starting from scale 2, the halfway point (k = 0.5) gives 1.25.
                   ref->transform().SetLocalScale(scaleFrom + (Vec3(0.5f, 0.5f, 1.f) - scaleFrom) * k);
               })
        .SetTarget(this)
        .OnComplete([this, ref, index, flight, pay = std::move(pay)] {
            // Only the owner hides the note and stops its spin; otherwise a newer burst would lose
            // its note in mid-air.
            if (ref && Owns(index, flight)) {
                ref->gameObject().SetActive(false);
                spins_[static_cast<size_t>(index)].Kill();
            }
            // Outside the ownership check, so a burst whose notes were taken over is still paid.
            if (pay && *pay) (*pay)();
        });
}

// Does not call Play itself: an effect that is not playing counts as idle, so the next call may
// return it again.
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
    GameObject* go = Content::Instantiate(templateName, location, Quat(1.f, 0.f, 0.f, 0.f), &transform());
    if (!go) return nullptr;
    ParticleSystem* fx = go->GetComponent<ParticleSystem>();
    if (!fx) {
        platform::Log::Error("VFXManager: \"{}\" has no ParticleSystem at its root", templateName);
        GameObject::Destroy(go);
        return nullptr;
    }
    cachedCashVFXs.emplace_back(fx);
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
        // Set in world space after the change of parent, so it matches the pose a newly made
        // effect gets.
        cachedExplosionVFX->transform().SetPositionAndRotation(carTransform.position(), Quat(1.f, 0.f, 0.f, 0.f));
    }
    if (!cachedExplosionVFX->gameObject().activeSelf()) cachedExplosionVFX->gameObject().SetActive(true);
    PlayWithChildren(*cachedExplosionVFX);
}

}  // namespace game
