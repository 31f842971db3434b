#pragma once
// What the driver bot knows of the city once it has loaded: the plazas,
// the ramps that throw a car into the air, the speed gates, the cash props
// and the places to keep out of (mission zones, planters, ramps when
// drifting). Everything is read from the scene's objects, so moving a gate
// or a prop in the scene moves the bot's plan with it.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace app {

struct PlazaPlace {
    int x = 0, z = 0;  // block coordinates
    platform::Vec3 centre{0.f};
    float half = 0.f;  // half the side of the open square
};

// A ramp with a lip to jump from: the car runs up it from `low` to `lip`.
struct RampPlace {
    std::string name;
    int plaza = -1;
    platform::Vec3 low{0.f}, lip{0.f};
    platform::Vec3 axis{0.f};  // horizontal, the way up
    float halfWidth = 0.f;
};

struct GatePlace {
    std::string name;
    platform::Vec3 centre{0.f};
    platform::Vec3 axis{0.f};  // horizontal, the way through
    float halfWidth = 0.f;     // across the street
    float height = 0.f;
};

struct CashPlace {
    std::string name;
    platform::Ref<platform::GameObject> object;
    platform::Vec3 position{0.f};
    float radius = 0.f;
    bool taken = false;  // the bot drove through it (or saw it go)
    // Still there to be picked up.
    bool available() const { return !taken && object && object->activeInHierarchy(); }
};

struct KeepOut {
    platform::Vec3 centre{0.f};
    float radius = 0.f;
    bool zone = false;  // a mission zone: never drive through
};

class CityPlaces {
public:
    // Reads the loaded scene; false when it holds no city.
    bool Survey();

    std::vector<PlazaPlace> plazas;
    std::vector<RampPlace> ramps;
    std::vector<GatePlace> gates;
    std::vector<CashPlace> cash;
    std::vector<KeepOut> keepOut;
    float streetWidth = 16.f;

    // The plaza whose square holds `p` (-1: none).
    int PlazaAt(const platform::Vec3& p) const;
    // No keep-out place within `radius` of `p` (zones only when `zonesOnly`).
    bool Clear(const platform::Vec3& p, float radius, bool zonesOnly = false) const;
    // The segment a-b passes no mission zone closer than `clearance`.
    bool ClearLine(const platform::Vec3& a, const platform::Vec3& b, float clearance) const;

    // The target speed of the speed gates for the stored speed level, km/h
    // (0 when the scene has no levels).
    static float SpeedTarget();
};

}  // namespace app
