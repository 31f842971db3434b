#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/driving/police/PoliceCommander.h"
#include "game/missions/screens/MissionInvitationUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {

// Within this of a lane's middle line the car is on the road.
constexpr float kOnLane = 4.f;
// Seconds behind a car that does not move before the bot calls it a jam.
constexpr float kJamWait = 25.f;

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

}  // namespace

Autopilot::Autopilot() { blocked_.reserve(JamWatch::kMaxJams); }

void Autopilot::OnDisable() { DrivingControls::Get().ClearOverride(); }

void Autopilot::NewCar(VehicleController& car) {
    car_ = Ref<GameObject>(&car.gameObject());
    waited_ = 0.f;
    onLeg_ = false;
    hasLast_ = false;
    watch_.Reset();
}

void Autopilot::Update() {
    DrivingInput in;
    DrivingControls& controls = DrivingControls::Get();
    if (dialogs_.Update(Time::unscaledDeltaTime())) {
        controls.Override(in);
        return;
    }
    VehicleController* car = VehicleManager::Get().playerVehicle();
    TrafficNetwork* net = TrafficNetwork::Current();
    if (!car || !net) {
        controls.Override(in);
        return;
    }
    if (car_.Get() != &car->gameObject()) NewCar(*car);
    // A free ride: a mission zone on the way offers its mission; no, thanks.
    if (game::MissionInvitationUI::IsShowing() && dialogs_.PressButton({}, "CancelButton"))
        Log::Info("Autopilot: declined a mission offer");
    const float dt = Time::deltaTime();
    RepairInAChase(*car, dt);
    // A fresh car drops onto the road: let it land before driving off.
    if (waited_ < startDelay || car->resetting()) {
        waited_ += dt;
        controls.Override(in);
        return;
    }
    if (!planner_.surveyed()) planner_.Survey();
    planner_.router().Sync(*net);
    watch_.Update(*car, planner_.places(), dt, Time::unscaledTime());
    jams_.Update(*net, dt);
    sinceJamCheck_ += dt;

    const Vec3 pos = car->transform().position();
    if (hasLast_) driven_ += glm::length(pos - last_);
    last_ = pos;
    hasLast_ = true;
    if (Time::time() >= nextReport_) {
        nextReport_ = (std::floor(Time::time() / 10.0) + 1.0) * 10.0;  // on the tens, a late start too
        Log::Info("Autopilot: {:.0f} m driven, {:.0f} km/h at ({:.0f}, {:.0f})", driven_, car->speed(), pos.x, pos.z);
    }
    if (dt > 0.f) Drive(*car, in);
    controls.Override(in);
}

void Autopilot::RepairInAChase(const VehicleController& car, float dt) {
    // Worn down in a chase it does not get out of: the HUD's repair (after
    // an ad) ends it, as a player who wants to get on would.
    const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
    sinceChaseRepair_ += dt;
    if (!police || !police->IsAlert() || sinceChaseRepair_ < kChaseRepairInterval) return;
    const auto* damage = car.GetComponent<VehicleDamage>();
    if (!damage || damage->Health() > 75) return;
    if (dialogs_.PressButton("REPAIR", "Repair")) {
        Log::Info("Autopilot: repairing in the chase with HP {}", damage->Health());
        sinceChaseRepair_ = 0.f;
    } else {
        sinceChaseRepair_ = kChaseRepairInterval - 5.f;  // look again in a while
    }
}

// ---- legs ----------------------------------------------------------------------

bool Autopilot::PlanNextLeg(const VehicleController& car) {
    if (!planner_.surveyed()) return false;
    BlockJams();
    driver_.Reset();
    bool planned = planner_.PlanNext(car, next_, lastTarget_, leg_, track_);
    if (!planned && !blocked_.empty()) {
        // Nowhere to go round the jams: through them, then.
        blocked_.clear();
        planner_.router().Block(blocked_);
        planned = planner_.PlanNext(car, next_, lastTarget_, leg_, track_);
    }
    if (!planned) return false;
    next_ = static_cast<LegKind>((static_cast<int>(leg_.kind) + 1) % kLegKinds);
    // Read now: the charges live in the save, a look-up not for every frame.
    if (leg_.kind == LegKind::Jump) charges_ = car.NitroCount();
    onLeg_ = true;
    ++legs_;
    StartPhase(Phase::Drive);
    legTime_ = 0.f;
    replans_ = 0;
    planner_.LogLeg(legs_, leg_);
    return true;
}

bool Autopilot::BuildTrack(const VehicleController& car) {
    BlockJams();
    driver_.Reset();
    return planner_.Build(car, leg_, track_);
}

void Autopilot::FinishLeg(const char* how) {
    if (how) Log::Info("Autopilot: leg {} {}", legs_, how);
    lastTarget_[static_cast<int>(leg_.kind)] = leg_.target;
    onLeg_ = false;
}

// ---- driving ------------------------------------------------------------------

void Autopilot::Drive(VehicleController& car, DrivingInput& in) {
    const float dt = Time::deltaTime();
    if (!onLeg_) {
        idleFor_ += dt;
        // Nothing planned (or nothing possible just now): look again now and then.
        if (idleFor_ < 1.f || !PlanNextLeg(car)) {
            if (idleFor_ >= 1.f) idleFor_ = 0.f;
            return;
        }
        idleFor_ = 0.f;
    }
    legTime_ += dt;
    phaseTime_ += dt;
    if (car.resetting()) return;
    if (phase_ == Phase::TurnAround) {
        TurnAround(car, in);
        return;
    }
    if (phase_ == Phase::Reverse) {
        // Backs off unless that would back into someone.
        const bool clear = !TrackDriver::CarBehind(car, *TrafficNetwork::Current(), 3.f);
        in.brake = clear ? 1.f : 0.f;
        in.handbrake = !clear;
        in.steer = reverseSteer_;
        // Backing out of where a landing ended: until the road is near.
        const bool back = backOut_ && planner_.router().Nearest(car.transform().position(), Vec3(0.f), kOnLane);
        if (phaseTime_ >= reverseFor_ || !clear || back) {
            switch (afterReverse_) {
                case AfterReverse::Replan: Replan(car); break;
                case AfterReverse::Resume: StartPhase(Phase::Drive); break;
                case AfterReverse::Finish: FinishLeg(nullptr); break;
            }
        }
        return;
    }
    driver_.Locate(car, track_);
    DriveMove(car, in, dt);
    Unstick(car, in, dt);
    if (onLeg_ && legTime_ > 150.f) FinishLeg("given up: it took too long");
}

bool Autopilot::JamAhead(const VehicleController& car) {
    // Past the end of the lane it is on: the crossing there it is committed to.
    const Transform& t = car.transform();
    const std::optional<LaneSpot> on = planner_.router().Nearest(t.position(), Flat(t.forward()), 6.f);
    const float committed = on ? on->lane.container->Length(on->lane.lane) - on->along + 5.f : 5.f;
    for (int i = 0; i < jams_.count(); ++i) {
        int hint = 0;
        float lat = 0.f;
        const float s = track_.Project(jams_.jam(i).centre, hint, 1e9f, &lat);
        if (std::abs(lat) < 6.f && s > driver_.along() + committed && s < track_.length() - 1.f) return true;
    }
    return false;
}

bool Autopilot::SomeoneWaitsForUs(const VehicleController& car, const TrafficNetwork& net) const {
    for (const LaneFollower* f : net.followers())
        if (f->onLane() && jams_.StillFor(f) > 3.f && TrackDriver::WaitsFor(*f, car, net)) return true;
    return false;
}

void Autopilot::BlockJams() {
    blocked_.clear();
    for (int i = 0; i < jams_.count(); ++i) blocked_.push_back(jams_.jam(i).junction);
    planner_.router().Block(blocked_);
}

void Autopilot::Replan(const VehicleController& car) {
    phase_ = Phase::Drive;
    phaseTime_ = 0.f;
    if (++replans_ > 8 || !BuildTrack(car)) FinishLeg("given up: no way there from here");
}

void Autopilot::StartPhase(Phase p) {
    phase_ = p;
    phaseTime_ = 0.f;
}

void Autopilot::Reverse(float steer, float seconds, bool toTheRoad, AfterReverse then) {
    reverseSteer_ = steer;
    reverseFor_ = seconds;
    backOut_ = toTheRoad;
    afterReverse_ = then;
    StartPhase(Phase::Reverse);
}

void Autopilot::DriveMove(VehicleController& car, DrivingInput& in, float dt) {
    const float v = std::max(0.f, car.forwardSpeed());
    switch (phase_) {
        case Phase::Drive: {
            if (std::abs(driver_.off()) > 9.f && !watch_.airborne()) {
                Replan(car);
                return;
            }
            TrafficNetwork& net = *TrafficNetwork::Current();
            const LaneFollower* blocker = nullptr;
            const float junction = planner_.places().streetWidth * 0.6f;
            const bool crossing = planner_.router().InJunction(car.transform().position(), junction);
            float limit = driver_.TrafficLimit(car, track_, net, !crossing, &blocker);
            const game::PoliceCommander* police = game::PoliceCommander::staticScript.Get();
            if (police && police->IsAlert()) {
                // Chased: no queueing behind the traffic, it goes round or through.
                limit = Track::kNoLimit;
                waitFor_ = 0.f;
            } else if (creepFor_ > 0.f) {
                // Edging out into cross traffic that leaves no gap.
                creepFor_ -= dt;
                limit = 3.f;
            } else if (limit < 2.f && track_.SpeedAt(driver_.along()) > 3.f) {
                waitFor_ += dt;
                const bool standing = blocker && blocker->onLane() && blocker->speed() < 0.3f;
                if (waitFor_ > 4.f && SomeoneWaitsForUs(car, net) && !TrackDriver::CarBehind(car, net, 4.f)) {
                    // Each waiting for the other: back out of its way and let it by.
                    waitFor_ = 0.f;
                    Reverse(0.f, 1.6f, false, AfterReverse::Resume);
                    return;
                }
                if (waitFor_ > kJamWait && standing) {
                    // A queue that has not moved for this long will not: turn
                    // round (when there is room behind) and go another way.
                    waitFor_ = kJamWait - 5.f;
                    if (!TrackDriver::CarBehind(car, net, 4.f)) {
                        Log::Info("Autopilot: the traffic ahead has not moved for {:.0f} s; turning round", kJamWait);
                        turnBack_ = true;
                        turnMoves_ = 0;
                        moveTime_ = 0.f;
                        turnFrom_ = Flat(car.transform().forward());
                        StartPhase(Phase::TurnAround);
                        return;
                    }
                }
                if (waitFor_ > 10.f && !standing) {
                    // Cross traffic that never leaves a gap: edge out into it, as drivers do.
                    waitFor_ = 0.f;
                    creepFor_ = 3.f;
                }
            } else {
                waitFor_ = 0.f;
            }
            in = driver_.Drive(car, track_, limit);
            if (sinceJamCheck_ > 3.f) {
                sinceJamCheck_ = 0.f;
                if (JamAhead(car)) {
                    Replan(car);
                    return;
                }
            }
            if (driver_.along() < leg_.moveAt) return;
            if (leg_.kind == LegKind::Drift)
                StartPhase(Phase::Slide);
            else if (leg_.kind == LegKind::Jump) {
                StartPhase(Phase::RunUp);
                boosting_ = car.boosting();
            } else {
                FinishLeg(nullptr);
            }
            return;
        }
        case Phase::Slide: {
            // Handbrake and full lock to break the rear loose, then power
            // and half lock to keep it sliding round.
            const bool pull = phaseTime_ < 0.6f;
            in.handbrake = pull;
            in.steer = leg_.steer * (pull ? 1.f : 0.6f);
            in.throttle = pull ? 0.4f : 1.f;
            if ((phaseTime_ > 1.f && !watch_.drifting()) || phaseTime_ > 5.f) FinishLeg(nullptr);
            return;
        }
        case Phase::RunUp: {
            in.steer = driver_.Steer(car, track_);
            in.throttle = 1.f;
            // Boost once lined up, as long as charges last.
            const float facing = glm::dot(Flat(car.transform().forward()), leg_.dir);
            // Every charge left goes into it: a jump short of the shortest
            // that counts earns nothing.
            if (car.boosting() && !boosting_) --charges_;
            boosting_ = car.boosting();
            in.nitro = charges_ > 0 && !car.boosting() && facing > 0.9f && driver_.along() < leg_.markAt;
            if (watch_.airborne() && watch_.airTime() > 0.1f)
                StartPhase(Phase::Air);
            else if (driver_.along() > leg_.markAt + 15.f)
                StartPhase(Phase::Landing);
            return;
        }
        case Phase::Air:
            if (!watch_.airborne()) StartPhase(Phase::Landing);
            return;
        case Phase::Landing:
            // Straight on and stand on the brakes: it lands fast and not far from the street.
            in.steer = driver_.Steer(car, track_);
            if (v > 1.5f) in.brake = 1.f;
            if (v >= 3.f && phaseTime_ < 6.f) return;
            // Stopped off the lanes (on the far kerb, or among the buildings
            // past the street): back out the way it came.
            if (!planner_.router().Nearest(car.transform().position(), Vec3(0.f), kOnLane)) {
                Reverse(0.f, 5.f, true, AfterReverse::Finish);
                return;
            }
            FinishLeg(nullptr);
            return;
        case Phase::Reverse:
        case Phase::TurnAround:
            return;
    }
}

void Autopilot::TurnAround(const VehicleController& car, DrivingInput& in) {
    const float dt = Time::deltaTime();
    moveTime_ += dt;
    const float turned = glm::dot(Flat(car.transform().forward()), turnFrom_);
    if (turned < -0.6f || turnMoves_ > 7) {
        // Facing back the way it came (or as far round as it gets): plan
        // again from here, round the jam.
        FinishLeg("given up: the way is jammed");
        return;
    }
    // Back off first, then swing round to the left in as many moves as it takes.
    const bool stuck = moveTime_ > 0.6f && car.speed() < 2.f;
    if (turnBack_) {
        const bool clearBehind = !TrackDriver::CarBehind(car, *TrafficNetwork::Current(), 3.f);
        in.brake = clearBehind ? 1.f : 0.f;
        in.handbrake = !clearBehind;
        in.steer = turnMoves_ == 0 ? 0.f : 1.f;
        if (moveTime_ > (turnMoves_ == 0 ? 2.5f : 1.6f) || stuck || !clearBehind) {
            turnBack_ = false;
            ++turnMoves_;
            moveTime_ = 0.f;
        }
    } else {
        in.throttle = 0.45f;
        in.steer = -1.f;
        if (moveTime_ > 2.5f || stuck) {
            turnBack_ = true;
            ++turnMoves_;
            moveTime_ = 0.f;
        }
    }
}

void Autopilot::Unstick(const VehicleController& car, const DrivingInput& in, float dt) {
    if (!onLeg_ || (phase_ != Phase::Drive && phase_ != Phase::RunUp)) {
        stuckFor_ = 0.f;
        return;
    }
    // Standing still on the gas, or pushing at something (each knock costs health).
    const bool pushing = in.throttle > 0.25f && (car.speed() < 3.f || (car.inContact() && car.speed() < 8.f));
    stuckFor_ = pushing ? stuckFor_ + (car.inContact() ? 2.f : 1.f) * dt : 0.f;
    if (stuckFor_ < 2.5f) return;
    // Against something: back off, swinging the nose toward where it wants
    // to go, then try again; further each time it sticks again soon after.
    stuckFor_ = 0.f;
    const bool again = Time::time() - lastStuck_ < 15.0;
    lastStuck_ = Time::time();
    Reverse((in.steer > 0.f ? -1.f : 1.f) * (again ? 1.f : 0.7f), again ? 3.f : 1.6f, false, AfterReverse::Replan);
}

}  // namespace app
