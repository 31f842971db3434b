#pragma once
// The car's lamps as its lights stand: the headlamps (renderers whose first
// material is "Headlight") dull while the lights are off, lit on low beam and
// white on high beam, with a pool of light on the road ahead; the tail lamps
// ("Taillight") dark, lit with the lights, and brightest while the brake is
// pressed (lights on or off). The player's lights key switches the player's
// car (VehicleController::SwitchLights). Every car gets one: the controller
// adds it beside its effects when the template has none.
//
// Each lamp's authored colour is its lit colour; the other shades are made
// from it. A lamp is only written when what it shows changes, and only its
// colour (per instance, so no draw batch is split or rebuilt).
#include <array>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class MeshRenderer;
class VehicleController;

class VehicleLamps : public Behaviour {
    TARMAQ_COMPONENT(VehicleLamps)
public:
    static constexpr int kMaxLamps = 8;  // of each kind

    // ---- authored -------------------------------------------------------------
    float offShare = 0.45f;     // an unlit lamp: its lit colour times this
    float tailShare = 1.f;      // tail lamps with the lights on and no brake
    float brakeBoost = 1.6f;    // braking: the lit colour times this (clipped at white)
    float brakeThreshold = 0.05f;
    Color highBeam{1.f, 1.f, 1.f, 1.f};
    // The pool on the road: its length and width in metres, and how strong
    // it is on low and on high beam (the alpha of an added soft spot).
    float poolLength = 16.f;
    float poolWidth = 4.5f;
    float poolLow = 0.22f;
    float poolHigh = 0.34f;
    Color poolColor{1.f, 0.94f, 0.78f, 1.f};

    // ---- state ----------------------------------------------------------------
    enum class Tail { Off, Lit, Brake };
    // 0 off, 1 low beam, 2 high beam: what the headlamps show now.
    int beam() const { return beam_; }
    Tail tail() const { return tail_; }
    int headlampCount() const { return headCount_; }
    int taillampCount() const { return tailCount_; }
    // The colour lamp i of a kind shows now.
    Color headlampColor(int i) const;
    Color taillampColor(int i) const;
    // The pool on the road ahead (shown while the lights are on); null on a
    // car without headlamps.
    const MeshRenderer* pool() const { return pool_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Show(int beam, Tail tail);
    void PlacePool();

    VehicleController* car_ = nullptr;
    std::array<Ref<MeshRenderer>, kMaxLamps> heads_{}, tails_{};
    std::array<Color, kMaxLamps> headLit_{}, tailLit_{};
    int headCount_ = 0, tailCount_ = 0;
    MeshRenderer* pool_ = nullptr;  // a child of this object: lives as long as it
    float lampsAhead_ = 0.f;        // metres from the front wheels to the lamps' front
    int beam_ = -1;
    Tail tail_ = Tail::Off;
    bool shown_ = false;
};

}  // namespace platform
