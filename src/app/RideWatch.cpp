/*
 * Compares the car's position with the previous frame's and turns the changes into counts and log
 * lines. Update settles drift and air time first, then hands over to the gate and cash checks, and
 * stores the position last. The first frame after a reset has no earlier position, so it adds no
 * drift distance and tests no gate. Cash is the one part that writes outside the class: it sets
 * the taken flag in the caller's places.
 */
#include "RideWatch.h"

#include <algorithm>
#include <cmath>

#include "CityPlaces.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace app {
namespace {

// The car's body as a box in its own space (a little generous on height:
// the props float a metre up).
constexpr Vec3 kBodyMin{-0.9f, -0.3f, -2.1f};
constexpr Vec3 kBodyMax{0.9f, 1.0f, 2.1f};

}  // namespace

void RideWatch::Reset() { *this = RideWatch(); }

void RideWatch::Update(const VehicleController& car, CityPlaces& places, float dt, double now) {
    const Vec3 pos = car.transform().position();

    // Drift: distance driven while the rear slides.
    const bool drifting = std::abs(car.rearSlip()) > kDriftSlip;
    // The plaza is noted where the slide begins, so a drift that leaves the plaza still counts for
    // it.
    if (drifting && !drifting_) {
        drift_ = 0.f;
        driftPlaza_ = places.PlazaAt(pos);
    } else if (drifting && hasLast_) {
        drift_ += glm::distance(pos, last_);
    } else if (!drifting && drifting_ && drift_ >= kLoggedDrift) {
        lastDrift_ = drift_;
        ++drifts_;
        if (driftPlaza_ >= 0) {
            const PlazaPlace& p = places.plazas[static_cast<size_t>(driftPlaza_)];
            Log::Info("Autopilot: drift at plaza {},{}: {:.1f} m", p.x, p.z, drift_);
        } else {
            Log::Info("Autopilot: drift: {:.1f} m", drift_);
        }
    }
    drifting_ = drifting;

    // Air: no wheel down, touching nothing and not being put back on its wheels.
    if (!car.grounded() && !car.inContact() && !car.resetting()) {
        airTime_ += dt;
    } else if (airTime_ > 0.f) {
        // A hop that ends in a reset is dropped without being counted.
        if (airTime_ >= kLoggedAir && !car.resetting()) {
            lastAir_ = airTime_;
            ++jumps_;
            Log::Info("Autopilot: jump: {:.2f} s in the air", airTime_);
        }
        airTime_ = 0.f;
    }

    // Must run before last_ is overwritten, or both distances in the gate test would be equal and
    // no crossing would show.
    if (hasLast_) WatchGates(car, places, pos);
    WatchCash(car, places, now);
    last_ = pos;
    hasLast_ = true;
}

void RideWatch::WatchGates(const VehicleController& car, CityPlaces& places, const Vec3& pos) {
    if (gateTarget_ < 0.f) gateTarget_ = CityPlaces::SpeedTarget();
    for (const GatePlace& g : places.gates) {
        const Vec3 across(-g.axis.z, 0.f, g.axis.x);
        const float before = glm::dot(last_ - g.centre, g.axis), now = glm::dot(pos - g.centre, g.axis);
        // A change of sign means the car crossed the gate's plane, in either direction: -0.4 m
        // before and 0.3 m now is a pass.
        if ((before < 0.f) == (now < 0.f)) continue;
        if (std::abs(glm::dot(pos - g.centre, across)) > g.halfWidth || pos.y - g.centre.y > g.height) continue;
        ++gates_;
        Log::Info("Autopilot: speed gate {} at {:.1f} km/h (target {:.0f} km/h)", g.name, car.speed(), gateTarget_);
        gateTarget_ = CityPlaces::SpeedTarget();
    }
}

void RideWatch::WatchCash(const VehicleController& car, CityPlaces& places, double now) {
    const Transform& t = car.transform();
    const Vec3 pos = t.position();
    for (CashPlace& c : places.cash) {
        if (c.taken) continue;
        const Vec3 d = c.position - pos;
        if (d.x * d.x + d.z * d.z > 36.f) {
            // Gone while the car was elsewhere: nothing left to pick up there.
            if (!c.object || !c.object->activeInHierarchy()) c.taken = true;
            continue;
        }
        const Vec3 local = t.InverseTransformPoint(c.position);
        // Clamping gives the body's nearest point: a prop at (1.5, 0.5, 0) clamps to (0.9, 0.5,
        // 0), 0.6 m away.
        const bool touching = glm::distance(local, glm::clamp(local, kBodyMin, kBodyMax)) <= c.radius;
        // A prop that disappears within 6 m of the car counts as picked up, even if the box test
        // missed the contact.
        const bool vanished = !c.object || !c.object->activeInHierarchy();
        if (!touching && !vanished) continue;
        c.taken = true;
        ++cash_;
        // Pickups at 10, 11.5 and 14 s give chains of 1, 2 and 1.
        chain_ = now - lastCash_ <= kCashChain ? chain_ + 1 : 1;
        if (chain_ > 1)
            Log::Info("Autopilot: cash {} ({} within {:.0f} s of each other)", c.name, chain_, kCashChain);
        else
            Log::Info("Autopilot: cash {}", c.name);
        lastCash_ = now;
    }
}

}  // namespace app
