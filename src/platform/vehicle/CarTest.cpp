/*
 * Measures a car by driving it through three manoeuvres in a World of its own. MeasureCar sets up
 * the ground and the car, then works through Bench, which hands over one input and advances the
 * world by one kStep at a time. Times are therefore sums of simulated steps, not clock time. Each
 * manoeuvre begins with Restart, so none inherits speed or place from the one before. RunCarTest
 * prints the result and turns it into an exit code.
 */
#include "platform/vehicle/CarTest.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>

#include <spdlog/fmt/fmt.h>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

namespace {

constexpr float kStep = 0.02f;
constexpr const char* kGround = "cars/TestGround";
// The car starts near one end of the ground, facing its long way (-Z).
const Vec3 kStart{0.f, 0.6f, 2900.f};

// The digit check comes first because from_chars alone would take "-3", and would read "3a" as 3.
// A number too big for an int fails too and is then treated as a template name.
bool IsId(std::string_view s, int& id) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::from_chars(s.data(), s.data() + s.size(), id).ec == std::errc{};
}

class Bench {
public:
    explicit Bench(VehicleController& car) : car_(car) {}

    void Step(float throttle, float brake, float steer, bool handbrake) {
        car_.SetInput(VehicleInput{throttle, brake, steer, handbrake, false});
        World::Current().Frame(kStep);
        time_ += kStep;
    }
    float kmh() const { return car_.speed(); }
    Vec3 pos() const { return car_.transform().position(); }
    // Fifty idle steps make one second for the car to come to rest after the move.
    void Restart() {
        car_.Transport(kStart, Quat(1.f, 0.f, 0.f, 0.f));
        for (int i = 0; i < 50; ++i) Step(0.f, 0.f, 0.f, false);  // settle on the springs
    }
    // Throttle until `kmh`, at most `limit` seconds; false if never reached.
    bool AccelerateTo(float target, float limit) {
        // Speed is checked before each step, and once more after the loop so that reaching the
        // target on the last step counts.
        for (float t = 0.f; t < limit; t += kStep) {
            if (kmh() >= target) return true;
            Step(1.f, 0.f, 0.f, false);
        }
        return kmh() >= target;
    }

private:
    VehicleController& car_;
    float time_ = 0.f;
};

}  // namespace

CarTestResult MeasureCar(std::string_view car) {
    CarTestResult r;
    // This and the other early returns leave ok false, which is how the caller learns that nothing
    // was measured.
    if (World::TryCurrent()) return r;
    World world;
    Time::SetFixedDeltaTime(kStep);
    // The frame and the fixed step are both kStep long; the limit of one keeps a frame from
    // running a second physics step, which would upset the timing.
    world.maxFixedStepsPerFrame = 1;
    PhysicsWorld::Get();

    int id = 0;
    r.templateName = IsId(car, id) ? VehicleManager::Get().TemplateFor(id) : std::string(car);
    if (r.templateName.empty()) return r;
    if (!Content::Instantiate(kGround)) return r;
    VehicleController* c =
        VehicleManager::Get().Spawn(r.templateName, kStart, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Shown);
    if (!c || !c->rigidbody()) return r;
    c->SetCanControl(true);
    c->StartEngine();
    c->SetAutoBalance(true);
    r.maxSpeedSetting = c->maxSpeed();
    Bench b(*c);

    // Top speed and 0-100: full throttle until the speed stops rising.
    b.Restart();
    float best = 0.f, bestAt = 0.f;
    for (float t = 0.f; t < 120.f; t += kStep) {
        b.Step(1.f, 0.f, 0.f, false);
        // t is the time at the start of the step, so kStep is added. The negative start value lets
        // only the first crossing be recorded.
        if (r.zeroTo100 < 0.f && b.kmh() >= 100.f) r.zeroTo100 = t + kStep;
        // Gains of 0.05 km/h or less do not count as rising; otherwise a slow creep towards the
        // limit would keep putting off the 4 second cutoff.
        if (b.kmh() > best + 0.05f) {
            best = b.kmh();
            bestAt = t;
        }
        if (t - bestAt > 4.f) break;
        if (b.pos().z < -2900.f) break;  // out of ground
    }
    r.topSpeed = best;

    // 100-0: from the moment the car passes 100 km/h, full brakes.
    b.Restart();
    if (b.AccelerateTo(100.f, 40.f)) {
        const Vec3 from = b.pos();
        // Forward speed is signed, so the loop also ends if the held brake starts to move the car
        // backwards.
        for (float t = 0.f; t < 30.f && c->forwardSpeed() > 0.05f; t += kStep) b.Step(0.f, 1.f, 0.f, false);
        // Straight line from start to stop, not the length of the path.
        r.brakeDistance = glm::length(b.pos() - from);
    }

    // Handbrake turn: at 80 km/h, full lock and the handbrake for a second,
    // then hold the lock on a little throttle.
    b.Restart();
    // A car that cannot reach 80 km/h keeps zero slip figures and so misses the drift target.
    if (b.AccelerateTo(80.f, 40.f)) {
        float above = 0.f;
        for (float t = 0.f; t < 3.f; t += kStep) {
            const bool hand = t < 1.f;
            b.Step(hand ? 0.f : 0.4f, 0.f, 1.f, hand);
            const float slip = std::abs(c->rearSlip());
            r.turnPeakSlip = std::max(r.turnPeakSlip, slip);
            // Adds up all steps above the threshold, in one slide or several; about 25 steps make
            // the half second asked for.
            if (slip > 0.25f) above += kStep;
        }
        r.turnSlipTime = above;
    }
    r.ok = true;
    return r;
}

int RunCarTest(std::string_view car, std::ostream& out) {
    // MeasureCar makes the same check, but its result could not tell this case from a car that
    // failed to build.
    if (World::TryCurrent()) {
        out << "cartest: needs to run on its own, outside a running game\n";
        return 2;
    }
    const CarTestResult r = MeasureCar(car);
    if (!r.ok) {
        out << "cartest: car \"" << car << "\" could not be built (see the log)\n";
        return 2;
    }
    out << fmt::format("Car: {}\n", r.templateName);
    out << fmt::format("Top speed: {:.1f} km/h (max speed setting {:.1f} km/h, {:.1f}%){}\n", r.topSpeed,
                       r.maxSpeedSetting, r.maxSpeedSetting > 0.f ? 100.f * r.topSpeed / r.maxSpeedSetting : 0.f,
                       r.topSpeedOnTarget() ? "" : "  OFF TARGET (within 5%)");
    if (r.zeroTo100 >= 0.f)
        out << fmt::format("0-100 km/h: {:.2f} s\n", r.zeroTo100);
    else
        out << "0-100 km/h: not reached\n";
    if (r.brakeDistance >= 0.f)
        out << fmt::format("100-0 km/h: {:.1f} m\n", r.brakeDistance);
    else
        out << "100-0 km/h: not measured (100 km/h not reached)\n";
    out << fmt::format("Handbrake turn at 80 km/h: peak rear slip {:.2f}, |slip| > 0.25 for {:.2f} s{}\n",
                       r.turnPeakSlip, r.turnSlipTime, r.driftOnTarget() ? "" : "  OFF TARGET (0.5 s)");
    // Only top speed and drift decide the exit code; the 0-100 and braking figures are just
    // printed.
    return r.topSpeedOnTarget() && r.driftOnTarget() ? 0 : 1;
}

}  // namespace platform
