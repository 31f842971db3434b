#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/nav/NavMesh.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/traffic/LaneFollower.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {

constexpr float kKmh = 1.f / 3.6f;
constexpr float kNever = 1e30f;
// Straight road wanted before a speed gate, and the least that will do.
constexpr float kGateRunUp = 260.f;
constexpr float kGateMinRunUp = 150.f;
// Cash further apart than this along a road are not one run.
constexpr float kCashGap = 120.f;
constexpr float kCashReach = 250.f;
// The turn from the street into a ramp's run-up.
constexpr float kRampTurn = 5.f;
// How far from the ends of a lane (the middles of crossings) the bot joins it.
constexpr float kJoinMargin = 13.f;
// Seconds behind a car that does not move before the bot calls it a jam.
constexpr float kJamWait = 25.f;
// Visiting the same place twice running costs as much as this many metres.
constexpr float kRepeat = 2000.f;

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

Vec3 RightOf(const Vec3& f) { return {-f.z, 0.f, f.x}; }

}  // namespace

Autopilot::Autopilot() {
    // Room for the largest plans up front, so planning later allocates nothing.
    route_.reserve(512);
    spots_.reserve(64);
    corners_.reserve(512);
    cashSpots_.reserve(128);
    chain_.reserve(128);
    blocked_.reserve(JamWatch::kMaxJams);
}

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
    const float dt = Time::deltaTime();
    // A fresh car drops onto the road: let it land before driving off.
    if (waited_ < startDelay || car->resetting()) {
        waited_ += dt;
        controls.Override(in);
        return;
    }
    if (!surveyed_) surveyed_ = places_.Survey();
    router_.Sync(*net);
    watch_.Update(*car, places_, dt, Time::unscaledTime());
    jams_.Update(*net, dt);
    sinceJamCheck_ += dt;

    const Vec3 pos = car->transform().position();
    if (hasLast_) driven_ += glm::length(pos - last_);
    last_ = pos;
    hasLast_ = true;
    if (Time::time() >= nextReport_) {
        nextReport_ += 10.0;
        Log::Info("Autopilot: {:.0f} m driven, {:.0f} km/h at ({:.0f}, {:.0f})", driven_, car->speed(), pos.x, pos.z);
    }
    if (dt > 0.f) Drive(*car, in);
    controls.Override(in);
}

// ---- planning -----------------------------------------------------------------

bool Autopilot::Join(const VehicleController& car, LaneSpot& join) {
    const Vec3 pos = car.transform().position();
    const Vec3 fwd = Flat(car.transform().forward());
    const std::optional<LaneSpot> near = router_.Nearest(pos, fwd, 90.f);
    if (!near) return false;
    const float v = std::max(0.f, car.forwardSpeed());
    const float off = glm::distance(pos, LaneRouter::LanePoint(*near));
    // Joined well clear of the crossings, where cross traffic would have to wait for it.
    join = router_.AwayFromEnds(router_.Ahead(*near, std::clamp(8.f + 0.9f * v, 10.f, 35.f) + (off > 6.f ? off : 0.f)),
                                kJoinMargin);
    track_.Clear();
    driver_.Reset();
    track_.Add(pos);
    const Vec3 to = LaneRouter::LanePoint(join);
    // Far off the road: find the way round whatever stands between.
    NavMesh* mesh = NavMesh::Active();
    if (off > 12.f && mesh && mesh->FindPath(pos, to, corners_) && corners_.size() > 2) {
        for (size_t i = 1; i + 1 < corners_.size(); ++i) track_.LineTo(corners_[i], 8.f, 4.f);
        track_.LineTo(to, 8.f, 4.f);
    } else {
        track_.CurveTo(fwd, to, LaneRouter::LaneDirection(join), off > 6.f ? 10.f : Track::kNoLimit);
    }
    return true;
}

bool Autopilot::AppendLanes(const LaneSpot& from, const LaneSpot& to, float speedCap) {
    if (!router_.Route(from, to, route_)) return false;
    router_.AppendDrive(track_, from, route_, to, speedCap);
    return true;
}

// The way from `join` to `spot` is one straight road at least `minRun` long.
bool Autopilot::LinedUp(const LaneSpot& join, const LaneSpot& spot, float minRun) const {
    const float ahead = router_.CostTo(spot);
    if (ahead < minRun || ahead >= kNever) return false;
    float got = 0.f;
    const LaneSpot back = router_.Behind(spot, ahead, &got);
    return got >= ahead - 0.5f && back.lane == join.lane && std::abs(back.along - join.along) < 1.f;
}

float Autopilot::PlanSpeedGate(const LaneSpot& join, Leg& best) {
    float bestCost = kNever;
    for (size_t gi = 0; gi < places_.gates.size(); ++gi) {
        const GatePlace& g = places_.gates[gi];
        spots_.clear();
        router_.SpotsNear(g.centre, std::max(1.f, g.halfWidth - 1.f), spots_);
        for (const LaneSpot& s : spots_) {
            if (std::abs(glm::dot(LaneRouter::LaneDirection(s), g.axis)) < 0.95f) continue;
            Leg leg;
            leg.kind = Kind::SpeedGate;
            leg.target = static_cast<int>(gi);
            leg.spot = s;
            leg.after = 40.f;
            float cost;
            if (LinedUp(join, s, kGateMinRunUp)) {
                leg.entry = join;
                leg.runUp = router_.CostTo(s);
                cost = leg.runUp;
            } else {
                leg.entry = router_.Behind(s, kGateRunUp, &leg.runUp);
                if (leg.runUp < kGateMinRunUp) continue;
                cost = router_.CostTo(leg.entry) + leg.runUp;
            }
            if (leg.target == lastTarget_[static_cast<int>(Kind::SpeedGate)]) cost += kRepeat;
            if (cost < bestCost) {
                bestCost = cost;
                best = leg;
            }
        }
    }
    return bestCost;
}

float Autopilot::PlanCash(const LaneSpot& join, Leg& best) {
    // Every prop still there, on the lane that runs through it.
    cashSpots_.clear();
    for (size_t ci = 0; ci < places_.cash.size(); ++ci) {
        const CashPlace& c = places_.cash[ci];
        if (!c.available()) continue;
        spots_.clear();
        router_.SpotsNear(c.position, 1.2f, spots_);
        for (const LaneSpot& s : spots_) cashSpots_.push_back({static_cast<int>(ci), s, 0.f});
    }
    float bestCost = kNever;
    for (const CashSpot& first : cashSpots_) {
        // The props on the road straight on from this one, in order.
        chain_.clear();
        LaneSpot lane = first.spot;
        float offset = -first.spot.along;
        for (int step = 0; step < 12 && offset < kCashReach; ++step) {
            for (const CashSpot& c : cashSpots_)
                if (c.spot.lane == lane.lane) {
                    const float d = offset + c.spot.along;
                    if (d >= 0.f && d <= kCashReach) chain_.push_back({c.cash, c.spot, d});
                }
            offset += lane.lane.container->Length(lane.lane.lane);
            const int i = router_.IndexOf(lane.lane);
            const int next = i >= 0 ? router_.StraightNext(i) : -1;
            if (next < 0) break;
            lane = {router_.lane(next), 0.f};
        }
        std::sort(chain_.begin(), chain_.end(), [](const CashSpot& a, const CashSpot& b) { return a.at < b.at; });
        size_t n = 1;
        int close = 0;
        while (n < chain_.size() && chain_[n].at - chain_[n - 1].at <= kCashGap) {
            if (chain_[n].at - chain_[n - 1].at <= 45.f) ++close;
            ++n;
        }
        Leg leg;
        leg.kind = Kind::Cash;
        leg.target = first.cash;
        leg.spot = first.spot;
        leg.after = chain_.empty() ? 15.f : chain_[n - 1].at + 15.f;
        leg.count = static_cast<int>(n);
        float cost;
        if (LinedUp(join, first.spot, 30.f)) {
            leg.entry = join;
            cost = router_.CostTo(first.spot);
        } else {
            leg.entry = router_.Behind(first.spot, 60.f, &leg.runUp);
            cost = router_.CostTo(leg.entry) + leg.runUp;
        }
        // More props in one run, and props close together, are worth a detour.
        cost -= 200.f * static_cast<float>(n - 1) + 150.f * static_cast<float>(close);
        if (cost < bestCost) {
            bestCost = cost;
            best = leg;
            for (size_t k = 0; k < n && k < kMaxChain; ++k) best.chain[k] = chain_[k].cash;
        }
    }
    return bestCost;
}

float Autopilot::PlanDrift(Leg& best) {
    float bestCost = kNever;
    const Vec3 sides[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (size_t pi = 0; pi < places_.plazas.size(); ++pi) {
        const PlazaPlace& p = places_.plazas[pi];
        for (const Vec3& n : sides) {
            // Along the side with the plaza on the right, so the car turns in
            // without crossing the oncoming lane.
            const Vec3 d(-n.z, 0.f, n.x);
            const Vec3 street = p.centre + n * (p.half + places_.streetWidth * 0.5f);
            spots_.clear();
            router_.SpotsNear(street, places_.streetWidth * 0.5f, spots_);
            std::optional<LaneSpot> lane;
            float nearest = kNever;
            for (const LaneSpot& s : spots_) {
                if (glm::dot(LaneRouter::LaneDirection(s), d) < 0.95f) continue;
                const float out = glm::dot(LaneRouter::LanePoint(s) - p.centre, n);
                if (out < nearest) {
                    nearest = out;
                    lane = s;
                }
            }
            if (!lane) continue;
            for (const float along : {20.f, 0.f, 35.f, -20.f, -35.f}) {
                // Handbrake here; the car then slides round toward the middle.
                const Vec3 pull = p.centre + n * (p.half - 24.f) + d * along;
                const Vec3 slide = pull + d * 8.f - n * 9.f;
                const float reach = 16.f;
                const Vec3 rel = slide - p.centre;
                if (std::max(std::abs(rel.x), std::abs(rel.z)) > p.half - reach - 2.f) continue;
                if (!places_.Clear(slide, reach)) continue;
                const Vec3 in = pull - d * 20.f;
                float leave = lane->lane.container->Project(lane->lane.lane, in) - 60.f;
                if (leave < 12.f) continue;
                Leg leg;
                leg.kind = Kind::Drift;
                leg.target = static_cast<int>(pi);
                leg.entry = {lane->lane, leave};
                leg.a = in;
                leg.b = pull;
                leg.dir = d;
                leg.steer = 1.f;  // toward the middle, on the right
                float cost = router_.CostTo(leg.entry);
                if (leg.target == lastTarget_[static_cast<int>(Kind::Drift)]) cost += kRepeat;
                if (cost < bestCost) {
                    bestCost = cost;
                    best = leg;
                }
                break;
            }
        }
    }
    return bestCost;
}

float Autopilot::PlanJump(Leg& best) {
    float bestCost = kNever;
    for (size_t ri = 0; ri < places_.ramps.size(); ++ri) {
        const RampPlace& r = places_.ramps[ri];
        const Vec3 a = r.axis;
        // The street behind the run-up, on the lane that turns right into it.
        std::optional<LaneSpot> lane;
        float back = 0.f;
        for (float t = 50.f; t <= 110.f && !lane; t += 3.f) {
            spots_.clear();
            router_.SpotsNear(r.low - a * t, 1.5f, spots_);
            for (const LaneSpot& s : spots_) {
                const Vec3 d = LaneRouter::LaneDirection(s);
                if (std::abs(glm::dot(d, a)) < 0.15f && glm::dot(a, RightOf(d)) > 0.f) {
                    lane = s;
                    back = t;
                    break;
                }
            }
        }
        if (!lane) continue;
        // No mission zone on the way up or where the car comes down.
        if (!places_.ClearLine(r.low - a * back, r.lip + a * 70.f, 3.f)) continue;
        const float turnAt = lane->along - kRampTurn;
        if (turnAt < 10.f) continue;
        Leg leg;
        leg.kind = Kind::Jump;
        leg.target = static_cast<int>(ri);
        leg.entry = {lane->lane, turnAt};
        leg.a = r.low - a * (back - kRampTurn);
        leg.b = r.lip;
        leg.dir = a;
        float cost = router_.CostTo(leg.entry);
        if (leg.target == lastTarget_[static_cast<int>(Kind::Jump)]) cost += kRepeat;
        if (cost < bestCost) {
            bestCost = cost;
            best = leg;
        }
    }
    return bestCost;
}

bool Autopilot::BuildTrack(const VehicleController& car, bool freshBlocks) {
    if (freshBlocks) BlockJams();
    LaneSpot join;
    if (!Join(car, join)) return false;
    const float cruise = cruiseKmh * kKmh;
    switch (leg_.kind) {
        case Kind::SpeedGate:
        case Kind::Cash: {
            const float fast = leg_.kind == Kind::SpeedGate ? Track::kNoLimit : cashKmh * kKmh;
            const LaneSpot end = router_.Ahead(leg_.spot, leg_.after);
            router_.Search(join);
            // Already on the straight before it (a plan made again on the way): carry on.
            const bool onIt = router_.CostTo(leg_.spot) < router_.CostTo(leg_.entry);
            if (!onIt && !AppendLanes(join, leg_.entry, cruise)) return false;
            if (!AppendLanes(onIt ? join : leg_.entry, end, fast)) return false;
            track_.Finish(cornering, braking);
            leg_.moveAt = track_.length();
            return true;
        }
        case Kind::Drift: {
            if (!AppendLanes(join, leg_.entry, cruise)) return false;
            const float slide = driftKmh * kKmh;
            track_.CurveTo(LaneRouter::LaneDirection(leg_.entry), leg_.a, leg_.dir, slide);
            track_.LineTo(leg_.b, slide);
            const int mark = track_.size() - 1;
            track_.LineTo(leg_.b + leg_.dir * 15.f, slide);
            track_.Finish(cornering, braking);
            leg_.moveAt = track_.distanceAt(mark);
            return true;
        }
        case Kind::Jump: {
            if (!AppendLanes(join, leg_.entry, cruise)) return false;
            const RampPlace& r = places_.ramps[static_cast<size_t>(leg_.target)];
            track_.CurveTo(LaneRouter::LaneDirection(leg_.entry), leg_.a, leg_.dir,
                           std::sqrt(cornering * kRampTurn));
            const int turned = track_.size() - 1;
            track_.LineTo(r.low);
            track_.LineTo(r.lip);
            const int lip = track_.size() - 1;
            track_.LineTo(r.lip + leg_.dir * 70.f);
            track_.Finish(cornering, braking);
            // Full power from the last part of the turn on.
            leg_.moveAt = track_.distanceAt(turned) - 8.f;
            leg_.markAt = track_.distanceAt(lip);
            return true;
        }
    }
    return false;
}

bool Autopilot::PlanNextLeg(const VehicleController& car) {
    BlockJams();
    if (TryPlan(car)) return true;
    // Nowhere to go round the jams: through them, then.
    blocked_.clear();
    router_.Block(blocked_);
    return TryPlan(car);
}

bool Autopilot::TryPlan(const VehicleController& car) {
    LaneSpot join;
    if (!Join(car, join)) return false;
    router_.Search(join);
    for (int k = 0; k < 4; ++k) {
        const Kind kind = static_cast<Kind>((static_cast<int>(next_) + k) % 4);
        Leg leg;
        float cost = kNever;
        switch (kind) {
            case Kind::SpeedGate: cost = PlanSpeedGate(join, leg); break;
            case Kind::Cash: cost = PlanCash(join, leg); break;
            case Kind::Drift: cost = PlanDrift(leg); break;
            case Kind::Jump: cost = PlanJump(leg); break;
        }
        if (cost >= kNever) continue;
        leg_ = leg;
        if (!BuildTrack(car, false)) {
            lastTarget_[static_cast<int>(kind)] = leg.target;
            continue;
        }
        next_ = static_cast<Kind>((static_cast<int>(kind) + 1) % 4);
        // Read now: the charges live in the save, a look-up not for every frame.
        if (kind == Kind::Jump) leg_.charges = car.NitroCount();
        onLeg_ = true;
        ++legs_;
        phase_ = Phase::Drive;
        phaseTime_ = legTime_ = 0.f;
        replans_ = 0;
        LogLeg();
        return true;
    }
    return false;
}

void Autopilot::LogLeg() const {
    switch (leg_.kind) {
        case Kind::SpeedGate: {
            const GatePlace& g = places_.gates[static_cast<size_t>(leg_.target)];
            Log::Info("Autopilot: leg {}: speed gate {} after a {:.0f} m run-up (target {:.0f} km/h)", legs_, g.name,
                      leg_.runUp, CityPlaces::SpeedTarget());
            break;
        }
        case Kind::Cash: {
            std::string names;
            for (int k = 0; k < leg_.count && k < kMaxChain; ++k) {
                if (k) names += ", ";
                names += places_.cash[static_cast<size_t>(leg_.chain[k])].name;
            }
            Log::Info("Autopilot: leg {}: cash {}", legs_, names);
            break;
        }
        case Kind::Drift: {
            const PlazaPlace& p = places_.plazas[static_cast<size_t>(leg_.target)];
            Log::Info("Autopilot: leg {}: drift at plaza {},{}", legs_, p.x, p.z);
            break;
        }
        case Kind::Jump: {
            const RampPlace& r = places_.ramps[static_cast<size_t>(leg_.target)];
            const PlazaPlace& p = places_.plazas[static_cast<size_t>(r.plaza)];
            Log::Info("Autopilot: leg {}: jump off the {} at plaza {},{}", legs_, r.name, p.x, p.z);
            break;
        }
    }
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
        if (phaseTime_ >= 1.6f || !clear) {
            if (replanAfterReverse_)
                Replan(car);
            else
                StartPhase(Phase::Drive);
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
    const std::optional<LaneSpot> on = router_.Nearest(car.transform().position(), Flat(car.transform().forward()), 6.f);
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
    router_.Block(blocked_);
}

void Autopilot::Replan(const VehicleController& car) {
    phase_ = Phase::Drive;
    phaseTime_ = 0.f;
    if (++replans_ > 8 || !BuildTrack(car, true)) FinishLeg("given up: no way there from here");
}

void Autopilot::StartPhase(Phase p) {
    phase_ = p;
    phaseTime_ = 0.f;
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
            const bool crossing = router_.InJunction(car.transform().position(), places_.streetWidth * 0.6f);
            float limit = driver_.TrafficLimit(car, track_, net, !crossing, &blocker);
            if (creepFor_ > 0.f) {
                // Edging out into cross traffic that leaves no gap.
                creepFor_ -= dt;
                limit = 3.f;
            } else if (limit < 2.f && track_.SpeedAt(driver_.along()) > 3.f) {
                waitFor_ += dt;
                const bool standing = blocker && blocker->onLane() && blocker->speed() < 0.3f;
                if (waitFor_ > 4.f && SomeoneWaitsForUs(car, net) && !TrackDriver::CarBehind(car, net, 4.f)) {
                    // Each waiting for the other: back out of its way and let it by.
                    waitFor_ = 0.f;
                    reverseSteer_ = 0.f;
                    replanAfterReverse_ = false;
                    StartPhase(Phase::Reverse);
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
            if (leg_.kind == Kind::Drift)
                StartPhase(Phase::Slide);
            else if (leg_.kind == Kind::Jump) {
                StartPhase(Phase::RunUp);
                leg_.boosting = car.boosting();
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
            if (car.boosting() && !leg_.boosting) --leg_.charges;
            leg_.boosting = car.boosting();
            in.nitro = leg_.charges > 0 && !car.boosting() && facing > 0.9f && driver_.along() < leg_.markAt;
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
            if (v < 3.f || phaseTime_ > 6.f) FinishLeg(nullptr);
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
    stuckFor_ = car.speed() < 3.f && in.throttle > 0.25f ? stuckFor_ + dt : 0.f;
    if (stuckFor_ < 2.5f) return;
    // Against something: back off, turning the other way, then try again.
    stuckFor_ = 0.f;
    reverseSteer_ = in.steer > 0.f ? -0.7f : 0.7f;
    replanAfterReverse_ = true;
    StartPhase(Phase::Reverse);
}

}  // namespace app
