#pragma once
// The money and wreck effects: a burst of dollar notes that fly to a point
// on the screen (the payment waits for the last one), a small cash burst
// where a cash prop is picked up, and the explosion of the wrecked player
// car. Every effect object it makes is kept and re-used; the notes and a few
// pickup bursts are made with it, and the burst's tweens carry no more than
// fits in a std::function, so paying and picking up allocate nothing.
//
// It sits on a screen canvas; the notes are its children, placed by anchored
// position from the middle of its rect.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace platform {
class ParticleSystem;
class RectTransform;
}  // namespace platform

namespace game {

class VFXManager : public PersistentSingleton<VFXManager> {
    TARMAQ_COMPONENT(VFXManager)
public:
    static constexpr int kNoteCount = 15;
    static constexpr float kNoteStagger = 0.05f;    // s between two notes leaving
    static constexpr float kSpreadDuration = 1.f;   // out to a random point
    static constexpr float kSpread = 350.f;         // canvas units either way
    static constexpr float kFlyDuration = 0.5f;     // on to the target
    static constexpr float kSpinPeriod = 1.5f;      // s per full turn
    static constexpr int kSpareCashVFX = 4;         // pickup bursts made up front

    // Templates: one note (a UI rect), the pickup burst, the explosion.
    std::string dollarIcon = "ui/DollarNote";
    std::string explosionVFX = "ui/ExplosionFX";
    std::string cashVFX = "ui/CashFX";

    // Everything made so far, in creation order.
    std::vector<platform::Ref<platform::ParticleSystem>> cachedCashVFXs;
    std::vector<platform::Ref<platform::RectTransform>> cachedFXs;
    platform::Ref<platform::ParticleSystem> cachedExplosionVFX;

    // 15 notes burst out and fly to `toPos` (screen pixels, the world space
    // of an overlay canvas); `callback` runs once when the last one lands,
    // 2.2 s later. A second burst while notes fly takes them over; each
    // burst's callback still runs at its own time.
    void ShowBigCashFX(const platform::Vec3& toPos, std::function<void()> callback);
    // The first effect that is not playing (moved to `location` if it was
    // inactive), else a new one from `templateName` at `location`.
    platform::ParticleSystem* SpawnVFX(const std::string& templateName, const platform::Vec3& location);
    void PlayCashVFX(const platform::Vec3& location);
    // On the player's car, made once and re-used until it goes with its car.
    void PlayExplosionVfx();
    // Forgets the cash effects without destroying them.
    void ClearnUp() { cachedCashVFXs.clear(); }

    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnSingletonCreate() override;

private:
    // Where a note flies in the newest burst that took it.
    struct Leg {
        platform::Vec2 target{0.f};
        platform::Vec2 from{0.f};
        platform::Vec3 scaleFrom{0.f};
    };
    // A burst's callback, run when its last note's flight (by number) lands.
    struct Payment {
        uint32_t lastFlight = 0;
        std::function<void()> pay;
    };

    platform::RectTransform* Note(int index);
    platform::RectTransform* Flying(int index, uint32_t flight) const;
    platform::ParticleSystem* MakeVFX(const std::string& templateName, const platform::Vec3& location);
    // The second leg, to the target.
    void Land(int index, uint32_t flight);
    void Landed(int index, uint32_t flight);
    void PlayWithChildren(platform::ParticleSystem& root);
    bool Owns(int index, uint32_t flight) const { return flights_[static_cast<size_t>(index)] == flight; }

    // A note follows the newest burst that took it; older bursts keep their
    // timing (and their callback) but no longer move it.
    std::array<uint32_t, kNoteCount> flights_{};
    std::array<Leg, kNoteCount> legs_{};
    std::array<platform::TweenHandle, kNoteCount> spins_{};
    std::vector<Payment> payments_;
    // Pickup bursts made but not handed out yet.
    std::vector<platform::Ref<platform::ParticleSystem>> spareCashVFXs_;
    std::vector<platform::ParticleSystem*> layers_;
};

}  // namespace game
