#include "PoliceBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/driving/health/SeriouslyDamagedUI.h"
#include "game/driving/police/AIAdapter.h"
#include "game/driving/police/PoliceCommander.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {

constexpr float kFar = std::numeric_limits<float>::max();
// The getaway: metres of straight road it looks along, how near a road a
// police car blocks it, and what a chaser ahead, turning round and a turn
// at the end cost (in metres of straight).
constexpr float kStraightLook = 700.f;
constexpr float kBlockedAcross = 18.f;
constexpr float kHeadOn = 600.f;
constexpr float kHeadOnRange = 350.f;
constexpr float kNose = 15.f;
constexpr float kTurnRound = 250.f;
constexpr float kTurn = 40.f;
// A new plan every so many seconds, and once the end of the way is this near.
constexpr float kReplanEvery = 6.f;
constexpr float kReplanAhead = 350.f;
// Seconds the seek waits for a repair it asked for.
constexpr float kRepairPatience = 40.f;

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 FlatDir(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

game::PoliceCommander* Commander() { return game::PoliceCommander::staticScript.Get(); }

int HealthOf(const VehicleController& car) {
    const auto* damage = car.GetComponent<VehicleDamage>();
    return damage ? damage->Health() : 100;
}

const char* PhaseName(int p) {
    static const char* names[] = {"seeking a police car", "fleeing", "driving into walls", "wrecked", "done"};
    return names[p];
}

}  // namespace

PoliceBot::PoliceBot(const AutopilotMode& mode) {
    spots_.reserve(16);
    chasers_.reserve(16);
    if (mode.choice == "wreck") plan_ = Plan::Wreck;
    else if (mode.choice == "repair") plan_ = Plan::RepairInChase;
    else if (mode.choice == "flee") plan_ = Plan::Flee;
    if (plan_ == Plan::Wreck) phase_ = Phase::Crash;
    if (plan_ == Plan::Flee) phase_ = Phase::Flee;
    // Wrecking it on purpose, it pays for the repair (the free repair is the
    // free ride's way, and the way out of a chase).
    if (plan_ == Plan::Wreck) {
        dialogs_.repairButton = "Money";
        dialogs_.repairCaption = "Money";
    }
}

void PoliceBot::OnDisable() { DrivingControls::Get().ClearOverride(); }

void PoliceBot::SetPhase(Phase p) {
    phase_ = p;
    phaseTime_ = 0.f;
    hasTrack_ = false;
    replanIn_ = 0.f;
    stuckFor_ = 0.f;
    reverseFor_ = 0.f;
    Log::Info("PoliceBot: {}", PhaseName(static_cast<int>(p)));
}

void PoliceBot::Update() {
    DrivingInput in;
    DrivingControls& controls = DrivingControls::Get();
    const bool held = dialogs_.Update(Time::unscaledDeltaTime());
    const game::SeriouslyDamagedUI* wreckDialog = game::SeriouslyDamagedUI::Instance();
    const bool dialogUp = wreckDialog && wreckDialog->IsTransition();
    if (dialogUp && !sawDialog_) Log::Info("PoliceBot: the wrecked-car dialog is up; time scale {}", Time::timeScale());
    sawDialog_ = dialogUp;
    VehicleController* car = VehicleManager::Get().playerVehicle();
    TrafficNetwork* net = TrafficNetwork::Current();
    const float dt = Time::deltaTime();
    if (held || !car || !net || dt <= 0.f) {
        controls.Override(in);
        return;
    }
    if (car_.Get() != &car->gameObject()) {
        // A car handed over in a chase is on the move already: no waiting for it to settle.
        const bool handedOver = plan_ == Plan::Flee && !car_;
        car_ = Ref<GameObject>(&car->gameObject());
        waited_ = handedOver ? kStartDelay : 0.f;
    }
    if (waited_ < kStartDelay || car->resetting()) {
        waited_ += dt;
        controls.Override(in);
        return;
    }
    if (!planner_.surveyed()) planner_.Survey();
    planner_.router().Sync(*net);
    if (Time::time() >= nextReport_) {
        nextReport_ = (std::floor(Time::time() / 10.0) + 1.0) * 10.0;  // on the tens, a late start too
        const Vec3 p = car->transform().position();
        Log::Info("PoliceBot: {} at ({:.0f}, {:.0f}), {:.0f} km/h, HP {}, nearest chaser {:.0f} m",
                  PhaseName(static_cast<int>(phase_)), p.x, p.z, car->speed(), HealthOf(*car),
                  std::min(NearestChaser(p), 9999.f));
    }
    phaseTime_ += dt;
    Step(*car, in, dt);
    controls.Override(in);
}

void PoliceBot::Step(VehicleController& car, DrivingInput& in, float dt) {
    game::PoliceCommander* police = Commander();
    const bool chase = police && police->IsAlert();
    if (chase && chaseStart_ < 0.0) {
        chaseStart_ = Time::time();
        Log::Info("PoliceBot: the chase is on");
        charges_ = -1;
        if (phase_ == Phase::Seek) SetPhase(Phase::Flee);
    }
    if (!chase && chaseStart_ >= 0.0) {
        Log::Info("PoliceBot: the chase is over after {:.1f} s", Time::time() - chaseStart_);
        LogPoliceFigures();
        chaseStart_ = -1.0;
        // Lost them: done. Caught (wrecked and repaired): once more, from here.
        const bool escaped = police && police->escapesPaid() > escapesSeen_;
        if (police) escapesSeen_ = police->escapesPaid();
        if (plan_ == Plan::Escape && !escaped && (phase_ == Phase::Flee || phase_ == Phase::Wrecked))
            pendingSeek_ = true;
        else if (plan_ == Plan::Flee && (phase_ == Phase::Flee || phase_ == Phase::Wrecked))
            getawayLeft_ = kGetaway;  // on (once repaired), away from the police about to turn back
        else if (phase_ == Phase::Flee || phase_ == Phase::Wrecked)
            SetPhase(Phase::Done);
    }
    if (getawayLeft_ > 0.f && !chase && phase_ == Phase::Flee) {
        getawayLeft_ -= dt;
        if (getawayLeft_ <= 0.f) SetPhase(Phase::Done);
    }
    if (HealthOf(car) < 1 && phase_ != Phase::Wrecked && phase_ != Phase::Done) SetPhase(Phase::Wrecked);
    // Hurt in the chase: the HUD's repair button (after an ad), which ends it.
    if (plan_ == Plan::RepairInChase && chase && phase_ == Phase::Flee && HealthOf(car) <= 75) {
        repairAsked_ += dt;
        if (repairAsked_ > 1.f && dialogs_.PressButton("REPAIR", "Repair")) {
            Log::Info("PoliceBot: repairing in the chase with HP {}", HealthOf(car));
            repairAsked_ = -30.f;  // once: the ad takes its time
        }
    }
    if (plan_ == Plan::RepairInChase && !chase && phase_ == Phase::Done && HealthOf(car) >= 100 && repairAsked_ < 0.f) {
        Log::Info("PoliceBot: repaired in the chase");
        repairAsked_ = 0.f;
    }
    switch (phase_) {
        case Phase::Seek: Seek(car, in, dt); return;
        case Phase::Flee: Flee(car, in, dt); return;
        case Phase::Crash: Crash(car, in, dt); return;
        case Phase::Wrecked:
            // Taps the gas (the dialog opens on the next driving input) until
            // the dialog has repaired the car (a police car may knock a
            // point or two off it again at once).
            if (HealthOf(car) > 0) {
                Log::Info("PoliceBot: repaired");
                if (plan_ == Plan::Flee) {
                    SetPhase(Phase::Flee);
                    getawayLeft_ = kGetaway;
                } else {
                    SetPhase(pendingSeek_ ? Phase::Seek : Phase::Done);
                }
                pendingSeek_ = false;
                return;
            }
            pressFor_ += dt;
            in.throttle = std::fmod(pressFor_, 1.f) < 0.5f ? 1.f : 0.f;
            return;
        case Phase::Done:
            in.brake = car.forwardSpeed() > 0.5f ? 1.f : 0.f;
            in.handbrake = car.speed() < 3.f;
            return;
    }
}

// ---- finding and touching a police car -----------------------------------------

game::AIAdapter* PoliceBot::NearestCopInTraffic(const Vec3& from) const {
    game::PoliceCommander* police = Commander();
    if (!police) return nullptr;
    game::AIAdapter* best = nullptr;
    float bestD = kFar;
    for (const auto& r : police->policeCars) {
        game::AIAdapter* cop = r.Get();
        if (!cop || !cop->gameObject().activeInHierarchy() || cop->IsHarmfulness() ||
            cop->state() != game::AIAdapter::State::Traffic)
            continue;
        const float d = FlatDistance(cop->transform().position(), from);
        if (d < bestD) {
            bestD = d;
            best = cop;
        }
    }
    return best;
}

float PoliceBot::NearestChaser(const Vec3& from) const {
    game::PoliceCommander* police = Commander();
    float best = kFar;
    if (!police) return best;
    for (const auto& r : police->policeCars)
        if (const game::AIAdapter* cop = r.Get())
            if (cop->state() == game::AIAdapter::State::Chase)
                best = std::min(best, FlatDistance(cop->transform().position(), from));
    return best;
}

void PoliceBot::Seek(VehicleController& car, DrivingInput& in, float dt) {
    // Into a chase whole: a hurt car is repaired with the HUD's button first
    // (after its ad), standing still.
    if (plan_ == Plan::Escape && HealthOf(car) < 100 && repairWait_ < kRepairPatience) {
        if (repairWait_ == 0.f && dialogs_.PressButton("REPAIR", "Repair")) {
            Log::Info("PoliceBot: repairing before the chase with HP {}", HealthOf(car));
            repairWait_ = dt;
        } else if (repairWait_ > 0.f) {
            repairWait_ += dt;
        } else {
            repairWait_ = kRepairPatience;  // no button (the car is not hurt enough for one)
        }
        in.brake = car.forwardSpeed() > 0.5f ? 1.f : 0.f;
        in.handbrake = car.speed() < 3.f;
        return;
    }
    if (Unstick(car, in, dt)) return;
    const Vec3 pos = car.transform().position();
    game::AIAdapter* cop = NearestCopInTraffic(pos);
    if (!cop) {
        in.brake = car.forwardSpeed() > 0.5f ? 0.5f : 0.f;
        return;
    }
    const Vec3 at = cop->transform().position();
    if (FlatDistance(at, pos) < kRamRange) {
        // A glancing touch on its near side while driving on past it: the
        // police car has to turn round before it can follow.
        const Vec3 toCop = FlatDir(at - pos);
        const Vec3 across = glm::cross(kUp, toCop);
        const float side = glm::dot(pos - at, across) >= 0.f ? 1.f : -1.f;
        in.steer = TrackDriver::SteerToward(car, at + across * side * 1.4f);
        in.throttle = 1.f;
        return;
    }
    replanIn_ -= dt;
    if (!hasTrack_ || replanIn_ <= 0.f || driver_.along() > track_.length() - 5.f) {
        replanIn_ = 2.f;
        hasTrack_ = PlanTo(car, at + cop->transform().forward() * 15.f);
    }
    if (!hasTrack_) {
        in.steer = TrackDriver::SteerToward(car, at);
        in.throttle = 0.6f;
        return;
    }
    driver_.Locate(car, track_);
    in = driver_.Drive(car, track_, driver_.TrafficLimit(car, track_, *TrafficNetwork::Current(), false));
}

// ---- getting away ----------------------------------------------------------------

bool PoliceBot::PlanTo(const VehicleController& car, const Vec3& goal) {
    LaneRouter& router = planner_.router();
    const std::optional<LaneSpot> spot = router.Nearest(goal, Vec3(0.f), 12.f);
    if (!spot) return false;
    Leg leg;
    leg.kind = LegKind::SpeedGate;
    leg.spot = router.AwayFromEnds(*spot, 8.f);
    leg.after = 10.f;
    // The planner drives at a cruise up to a leg's entry and flat out from
    // there: an entry behind the car puts the whole way at full speed.
    const Transform& t = car.transform();
    const std::optional<LaneSpot> here = router.Nearest(t.position(), FlatDir(t.forward()), 15.f);
    leg.entry = here ? router.Behind(*here, 30.f) : router.Behind(leg.spot, 25.f);
    driver_.Reset();
    track_.Clear();
    return planner_.Build(car, leg, track_);
}

float PoliceBot::ScoreStraight(const LaneSpot& spot, LaneSpot& end) const {
    float run = 0.f;
    end = planner_.router().Ahead(spot, kStraightLook, &run);
    const Vec3 a = LaneRouter::LanePoint(spot);
    const Vec3 line = LaneRouter::LanePoint(end) - a;
    const Vec3 along = FlatDir(line);
    const float length = glm::length(Vec2(line.x, line.z));
    if (length < 1.f) return -kFar;
    float score = std::min(run, kStraightLook);
    for (const Vec3& c : chasers_) {
        Vec3 rel = c - a;
        rel.y = 0.f;
        const float ahead = glm::dot(rel, along);
        const float across = glm::length(rel - along * ahead);
        // One on the road ahead comes head-on: the way is shut. (One at the
        // car's nose follows whichever way it goes; one further off will
        // have turned off the road by the time the car gets there.)
        const bool onTheWay = ahead > kNose && ahead < std::min(length + 30.f, kHeadOnRange) && across < kBlockedAcross;
        if (onTheWay) score -= kHeadOn;
    }
    return score;
}

bool PoliceBot::PlanGetaway(const VehicleController& car) {
    game::PoliceCommander* police = Commander();
    const Vec3 pos = car.transform().position();
    const Vec3 fwd = FlatDir(car.transform().forward());
    chasers_.clear();
    if (police)
        for (const auto& r : police->policeCars)
            if (const game::AIAdapter* cop = r.Get())
                if (cop->state() == game::AIAdapter::State::Chase) chasers_.push_back(cop->transform().position());
    LaneRouter& router = planner_.router();
    spots_.clear();
    router.SpotsNear(pos, 12.f, spots_);
    const size_t here = spots_.size();
    float best = -kFar;
    LaneSpot goal;
    for (size_t i = 0; i < here; ++i) {
        LaneSpot end;
        float score = ScoreStraight(spots_[i], end);
        if (score <= -kFar) continue;
        // Turning round costs the lead it has; at speed, all of it.
        if (glm::dot(LaneRouter::LaneDirection(spots_[i]), fwd) < -0.3f)
            score -= car.speed() > 40.f ? kHeadOn * 3.f : kTurnRound;
        // Where the straight ends, the best straight on (ahead, left or right).
        const Vec3 endAt = LaneRouter::LanePoint(end);
        const Vec3 dir = LaneRouter::LaneDirection(end);
        float bestNext = -kFar;
        LaneSpot next;
        for (const Vec3& way : {dir, glm::cross(kUp, dir), -glm::cross(kUp, dir)}) {
            const std::optional<LaneSpot> on = router.Nearest(endAt + way * 30.f, way, 12.f);
            if (!on || glm::dot(LaneRouter::LaneDirection(*on), way) < 0.9f) continue;
            LaneSpot nextEnd;
            const float s = ScoreStraight(router.AwayFromEnds(*on, 8.f), nextEnd) - (way == dir ? 0.f : kTurn);
            if (s > bestNext) {
                bestNext = s;
                next = nextEnd;
            }
        }
        const bool goesOn = bestNext > -kFar;
        const float total = score + (goesOn ? 0.5f * bestNext : 0.f);
        if (total > best) {
            best = total;
            goal = goesOn ? next : end;
        }
    }
    if (!goal) return false;
    driver_.Reset();
    track_.Clear();
    return planner_.Race(car, router.Behind(goal, 10.f), 10.f, track_);
}

void PoliceBot::Flee(VehicleController& car, DrivingInput& in, float dt) {
    if (Unstick(car, in, dt)) return;
    replanIn_ -= dt;
    // Again every few seconds (the police move), and before the braking for
    // the end of the way begins.
    const bool nearEnd =
        hasTrack_ && driver_.along() > track_.length() - kReplanAhead && replanIn_ < kReplanEvery - 1.f;
    if (!hasTrack_ || replanIn_ <= 0.f || nearEnd) {
        replanIn_ = kReplanEvery;
        hasTrack_ = PlanGetaway(car);
    }
    if (!hasTrack_) {
        in.throttle = 1.f;
        return;
    }
    // Hemmed in (slow, but not pushing at anything): another way out.
    slowFor_ = car.speed() < 15.f ? slowFor_ + dt : 0.f;
    if (slowFor_ > 4.f) {
        slowFor_ = 0.f;
        hasTrack_ = PlanGetaway(car);
        if (!hasTrack_) return;
    }
    driver_.Locate(car, track_);
    if (std::abs(driver_.off()) > 10.f) {
        hasTrack_ = PlanGetaway(car);
        if (!hasTrack_) return;
        driver_.Locate(car, track_);
    }
    // Through the traffic rather than behind it: the police are right there.
    in = driver_.Drive(car, track_, Track::kNoLimit);
    // Every charge, on the straights (the count lives in the save: read once a chase).
    if (charges_ < 0) charges_ = car.NitroCount();
    if (car.boosting() && !boosting_) --charges_;
    boosting_ = car.boosting();
    const Rigidbody* body = car.rigidbody();
    const float facing = body ? glm::dot(FlatDir(car.transform().forward()), FlatDir(body->velocity())) : 0.f;
    in.nitro = charges_ > 0 && !car.boosting() && std::abs(in.steer) < 0.15f && car.speed() > 50.f && facing > 0.95f;
}

// ---- wrecking the car ----------------------------------------------------------------

void PoliceBot::Crash(VehicleController& car, DrivingInput& in, float dt) {
    // Off the road to the right, into the building beside it, and into it
    // again and again (out of the way of the traffic and the police).
    if (Unstick(car, in, dt)) return;
    in.throttle = 1.f;
    in.steer = phaseTime_ < 1.2f && reverses_ == 0 ? 1.f : 0.f;
}

bool PoliceBot::Unstick(const VehicleController& car, DrivingInput& in, float dt) {
    if (reverseFor_ > 0.f) {
        reverseFor_ -= dt;
        in.brake = 1.f;
        in.steer = reverseSteer_;
        if (reverseFor_ <= 0.f) hasTrack_ = false;
        return true;
    }
    const bool pushing = car.speed() < 3.f || (car.inContact() && car.speed() < 8.f);
    stuckFor_ = pushing ? stuckFor_ + dt : 0.f;
    if (car.speed() > 20.f && phase_ != Phase::Crash) reverses_ = 0;
    if (stuckFor_ < (phase_ == Phase::Crash ? 0.4f : 2.f)) return false;
    stuckFor_ = 0.f;
    ++reverses_;
    // Into a wall: back straight off it and into it again; each knock costs at least a point.
    const bool crash = phase_ == Phase::Crash;
    reverseFor_ = crash ? 1.f : std::min(1.2f + 0.4f * static_cast<float>(reverses_), 3.f);
    reverseSteer_ = crash ? 0.f : reverses_ % 2 ? 0.8f : -0.8f;
    return true;
}

void PoliceBot::LogPoliceFigures() const {
    game::PoliceCommander* police = Commander();
    if (!police) return;
    int stuck = 0;
    float longest = 0.f;
    for (const auto& r : police->policeCars)
        if (const game::AIAdapter* cop = r.Get())
            if (const AIDriver* ai = cop->rrcAI.Get()) {
                stuck += ai->longStucks();
                longest = std::max(longest, ai->longestStuck());
            }
    Log::Info("PoliceBot: police cars stuck for more than {:.0f} s: {} times (longest {:.1f} s)", AIDriver::kLongStuck,
              stuck, longest);
}

}  // namespace app
