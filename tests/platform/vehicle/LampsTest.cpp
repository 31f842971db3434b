// The car's lamps: the lights key switches the player's car through off, low
// and high beam (with a log line each time), the headlamps and the pool on
// the road follow, and the tail lamps glow brightest while the brake is held.
#include <SDL2/SDL.h>

#include <vector>

#include "VehicleFixture.h"
#include "platform/core/Log.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleLamps.h"
#include "support/AllocationCounter.h"

namespace vehicle_test {
namespace {

// The renderers of a car whose first material has that name: what is drawn.
std::vector<const MeshRenderer*> Lamps(const VehicleController& car, const char* material) {
    std::vector<MeshRenderer*> all;
    car.gameObject().GetComponentsInChildren<MeshRenderer>(all, true);
    std::vector<const MeshRenderer*> out;
    // The count is checked first, so a renderer without materials is skipped before its slot 0 is
    // read. Matches keep the order in which the search returned them.
    for (const MeshRenderer* r : all)
        if (r->materialCount() > 0 && r->sharedMaterial(0).name == material) out.push_back(r);
    return out;
}
float Red(const MeshRenderer* r) { return r->sharedMaterial(0).color.x; }
// A plain sum of the three channels without alpha, enough to rank the shades of one lamp against
// each other.
float Brightness(const MeshRenderer* r) {
    const Color& c = r->sharedMaterial(0).color;
    return c.x + c.y + c.z;
}

class LampsTest : public VehicleTest {
protected:
    // Press and release are queued one frame apart, so a call takes two frames and leaves the key
    // up. The next call is then a fresh press.
    void PressLightsKey() {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_L;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            Input::Get().QueueEvent(e);
            Step();
        }
    }
};

TEST_F(LampsTest, TheLightsKeyCyclesThePlayersLampsAndLogsEverySwitch) {
    // Called for its effect alone, before the player's car exists; the returned object is not
    // used.
    DrivingControls::Get();
    VehicleController* player = VehicleManager::Get().Spawn(kCar, {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                                            VehicleManager::SpawnMode::Player);
    // Car() gives this one control and a running engine, so being drivable is not enough to make a
    // car answer the key.
    VehicleController* other = Car({8.f, 0.6f, 0.f});
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    const auto heads = Lamps(*player, "Headlight");
    ASSERT_EQ(heads.size(), 2u);
    const auto* lamps = player->gameObject().GetComponentInChildren<VehicleLamps>();
    ASSERT_NE(lamps, nullptr);
    ASSERT_NE(lamps->pool(), nullptr);
    // The baseline is read after a full frame, like the later readings.
    Step();
    const float off = Brightness(heads[0]);
    EXPECT_FALSE(lamps->pool()->gameObject().activeInHierarchy());

    LogCapture log;
    int switches = 0;
    // The hook ignores which car it is given, so a switch reported for the second car would also
    // push the count past 3.
    const Connection hook = VehicleManager::Get().lightsSwitched.Connect([&switches](VehicleController&) { ++switches; });
    // The expected states in key order, starting from off. High beam keeps the low beam flag set,
    // so the pool is expected whenever either flag is true.
    struct Case {
        bool low, high;
        const char* line;
    } cases[] = {{true, false, "Lights: low beam"}, {true, true, "Lights: high beam"}, {false, false, "Lights: off"}};
    float lastBrightness = off;
    for (const Case& c : cases) {
        PressLightsKey();
        EXPECT_EQ(player->lowBeam, c.low) << c.line;
        EXPECT_EQ(player->highBeam, c.high) << c.line;
        EXPECT_TRUE(log.Has(c.line));
        const bool on = c.low || c.high;
        EXPECT_EQ(lamps->pool()->gameObject().activeInHierarchy(), on) << c.line;
        for (const MeshRenderer* h : heads) EXPECT_EQ(Brightness(h), Brightness(heads[0])) << "both lamps alike";
        // Low is compared with off, then high with low. The last case goes dark again, so it is
        // left to the check after the loop.
        if (on) {
            EXPECT_GT(Brightness(heads[0]), lastBrightness) << c.line << ": brighter than the step before";
        }
        lastBrightness = Brightness(heads[0]);
    }
    EXPECT_FLOAT_EQ(Brightness(heads[0]), off) << "off is as dull as at the start";
    EXPECT_EQ(switches, 3);
    EXPECT_FALSE(other->lowBeam || other->highBeam) << "the key is the player's car's only";
}

TEST_F(LampsTest, TailLampsAreBrightestWhileBraking) {
    VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    const auto tails = Lamps(*car, "Taillight");
    ASSERT_EQ(tails.size(), 2u);
    // Sets the flag directly instead of going through the switch, holds the given brake for one
    // frame and reads one lamp. The shade must therefore settle within a single frame.
    auto redWith = [&](bool lights, float brake) {
        car->lowBeam = lights;
        car->SetInput(VehicleInput{0.f, brake, 0.f, false, false});
        Step();
        return Red(tails[1]);
    };
    const float dark = redWith(false, 0.f);
    const float lit = redWith(true, 0.f);
    const float braking = redWith(true, 1.f);
    // A brake of 0.8 without lights must give the same red as 1.0 with them, so neither the
    // pedal's depth here nor the beam may alter the brake shade.
    const float brakingUnlit = redWith(false, 0.8f);
    EXPECT_LT(dark, lit);
    EXPECT_LT(lit, braking);
    EXPECT_FLOAT_EQ(brakingUnlit, braking) << "brake lights work with the headlights off";
    EXPECT_FLOAT_EQ(redWith(true, 0.f), lit) << "and go back when the brake is let go";
    EXPECT_FLOAT_EQ(redWith(false, 0.f), dark);
}

TEST_F(LampsTest, SwitchingAndBrakingFramesAllocateNothing) {
    VehicleController* car = Car();
    ASSERT_NE(car, nullptr);
    auto frames = [&](int from, int to) {
        for (int f = from; f < to; ++f) {
            // The first run switches at frames 0, 40, 80 and 120, the counted run at 160, 200 and
            // 240, which is once round the three states.
            if (f % 40 == 0) car->SwitchLights();
            // Fifteen frames of throttle, then fifteen of braking. The counted run starts at 130 %
            // 30 = 10, so it brakes first at frame 135.
            car->SetInput(VehicleInput{f % 30 < 15 ? 1.f : 0.f, f % 30 < 15 ? 0.f : 1.f, 0.f, false, false});
            Step();
        }
    };
    // Anything allocated on first use has to happen here, outside the counted run.
    frames(0, 130);  // every beam and tail shade once
    alloccount::Start();
    frames(130, 250);
    // Stop() ends the counting before the comparison is made, so the test library's own
    // allocations stay out of it.
    EXPECT_EQ(alloccount::Stop(), 0);
}

}  // namespace
}  // namespace vehicle_test
