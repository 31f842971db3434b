/*
 * Steps a car through a private World in fixed 0.02 s frames and reads its speed, position, slip
 * and heading after each one. MeasureCar feeds inputs straight to the controller through Bench,
 * while the keyboard measurements go through KeyDriver, which queues key events and lets the
 * driving controls turn them into input. Each measurement builds its own World and gives up if one
 * is already current, so they run strictly one after another. RunCarTest calls them in turn,
 * prints the figures and derives the exit code.
 */
#include "platform/vehicle/CarTest.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>

#include <SDL2/SDL.h>
#include <spdlog/fmt/fmt.h>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace platform {

namespace {

// Used both as the frame time and as the fixed physics step, with at most one fixed step per
// frame, so a count of frames times 0.02 is simulated time. Changing it shifts the resolution of
// each timed figure.
constexpr float kStep = 0.02f;
constexpr const char* kGround = "cars/TestGround";
// The car starts near one end of the ground, facing its long way (-Z).
const Vec3 kStart{0.f, 0.6f, 2900.f};

// The digit check comes first because from_chars would accept a leading number and ignore the
// rest, so "3x" would pass as 3. A run of digits too large for int makes from_chars report an
// error, and the callers then take the text as a template name.
bool IsId(std::string_view s, int& id) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::from_chars(s.data(), s.data() + s.size(), id).ec == std::errc{};
}

class Bench {
public:
    explicit Bench(VehicleController& car) : car_(car) {}

    // The input is set before the frame runs, so the state read after Step already reflects it.
    void Step(float throttle, float brake, float steer, bool handbrake) {
        car_.SetInput(VehicleInput{throttle, brake, steer, handbrake, false});
        World::Current().Frame(kStep);
        time_ += kStep;
    }
    float kmh() const { return car_.speed(); }
    Vec3 pos() const { return car_.transform().position(); }
    // Puts the car back at the start pose and runs 50 idle frames, one simulated second, so that
    // each measurement begins from the same settled state and not from the end of the last one.
    void Restart() {
        car_.Transport(kStart, Quat(1.f, 0.f, 0.f, 0.f));
        for (int i = 0; i < 50; ++i) Step(0.f, 0.f, 0.f, false);  // settle on the springs
    }
    // Throttle until `kmh`, at most `limit` seconds; false if never reached.
    bool AccelerateTo(float target, float limit) {
        for (float t = 0.f; t < limit; t += kStep) {
            if (kmh() >= target) return true;
            Step(1.f, 0.f, 0.f, false);
        }
        // Checked once more because the last Step of the loop may be the one that reached the
        // target.
        return kmh() >= target;
    }

private:
    VehicleController& car_;
    float time_ = 0.f;
};

// The car as the player's, on the real keyboard controls.
class KeyDriver {
public:
    // Every failure here leaves car_ null, so callers must test ok() before using any other
    // method. The World is a member and therefore exists before this body asks for the physics,
    // the controls and the manager.
    explicit KeyDriver(std::string_view car) {
        Time::SetFixedDeltaTime(kStep);
        world_.maxFixedStepsPerFrame = 1;
        PhysicsWorld::Get();
        DrivingControls::Get();
        VehicleManager& m = VehicleManager::Get();
        // The manager gets the player's input from the driving controls, so the queued key events
        // steer the car the way a player's keys would.
        m.SetPlayerInput([] { return VehicleInput::From(DrivingControls::Get().Current()); });
        int id = 0;
        const std::string name = IsId(car, id) ? m.TemplateFor(id) : std::string(car);
        if (name.empty() || !Content::Instantiate(kGround)) return;
        car_ = m.Spawn(name, kStart, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
        if (car_ && !car_->rigidbody()) car_ = nullptr;
    }
    bool ok() const { return car_ != nullptr; }

    // Only queues the event; frames must be run afterwards for the car to respond, which is why
    // callers follow it with Cruise.
    void Key(SDL_Scancode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Input::Get().QueueEvent(e);
    }
    // One frame, the gas key holding `kmh`; heading() follows the car.
    void Cruise(float kmh) {
        // The gas key is simply on below the wanted speed and off above it, and an event goes out
        // only when that changes, so the key stays held between changes.
        const bool gas = car_->speed() < kmh;
        if (gas != gas_) Key(SDL_SCANCODE_W, gas);
        gas_ = gas;
        World::Current().Frame(kStep);
        const Vec3 f = car_->transform().rotation() * kForward;
        const float h = std::atan2(f.x, -f.z);  // + turning right
        // atan2 jumps at half a turn, so the change per frame is wrapped before it is summed: from
        // 179 to -179 degrees the raw difference is -358, which becomes +2. heading_ can thus grow
        // past 180 degrees. The car spawns facing -Z, where h is 0, matching the initial
        // lastHeading_.
        float d = h - lastHeading_;
        if (d > glm::pi<float>()) d -= glm::two_pi<float>();
        if (d < -glm::pi<float>()) d += glm::two_pi<float>();
        heading_ += d;
        lastHeading_ = h;
    }
    // Up to `kmh` and a second of straight running there.
    bool ReachCruise(float kmh) {
        // Gives up accelerating after 40 s. The final test allows 10% below the target, since the
        // gas key lets the speed swing around it: a cruise at 50 km/h needs more than 45.
        for (float t = 0.f; t < 40.f && car_->speed() < kmh; t += kStep) Cruise(kmh);
        for (float t = 0.f; t < 1.f; t += kStep) Cruise(kmh);
        return car_->speed() > kmh * 0.9f;
    }
    float headingDegrees() const { return glm::degrees(heading_); }
    Vec3 position() const { return car_->transform().position(); }
    float yawRate() const { return car_->rigidbody()->angularVelocity().y; }

private:
    // Lives and dies with the driver, so a measurement must let its KeyDriver go out of scope
    // before the next one starts.
    World world_;
    VehicleController* car_ = nullptr;
    bool gas_ = false;
    float heading_ = 0.f;
    float lastHeading_ = 0.f;
};

}  // namespace

float MeasureSteerTap(std::string_view car, float kmh, float tapSeconds) {
    if (World::TryCurrent()) return NAN;
    KeyDriver d(car);
    if (!d.ok() || !d.ReachCruise(kmh)) return NAN;
    const float before = d.headingDegrees();
    d.Key(SDL_SCANCODE_D, true);
    // Half a step is taken off the limit so that rounding in the summed t cannot add a frame: 0.3
    // s gives 15 frames, the last at about t = 0.28.
    for (float t = 0.f; t < tapSeconds - 0.5f * kStep; t += kStep) d.Cruise(kmh);
    d.Key(SDL_SCANCODE_D, false);
    // Until the wheels are straight and the yaw has died away.
    for (float t = 0.f; t < 3.f; t += kStep) {
        d.Cruise(kmh);
        // The yaw rate is trusted only after half a second, so a momentary low reading just after
        // the key is released does not end the wait. Three seconds is the cap.
        if (t > 0.5f && std::abs(d.yawRate()) < 0.005f) break;
    }
    return d.headingDegrees() - before;
}

float MeasureCornerHold(std::string_view car, float kmh) {
    if (World::TryCurrent()) return NAN;
    KeyDriver d(car);
    if (!d.ok() || !d.ReachCruise(kmh)) return NAN;
    const float before = d.headingDegrees();
    d.Key(SDL_SCANCODE_D, true);
    for (float t = 0.f; t < 6.f; t += kStep) {
        d.Cruise(kmh);
        // The heading is read after the frame, so the frame just run counts towards the time.
        if (d.headingDegrees() - before >= 90.f) return t + kStep;
    }
    return -1.f;
}

void MeasureLaneChange(std::string_view car, float kmh, float& shift, float& heading) {
    // Set first, so that each early return below reports NaN for both figures.
    shift = heading = NAN;
    if (World::TryCurrent()) return;
    KeyDriver d(car);
    if (!d.ok() || !d.ReachCruise(kmh)) return;
    const Vec3 from = d.position();
    const float before = d.headingDegrees();
    auto tap = [&](SDL_Scancode key) {
        d.Key(key, true);
        for (float t = 0.f; t < 0.3f - 0.5f * kStep; t += kStep) d.Cruise(kmh);
        d.Key(key, false);
    };
    tap(SDL_SCANCODE_D);
    // With the 0.3 s of the first tap, this wait puts the start of the second tap 1.5 s after the
    // start of the first.
    for (float t = 0.f; t < 1.2f; t += kStep) d.Cruise(kmh);
    tap(SDL_SCANCODE_A);
    for (float t = 0.f; t < 2.f; t += kStep) d.Cruise(kmh);
    shift = d.position().x - from.x;  // the ground's long way is -Z: right is +X
    heading = d.headingDegrees() - before;
}

CarTestResult MeasureCar(std::string_view car) {
    CarTestResult r;
    if (World::TryCurrent()) return r;
    World world;
    Time::SetFixedDeltaTime(kStep);
    world.maxFixedStepsPerFrame = 1;
    PhysicsWorld::Get();

    int id = 0;
    r.templateName = IsId(car, id) ? VehicleManager::Get().TemplateFor(id) : std::string(car);
    if (r.templateName.empty()) return r;
    if (!Content::Instantiate(kGround)) return r;
    VehicleController* c =
        VehicleManager::Get().Spawn(r.templateName, kStart, Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Shown);
    // Each early return up to here leaves r.ok false, which is how the caller learns that the car
    // could not be measured.
    if (!c || !c->rigidbody()) return r;
    // Spawned as Shown and not as Player, the car is given control and a running engine by hand
    // here; Bench then supplies its input.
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
        // zeroTo100 starts at -1, so only the first crossing is recorded.
        if (r.zeroTo100 < 0.f && b.kmh() >= 100.f) r.zeroTo100 = t + kStep;
        // A gain counts only when it beats the best by more than 0.05 km/h, so tiny ripples do not
        // keep the run alive. After more than 4 s without such a gain the speed is taken as
        // settled.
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
    // If 100 km/h is not reached within 40 s, brakeDistance keeps its -1 and the report says so.
    if (b.AccelerateTo(100.f, 40.f)) {
        const Vec3 from = b.pos();
        for (float t = 0.f; t < 30.f && c->forwardSpeed() > 0.05f; t += kStep) b.Step(0.f, 1.f, 0.f, false);
        r.brakeDistance = glm::length(b.pos() - from);
    }

    // Handbrake turn: at 80 km/h, full lock and the handbrake for a second,
    // then hold the lock on a little throttle.
    b.Restart();
    if (b.AccelerateTo(80.f, 40.f)) {
        float above = 0.f;
        for (float t = 0.f; t < 3.f; t += kStep) {
            const bool hand = t < 1.f;
            // For the first second the throttle is off and the handbrake on; after that the
            // handbrake is released and the throttle is 0.4. Steering stays at full lock
            // throughout.
            b.Step(hand ? 0.f : 0.4f, 0.f, 1.f, hand);
            const float slip = std::abs(c->rearSlip());
            r.turnPeakSlip = std::max(r.turnPeakSlip, slip);
            // Adds up all frames over the threshold, consecutive or not: 25 of them make about
            // half a second.
            if (slip > 0.25f) above += kStep;
        }
        r.turnSlipTime = above;
    }
    r.ok = true;
    return r;
}

namespace {
void MeasureKeyboard(std::string_view car, CarTestResult& r) {
    r.tap50 = MeasureSteerTap(car, 50.f, 0.3f);
    r.tap100 = MeasureSteerTap(car, 100.f, 0.3f);
    r.cornerHold40 = MeasureCornerHold(car, 40.f);
    MeasureLaneChange(car, 80.f, r.laneShift80, r.laneHeading80);
}
}  // namespace

int RunCarTest(std::string_view car, std::ostream& out) {
    // Checked here as well as in MeasureCar so that a running game gets its own message and not
    // the one about a car that could not be built.
    if (World::TryCurrent()) {
        out << "cartest: needs to run on its own, outside a running game\n";
        return 2;
    }
    CarTestResult r = MeasureCar(car);
    if (r.ok) MeasureKeyboard(car, r);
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
    out << fmt::format("Keyboard: 0.3 s steering tap turns {:.1f} deg at 50 km/h, {:.1f} deg at 100 km/h\n", r.tap50,
                       r.tap100);
    if (r.cornerHold40 >= 0.f)
        out << fmt::format("Keyboard: a 90 deg corner at 40 km/h takes {:.2f} s of holding the key\n", r.cornerHold40);
    else
        out << "Keyboard: a 90 deg corner at 40 km/h: not made in 6 s\n";
    out << fmt::format("Keyboard: lane change at 80 km/h (0.3 s tap right, 0.3 s tap left 1.5 s after it): {:.1f} m over, "
                       "{:.1f} deg heading left\n",
                       r.laneShift80, r.laneHeading80);
    // Only top speed and the handbrake slide decide between 0 and 1; the other figures are printed
    // for information.
    return r.topSpeedOnTarget() && r.driftOnTarget() ? 0 : 1;
}

}  // namespace platform
