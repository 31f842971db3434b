/*
 * Plays one mission from the street to its result screen, as a chain of phases: find the zone,
 * drive to it, sit out the offer, drive the course, answer the screen. Update first lets the
 * dialogs have the frame, then a police chase, and only then runs Step, which fills one
 * DrivingInput that overrides the controls. PlanZone and PlanCourse both write the same track and
 * stop point, and the driver follows whichever was laid last. So a new plan has to be made
 * whenever the car is moved or the phase needs another road.
 */
#include "MissionBot.h"

#include <algorithm>
#include <cmath>

#include "PoliceBot.h"
#include "game/driving/hud/TarmaqUI.h"
#include "game/driving/police/AIAdapter.h"
#include "game/driving/police/PoliceCommander.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionPlatform.h"
#include "game/missions/MissionCollision.h"
#include "game/missions/MissionTimer.h"
#include "game/missions/courses/CourseRoute.h"
#include "game/missions/screens/MissionInvitationUI.h"
#include "game/missions/screens/FailMissionUI.h"
#include "game/missions/screens/WinMissionUI.h"
#include "game/missions/zones/CourseMissionActivator.h"
#include "game/progress/UserProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/input/DrivingControls.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {

constexpr float kCornering = 5.5f;  // m/s^2 sideways on a course
constexpr float kBraking = 3.5f;    // m/s^2 on a course, gentle so it stops where it means to
constexpr float kStopSlack = 0.2f;  // m short of the stop point counts as there
constexpr float kNoWayOn = 7.f;     // s without progress on the way to the zone before backing off

// Null until the mission controller is there, and when the controller has no zone for the mission;
// Boot keeps asking.
game::MissionActivator* ZoneOf(int missionId) {
    game::MissionController* c = game::MissionController::staticScript.Get();
    return c ? c->GetActivator(missionId) : nullptr;
}

bool ScreenUp(const game::MissionResultUI* screen) { return screen && screen->gameObject().activeInHierarchy(); }

}  // namespace

void MissionBot::OnStart() {
    Log::Info("MissionBot: mission {} then {}", mode_.missionId, mode_.choice);
}

void MissionBot::OnDisable() { DrivingControls::Get().ClearOverride(); }

// The stuck and reverse timers are shared by the drive to the zone and the course, so they are
// cleared here, or a reverse begun in one phase would go on in the next.
void MissionBot::SetPhase(Phase p) {
    phase_ = p;
    phaseTime_ = 0.f;
    stuckFor_ = 0.f;
    reverseFor_ = 0.f;
}

void MissionBot::Update() {
    DrivingInput in;
    DrivingControls& controls = DrivingControls::Get();
    // Runs on real time, before anything else. While a question is up, or without a car, a fresh
    // input replaces last frame's pedals, and the phase timers stand still because Step is not
    // called.
    const bool held = dialogs_.Update(Time::unscaledDeltaTime());
    VehicleController* car = VehicleManager::Get().playerVehicle();
    if (held || !car) {
        controls.Override(in);
        return;
    }
    // A police car touched on the way closes every zone until the chase is
    // lost: the police bot loses it, then the drive to the zone goes on.
    const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
    // Only the way to the zone gives in to a chase; in the other phases an alert changes nothing
    // here.
    const bool chase = police && police->IsAlert() && phase_ == Phase::ToZone;
    if (chase && !fleeing_) {
        Log::Info("MissionBot: a police chase on the way; losing it first");
        AutopilotMode flee;
        flee.kind = AutopilotMode::Kind::Police;
        flee.choice = "flee";
        fleeing_ = Ref<PoliceBot>(gameObject().AddComponent<PoliceBot>(flee));
    }
    if (fleeing_) {
        // Returns without overriding the controls, so that this bot's input does not overwrite the
        // police bot's. It takes both the end of the alert and the police bot's own word that it
        // is done.
        if ((police && police->IsAlert()) || !fleeing_->done()) return;  // the police bot drives
        GameObject::Destroy(fleeing_.Get());
        fleeing_ = {};
        Log::Info("MissionBot: the chase is over; on to the zone");
        // The flight has left the old track somewhere behind, so the way is planned again from
        // here. If that fails, Boot tries again on later frames.
        if (!PlanZone(*car)) SetPhase(Phase::Boot);
    }
    Step(*car, in, Time::deltaTime());
    controls.Override(in);
}

// `side` is 1 for ahead and -1 for behind: it flips the forward direction, so one test covers half
// a circle of radius kPoliceRoom on that side of the car. Heights are ignored.
bool MissionBot::PoliceNear(const VehicleController& car, float side) const {
    const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
    if (!police) return false;
    const Vec3 p = car.transform().position();
    const Vec3 f = car.transform().forward() * side;
    for (const auto& cop : police->policeCars) {
        const game::AIAdapter* a = cop.Get();
        if (!a) continue;
        const Vec3 d = a->transform().position() - p;
        const float along = d.x * f.x + d.z * f.z;
        if (along > 0.f && along < kPoliceRoom && glm::length(Vec2(d.x, d.z)) < kPoliceRoom) return true;
    }
    return false;
}

// Looks from the police car's side: whether it points at this car to within about 60 degrees,
// wherever around the car it is. PoliceNear asks only where it is, not where it is heading.
bool MissionBot::PoliceComing(const VehicleController& car) const {
    const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
    if (!police) return false;
    const Vec3 p = car.transform().position();
    for (const auto& cop : police->policeCars) {
        const game::AIAdapter* a = cop.Get();
        if (!a) continue;
        const Vec3 d = p - a->transform().position();
        const float distance = glm::length(Vec2(d.x, d.z));
        // The lower limit also keeps the division below from a zero distance.
        if (distance < 1e-3f || distance > kPoliceRoom + 3.f) continue;
        const Vec3 f = a->transform().forward();
        if ((f.x * d.x + f.z * d.z) / distance > 0.5f) return true;
    }
    return false;
}

// The survey is made once, while the lane table is checked on every call. The driver is reset
// because its place along the old track means nothing on the new one. On false there may be no
// usable track, so Boot stays in its phase and asks again.
bool MissionBot::PlanZone(const VehicleController& car) {
    TrafficNetwork* net = TrafficNetwork::Current();
    if (!net) return false;
    if (!planner_.surveyed()) planner_.Survey();
    planner_.router().Sync(*net);
    driver_.Reset();
    if (!planner_.PlanTo(car, zone_, track_)) return false;
    // To the middle of the zone; its offer comes on the way in.
    stopAt_ = track_.length();
    // Far below any real distance, so the first look on the new track counts as progress.
    progress_ = -1e9f;
    return true;
}

namespace {

// Looked up afresh on each call instead of being kept. A route without points comes back as null,
// so callers can rely on at least one point.
const game::CourseRoute* CurrentRoute(int missionId, std::string* name = nullptr) {
    auto* zone = dynamic_cast<game::CourseMissionActivator*>(ZoneOf(missionId));
    game::MissionPlatform* course = zone ? zone->platform.Get() : nullptr;
    const game::CourseRoute* route = course ? course->GetComponent<game::CourseRoute>() : nullptr;
    if (name && course) *name = course->gameObject().name();
    return route && !route->points.empty() ? route : nullptr;
}

}  // namespace

// Lays the track from where the car stands through the route's points, starting with number
// `from`. A point with speed 0 before the last is a stop: with speeds 8, 8, 0, 8 the track ends at
// point 2 and holdAt_ is 2. DriveTrack calls again with 3 once Carried lets the car go.
bool MissionBot::PlanCourse(const VehicleController& car, int from) {
    const game::CourseRoute* route = CurrentRoute(mode_.missionId, &course_);
    if (!route) return false;
    driver_.Reset();
    track_.Clear();
    track_.Add(car.transform().position(), 6.f);
    const int n = static_cast<int>(route->points.size());
    holdAt_ = -1;
    for (int i = std::clamp(from, 0, n - 1); i < n; ++i) {
        const float cap = route->points[static_cast<size_t>(i)].speed;
        // A stop point still gets 1 m/s, so the car can creep up to it.
        track_.Add(route->WorldPoint(i), cap > 0.f ? cap : 1.f);
        if (cap <= 0.f && i < n - 1) {
            holdAt_ = i;
            break;
        }
    }
    // Finished twice: the length and the end direction are read before the extra 12 m go on, and
    // the longer track then needs its speeds worked out again.
    track_.Finish(kCornering, kBraking);
    stopAt_ = track_.length();
    // Straight on past the stop, so the steering has something to look at.
    const Vec3 end = track_.back();
    const Vec3 dir = track_.DirectionAt(stopAt_ - 0.5f);
    track_.Add(end + dir * 12.f, 1.f);
    track_.Finish(kCornering, kBraking);
    // The stop moves to the end of the extra 12 m, so the bot does not slow down for the course's
    // end but runs on beyond it.
    if (mode_.choice == "crash") stopAt_ = track_.length();
    holdFor_ = 0.f;
    Log::Info("MissionBot: driving {} ({:.0f} m{}) from {:.1f} s", course_, stopAt_, holdAt_ >= 0 ? " to a stop" : "",
              Time::time());
    return true;
}

// Waits at a stop point until the car has been brought to the height of the next one. With that
// point at 6 m, the car must be above 5.5 m and rising or sinking at less than 0.2 m/s. With no
// next point there is nothing to wait for.
bool MissionBot::Carried(const VehicleController& car, float dt) {
    const game::CourseRoute* route = CurrentRoute(mode_.missionId);
    if (!route || holdAt_ < 0 || holdAt_ + 1 >= static_cast<int>(route->points.size())) return true;
    holdFor_ += dt;
    const Vec3 next = route->WorldPoint(holdAt_ + 1);
    const Rigidbody* body = car.rigidbody();
    const float climb = body ? std::abs(body->velocity().y) : 0.f;
    const bool level = car.transform().position().y > next.y - 0.5f && climb < 0.2f;
    // The 0.3 s run from the arrival at the stop, not from getting level. After 20 s the bot goes
    // on whatever the height.
    if ((level && holdFor_ > 0.3f) || holdFor_ > 20.f) {
        Log::Info("MissionBot: carried to {:.1f} m after {:.1f} s; on", car.transform().position().y, holdFor_);
        return true;
    }
    return false;
}

// The nearest point may already lie behind the car, so the drive goes on to the one after it:
// nearest 4 gives 5, and the last gives itself. The distance includes height, which tells apart
// parts of a course that lie above each other.
int MissionBot::ResumeFrom(const Vec3& p) const {
    const game::CourseRoute* route = CurrentRoute(mode_.missionId);
    if (!route) return 0;
    const int n = static_cast<int>(route->points.size());
    int best = 0;
    float bestD = 1e9f;
    for (int i = 0; i < n; ++i) {
        const float d = glm::length(route->WorldPoint(i) - p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return std::min(best + 1, n - 1);
}

// Locate comes first, as the distance left and the steering both rest on it. Then the cases go by
// rank: a reverse under way, a stop point to wait at, the end of the track, and last plain
// driving.
void MissionBot::DriveTrack(VehicleController& car, DrivingInput& in, float dt) {
    driver_.Locate(car, track_);
    const float left = stopAt_ - driver_.along();
    const float v = car.forwardSpeed();
    // Backing off something it ran into, then on again.
    if (reverseFor_ > 0.f) {
        reverseFor_ -= dt;
        in.brake = 1.f;
        // Going backwards turns the car the other way for the same wheel, so the steering is
        // mirrored.
        in.steer = -driver_.Steer(car, track_);
        return;
    }
    if (left <= kStopSlack && holdAt_ >= 0) {
        in.brake = 1.f;
        in.handbrake = true;
        // PlanCourse sets holdAt_ anew and zeroes the waiting time, so the next stop starts its
        // own wait.
        if (Carried(car, dt)) PlanCourse(car, holdAt_ + 1);
        return;
    }
    if (left <= kStopSlack) {
        in.brake = 1.f;
        // Full brake without the handbrake is also how the car backs off above, so the handbrake
        // comes on once it is nearly standing.
        in.handbrake = std::abs(v) < 1.f;
        in.steer = driver_.Steer(car, track_);
        stuckFor_ = 0.f;
        return;
    }
    const float cruise = track_.SpeedAt(driver_.along());
    // The speed from which 1.6 m/s^2 stops the car in the distance left: 8 m/s at 20 m, about 5.7
    // at 10 m.
    const float approach = std::sqrt(2.f * 1.6f * std::max(left, 0.f));
    // Crashing on purpose: at the course's end barrier, again and again.
    const bool crash = mode_.choice == "crash";
    // The floors keep the car rolling where the track's own speed is very low. Near the end the
    // approach speed is still 0.8 m/s at the 0.2 m slack, so the car reaches the stop instead of
    // halting short of it.
    float want = crash ? 9.f : std::max(std::min(cruise, approach), left < 1.5f ? 0.8f : 1.5f);
    if (mode_.choice == "short") want = std::min(want, 9.f);
    in.steer = driver_.Steer(car, track_);
    TrackDriver::HoldSpeed(car, want, in);
    in.handbrake = false;
    // Standing still counts as stuck only while the player's controls work; time in which the game
    // holds the car clears the count.
    if (std::abs(v) < 0.3f && car.canControl()) {
        stuckFor_ += dt;
        if (stuckFor_ > (crash ? 0.6f : 2.5f)) {
            stuckFor_ = 0.f;
            // The longer reverse when crashing gives the car a run-up for the next hit.
            reverseFor_ = crash ? 2.5f : 1.2f;
        }
    } else {
        stuckFor_ = 0.f;
    }
}

// `in` arrives fresh, so a case that returns early leaves the pedals untouched for that frame. The
// phase time is real time and runs on while the game is paused.
void MissionBot::Step(VehicleController& car, DrivingInput& in, float dt) {
    phaseTime_ += Time::unscaledDeltaTime();
    switch (phase_) {
        case Phase::Boot: {
            waited_ += dt;
            if (waited_ < kStartDelay || car.resetting()) return;
            game::MissionActivator* zone = ZoneOf(mode_.missionId);
            if (!zone) {
                // True only in the one frame in which the time passes 20 s, so the error is logged
                // once while the search for the zone goes on.
                if (phaseTime_ > 20.f && phaseTime_ - Time::unscaledDeltaTime() <= 20.f)
                    Log::Error("MissionBot: no zone offers mission {}", mode_.missionId);
                return;
            }
            zone_ = zone->transform().position();
            // Without a way the phase stays Boot, and the plan is tried again next frame.
            if (!PlanZone(car)) return;
            Log::Info("MissionBot: driving to the zone of mission {} at ({:.0f}, {:.0f}), {:.0f} m", mode_.missionId,
                      zone_.x, zone_.z, track_.length());
            SetPhase(Phase::ToZone);
            return;
        }
        case Phase::ToZone: {
            const float toZone = glm::length(Vec3(zone_.x, 0.f, zone_.z) -
                                             Vec3(car.transform().position().x, 0.f, car.transform().position().z));
            // An offer is taken for another zone's by distance alone, more than 15 m from the
            // wanted one. This comes before the arrival test below, or a foreign offer that slows
            // the clock would pass for having arrived.
            if (game::MissionInvitationUI::IsShowing() && toZone > 15.f) {
                // Another zone on the way offers its mission: no, thanks.
                if (dialogs_.PressButton({}, "CancelButton")) Log::Info("MissionBot: declined another zone's offer");
                in = driver_.Drive(car, track_, 3.f);
                return;
            }
            // Either the mission has begun already or the game clock has been slowed, which is
            // taken as the offer being up.
            if (game::UserProgress::PlayingMode() == game::PlayingMode::MissionMode || Time::timeScale() < 0.99f) {
                Log::Info("MissionBot: at the zone at {:.1f} s; waiting for the offer to accept itself", Time::time());
                SetPhase(Phase::Offer);
                return;
            }
            if (Time::time() >= nextReport_) {
                nextReport_ = Time::time() + 10.f;
                const Vec3 p = car.transform().position();
                Log::Info("MissionBot: {:.0f} m to the zone, {:.1f} m/s at ({:.0f}, {:.0f})",
                          track_.length() - driver_.along(), car.forwardSpeed(), p.x, p.z);
            }
            TrafficNetwork* net = TrafficNetwork::Current();
            driver_.Locate(car, track_);
            // Within 0.6 street widths of a crossing's middle: 6 m for a street 10 m wide.
            const bool crossing =
                planner_.router().InJunction(car.transform().position(), planner_.places().streetWidth * 0.6f);
            float limit = net ? driver_.TrafficLimit(car, track_, *net, !crossing) : Track::kNoLimit;
            // A touch on a police car starts a chase: never edge into one,
            // nor back into one.
            const bool copAhead = PoliceNear(car, 1.f), copBehind = PoliceNear(car, -1.f);
            // One coming at the car (at a crossing, across its turn): stand and let it by.
            if (PoliceComing(car)) limit = 0.f;
            if (creepFor_ > 0.f && !copAhead) {
                // Edging out into traffic that leaves no gap, as drivers do.
                creepFor_ -= dt;
                limit = std::max(limit, 3.f);
            } else if (limit < 2.f) {
                // 2.5 s in a row held under 2 m/s earn 3 s of creeping at 3 m/s. A limit of 2 or
                // more in between starts the wait over. A police car ahead suspends the creeping
                // without using up its time.
                waitFor_ += dt;
                if (waitFor_ > 2.5f) {
                    waitFor_ = 0.f;
                    creepFor_ = 3.f;
                }
            } else {
                waitFor_ = 0.f;
            }
            if (reverseFor_ > 0.f) {
                // Backing out of whatever holds it, then a new plan from there.
                reverseFor_ -= dt;
                // With a police car behind, the car does not back up, but the time still runs down
                // and the new plan is made all the same.
                in.brake = copBehind ? 0.f : 1.f;
                if (reverseFor_ <= 0.f) PlanZone(car);
                return;
            }
            in = driver_.Drive(car, track_, limit);
            // Progress is counted in gains of more than 2 m over the furthest point so far, so
            // rocking back and forth does not pass for driving. Waiting in traffic counts as no
            // progress too.
            if (driver_.along() > progress_ + 2.f) {
                progress_ = driver_.along();
                stuckFor_ = 0.f;
            } else {
                stuckFor_ += dt;
            }
            if (stuckFor_ >= kNoWayOn) {
                stuckFor_ = 0.f;
                progress_ = -1e9f;
                // Takes effect from the next frame, where the reverse comes before the driving and
                // ends in a new plan.
                reverseFor_ = 2.f;
                Log::Info("MissionBot: no way on for {:.0f} s at ({:.0f}, {:.0f}); backing off", kNoWayOn, car.transform().position().x,
                          car.transform().position().z);
                return;
            }
            if (driver_.along() > track_.length() - 1.f) {
                // At the end without an offer: plan again from here.
                progress_ = -1e9f;
                // Twenty new plans are allowed; the next arrival without an offer gives up and
                // ends in Done.
                if (++replans_ > 20) {
                    Log::Error("MissionBot: cannot reach the zone of mission {}", mode_.missionId);
                    SetPhase(Phase::Done);
                    return;
                }
                in.brake = 1.f;
                PlanZone(car);
            }
            return;
        }
        case Phase::Offer: {
            // Stand still through the offer, the loading screen and the banner.
            in.brake = 1.f;
            in.handbrake = true;
            if (game::UserProgress::PlayingMode() != game::PlayingMode::MissionMode) {
                // The phase time is real time, so a paused game does not stretch these 15 s.
                if (phaseTime_ > 15.f) {
                    Log::Info("MissionBot: no offer came; driving to the zone again");
                    PlanZone(car);
                    SetPhase(Phase::ToZone);
                }
                return;
            }
            game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
            const game::MissionTimer* timer = hud ? hud->missionTimer.Get() : nullptr;
            // The clock starts once the banner has gone and the car is the player's again.
            if (!car.canControl() || !timer || !timer->hasStarted) return;
            // When the route is not there yet, the phase stays Offer and this is tried again next
            // frame.
            if (!PlanCourse(car)) return;
            // Set before the course starts, or its first frame would measure from an old place and
            // take the difference for being put back.
            lastPos_ = car.transform().position();
            courseTime_ = 0.f;
            // Shared with the drive to the zone, where it holds game time. The course compares it
            // with its own clock, which starts at 0, so an old value would keep the reports
            // silent.
            nextReport_ = 0.f;
            SetPhase(Phase::Course);
            return;
        }
        case Phase::Course: {
            courseTime_ += dt;
            if (courseTime_ >= nextReport_) {
                nextReport_ += 5.f;
                const Vec3 p = car.transform().position();
                Log::Info("MissionBot: {:.0f} s into {}: {:.1f} m to go, {:.1f} m/s, off the line {:.1f} m at ({:.1f}, {:.1f})",
                          courseTime_, course_, stopAt_ - driver_.along(), car.forwardSpeed(), driver_.off(), p.x, p.z);
            }
            // Put back by the course after a fall: on from where the car stands.
            const Vec3 here = car.transform().position();
            // More than 10 m in one frame is no driving: at 60 frames a second it would be 600
            // m/s. The new plan is made before DriveTrack runs, so the car does not steer for the
            // place it fell from.
            if (glm::length(here - lastPos_) > 10.f) {
                Log::Info("MissionBot: put back at ({:.1f}, {:.1f}, {:.1f})", here.x, here.y, here.z);
                PlanCourse(car, ResumeFrom(here));
            }
            lastPos_ = here;
            if (mode_.choice == "idle") {
                in.brake = 1.f;
                in.handbrake = true;
            } else {
                DriveTrack(car, in, dt);
            }
            // Control taken away marks the end of the course, won or lost. The first second is
            // left out, and the input DriveTrack has just written is thrown away for a plain
            // brake.
            if (!car.canControl() && phaseTime_ > 1.f) {
                in = DrivingInput{};
                in.brake = 1.f;
                SetPhase(Phase::Result);
            }
            return;
        }
        case Phase::Result: {
            in.brake = 1.f;
            in.handbrake = true;
            // The screen slides in (a press before it has settled would land
    // elsewhere), and a player reads it before choosing.
            Answer();
            return;
        }
        case Phase::Done:
            in.brake = 1.f;
            return;
    }
}

// Does nothing until a win or fail screen is up, then reports it once and presses one button.
// Result calls it every frame, so a press that does not succeed is simply tried again.
void MissionBot::Answer() {
    game::TarmaqUI* hud = game::TarmaqUI::staticScript.Get();
    if (!hud) return;
    const bool won = ScreenUp(hud->missionWinUI.Get());
    const bool failed = ScreenUp(hud->missionFailUI.Get());
    if (!won && !failed) {
        // Starts the wait over, so each screen gets its own 3 s, even the second one after a
        // restart.
        screenUp_ = 0.f;
        return;
    }
    // The screen slides in (a press before it has settled would land
    // elsewhere), and a player reads it before choosing.
    screenUp_ += Time::unscaledDeltaTime();
    if (screenUp_ < 3.f) return;
    // A negative winTime_ means no win noted yet. Together with reported_ it keeps the log to one
    // line while the press is being retried.
    if (winTime_ < 0.f && won) {
        winTime_ = courseTime_;
        Log::Info("MissionBot: course {} won in {:.1f} s (at {:.1f} s)", course_, courseTime_, Time::time());
    } else if (failed && !reported_) {
        const game::MissionCollision* counter = hud->missionCollision.Get();
        const platform::Label* count = counter ? counter->numberTxt.Get() : nullptr;
        Log::Info("MissionBot: course {} failed after {:.1f} s (collisions {})", course_, courseTime_,
                  count ? count->text() : std::string("-"));
    }
    reported_ = true;
    // "restart" is used up after one go: the first screen gets RestartButton, the second
    // GarageButton. "ads" needs a win, so a failed course leads to the garage too.
    const bool again = mode_.choice == "restart" && restarts_ == 0;
    const bool ads = won && mode_.choice == "ads";
    const char* object = again ? "RestartButton" : ads ? "X2Button" : "GarageButton";
    if (!dialogs_.PressButton({}, object)) return;
    // A restart goes back to Offer, not to the zone: the bot brakes there until the timer has
    // started and then plans the course anew. The win and the report are cleared so that the
    // second run is logged as well.
    if (again) {
        ++restarts_;
        winTime_ = -1.f;
        reported_ = false;
        SetPhase(Phase::Offer);
        return;
    }
    reported_ = false;
    SetPhase(Phase::Done);
}

}  // namespace app
