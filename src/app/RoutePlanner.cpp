/*
 * Chooses where the bot drives next and writes the track that takes it there. FindJoins lists the
 * cheapest ways on to the lanes, the router is searched from each of them, and a planner for the
 * kind of leg prices its places in metres of road. Build then picks a join again for the winning
 * leg and writes the track from the car's position to the end of the move. The planners and
 * LinedUp read the router's latest search, so Search must run for the right join before them. The
 * joins, route, corners and spot lists are members that later calls overwrite.
 */
#include "RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Track.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace app {
namespace {

// Stands for no way. It is so large that a float loses the penalties and bonuses added to it: 1e30
// + 2000 is still 1e30, so the comparisons with kNever hold after adding.
constexpr float kNever = 1e30f;
// Speeds (m/s) between places, through a run of cash and into a drift.
constexpr float kCruise = 65.f / 3.6f;
constexpr float kCashSpeed = 80.f / 3.6f;
constexpr float kDriftSpeed = 66.f / 3.6f;
// Sideways grip the bends are planned with, and the braking before them, m/s^2.
constexpr float kCornering = 6.5f;
constexpr float kBraking = 7.f;
// Straight road wanted before a speed gate, and the least that will do.
constexpr float kGateRunUp = 260.f;
constexpr float kGateMinRunUp = 150.f;
// Cash further apart than this along a road are not one run.
constexpr float kCashGap = 120.f;
// A run of cash is followed no further than this from its first prop.
constexpr float kCashReach = 250.f;
// The turn from the street into a ramp's run-up: tight, so the straight
// after it is as long as the street behind allows.
constexpr float kRampTurn = 5.f;
// How far from the ends of a lane (the middles of crossings) the bot joins it.
constexpr float kJoinMargin = 13.f;
// Joining a lane that runs into a jam costs as much as this many metres.
constexpr float kJammedJoin = 400.f;
// Visiting the same place twice running costs as much as this many metres.
constexpr float kRepeat = 2000.f;

// The heading on the ground with length 1, or zero for a vector that points straight up or down,
// which avoids dividing by zero.
Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0.f);
}

// With y up, facing +z gives -x as the right-hand side.
Vec3 RightOf(const Vec3& f) { return {-f.z, 0.f, f.x}; }

}  // namespace

RoutePlanner::RoutePlanner() {
    // Room for the largest plans up front, so planning later allocates nothing.
    route_.reserve(512);
    spots_.reserve(64);
    corners_.reserve(512);
    cashSpots_.reserve(128);
    chain_.reserve(128);
}

// Tries the kinds in a circle from `first`: with four kinds and first at 2, the order is 2, 3, 0,
// 1. The first kind that can be both planned and built wins, whatever the others would cost. `leg`
// is written only on success, but `track` may already be cleared or half written when this returns
// false.
bool RoutePlanner::PlanNext(const VehicleController& car, LegKind first, const int (&lastTarget)[kLegKinds],
                            Leg& leg, Track& track) {
    if (FindJoins(car) == 0) return false;
    for (int k = 0; k < kLegKinds; ++k) {
        const auto kind = static_cast<LegKind>((static_cast<int>(first) + k) % kLegKinds);
        const int last = lastTarget[static_cast<int>(kind)];
        // The best of the kind by every way on to the lanes: out of a plaza
        // the nearest lane is not always the one that leads there.
        Leg best;
        float bestCost = kNever;
        for (int j = 0; j < joinCount_; ++j) {
            const LaneSpot& join = joins_[j].spot;
            // The planners below measure their costs from this join, so the search has to come
            // first.
            router_.Search(join);
            Leg next;
            float cost = kNever;
            switch (kind) {
                case LegKind::SpeedGate: cost = PlanSpeedGate(join, last, next); break;
                case LegKind::Cash: cost = PlanCash(join, next); break;
                case LegKind::Drift: cost = PlanDrift(last, next); break;
                case LegKind::Jump: cost = PlanJump(last, next); break;
            }
            if (cost >= kNever) continue;
            // The price of reaching the lane is added here, since the planners count only from the
            // join onwards.
            cost += joins_[j].cost;
            if (cost < bestCost) {
                bestCost = cost;
                best = next;
            }
        }
        // When the cheapest leg of a kind can't be built, the next kind is tried, not the
        // second-best leg of the same kind.
        if (bestCost >= kNever || !Build(car, best, track)) continue;
        // Copied after Build, which fills in where on the track the move starts.
        leg = best;
        return true;
    }
    return false;
}

// Keeps the cheapest lanes within 90 m in joins_, sorted by cost, and returns how many there are.
// Callers give up on 0.
int RoutePlanner::FindJoins(const VehicleController& car) {
    const Vec3 pos = car.transform().position();
    const Vec3 fwd = Flat(car.transform().forward());
    const float v = std::max(0.f, car.forwardSpeed());
    joinCount_ = 0;
    for (int i = 0; i < router_.laneCount(); ++i) {
        const LaneRef& lane = router_.lane(i);
        float off = 0.f;
        const float along = lane.container->Project(lane.lane, pos, &off);
        if (off > 90.f) continue;
        // Turning round onto a lane going the other way is worth 40 m of
        // road; one that runs into a jam, a good deal more.
        float cost = off + 20.f * (1.f - glm::dot(fwd, LaneRouter::LaneDirection({lane, along})));
        if (router_.EndsBlocked(i)) cost += kJammedJoin;
        int at = joinCount_;
        while (at > 0 && joins_[at - 1].cost > cost) --at;
        // The list is full of cheaper lanes. Otherwise the dearer ones move back a place and the
        // last drops out when there is no room: in a full list of three costing 5, 9 and 20, a new
        // 7 comes second and the 20 goes.
        if (at >= kJoins) continue;
        for (int k = std::min(joinCount_, kJoins - 1); k > at; --k) joins_[k] = joins_[k - 1];
        joinCount_ = std::min(joinCount_ + 1, kJoins);
        // Joined a little ahead, well clear of the crossings (where cross
        // traffic would have to wait for it).
        const float lead = std::clamp(8.f + 0.9f * v, 10.f, 35.f) + (off > 6.f ? off : 0.f);
        joins_[at] = {router_.AwayFromEnds(router_.Ahead({lane, along}, lead), kJoinMargin), cost, off};
    }
    return joinCount_;
}

// Starts the track afresh at the car and leads it to the join. The callers append the lanes after
// it and call Finish last.
void RoutePlanner::WriteJoin(const VehicleController& car, const Join& join, Track& track) {
    const Vec3 pos = car.transform().position();
    track.Clear();
    track.Add(pos);
    const Vec3 to = LaneRouter::LanePoint(join.spot);
    // Far off the road: find the way round whatever stands between.
    NavMesh* mesh = NavMesh::Active();
    // Two corners are just a straight line from start to end, so the path is used only when it has
    // to bend round something. Without a mesh or a path the curve below is taken.
    if (join.off > 12.f && mesh && mesh->FindPath(pos, to, corners_) && corners_.size() > 2) {
        // The first and last corners are skipped: the car's position is already on the track and
        // the join is added after the loop.
        for (size_t i = 1; i + 1 < corners_.size(); ++i) track.LineTo(corners_[i], 8.f, 4.f);
        track.LineTo(to, 8.f, 4.f);
    } else {
        // Leaves along the car's heading and arrives along the lane's, so there is no kink at
        // either end. From more than 6 m off, the curve is held to 10 m/s.
        track.CurveTo(Flat(car.transform().forward()), to, LaneRouter::LaneDirection(join.spot),
                      join.off > 6.f ? 10.f : Track::kNoLimit);
    }
}

// The route is found before anything is added, so a failure here leaves the track as it was.
bool RoutePlanner::AppendLanes(Track& track, const LaneSpot& from, const LaneSpot& to, float speedCap) {
    if (!router_.Route(from, to, route_)) return false;
    router_.AppendDrive(track, from, route_, to, speedCap);
    return true;
}

// Tells whether the join already lies on the straight road before `spot`, at least `minRun` metres
// back. Needs the router's search to be from `join`.
bool RoutePlanner::LinedUp(const LaneSpot& join, const LaneSpot& spot, float minRun) const {
    const float ahead = router_.CostTo(spot);
    if (ahead < minRun || ahead >= kNever) return false;
    float got = 0.f;
    const LaneSpot back = router_.Behind(spot, ahead, &got);
    // Going straight back by the driven distance must end at the join. If the way is 180 m but the
    // straight goes back only 120 m, the route has a turn in it and the car is not lined up.
    return got >= ahead - 0.5f && back.lane == join.lane && std::abs(back.along - join.along) < 1.f;
}

// Returns the cost of the cheapest gate and fills `best`, or returns kNever and leaves `best`
// alone when no gate has enough road before it.
float RoutePlanner::PlanSpeedGate(const LaneSpot& join, int lastTarget, Leg& best) {
    float bestCost = kNever;
    for (size_t gi = 0; gi < places_.gates.size(); ++gi) {
        const GatePlace& g = places_.gates[gi];
        spots_.clear();
        router_.SpotsNear(g.centre, std::max(1.f, g.halfWidth - 1.f), spots_);
        for (const LaneSpot& s : spots_) {
            // Keeps lanes within about 18 degrees of the gate's axis, in either direction, and
            // drops those that cross it.
            if (std::abs(glm::dot(LaneRouter::LaneDirection(s), g.axis)) < 0.95f) continue;
            Leg leg;
            leg.kind = LegKind::SpeedGate;
            leg.target = static_cast<int>(gi);
            leg.spot = s;
            leg.after = 40.f;
            float cost;
            // A car already on the straight with 150 m or more to go carries on from where it is,
            // instead of going round for the full 260 m.
            if (LinedUp(join, s, kGateMinRunUp)) {
                leg.entry = join;
                leg.runUp = router_.CostTo(s);
                cost = leg.runUp;
            } else {
                leg.entry = router_.Behind(s, kGateRunUp, &leg.runUp);
                // The straight may end before the wanted run-up is reached; less than 150 m of it
                // rules this lane out.
                if (leg.runUp < kGateMinRunUp) continue;
                cost = router_.CostTo(leg.entry) + leg.runUp;
            }
            if (leg.target == lastTarget) cost += kRepeat;
            if (cost < bestCost) {
                bestCost = cost;
                best = leg;
            }
        }
    }
    return bestCost;
}

// Tries each prop as the start of a run, follows the road straight on from it and prices the whole
// run, so a longer run can beat a nearer single prop.
float RoutePlanner::PlanCash(const LaneSpot& join, Leg& best) {
    // Every prop still there, on the lane that runs through it.
    cashSpots_.clear();
    for (size_t ci = 0; ci < places_.cash.size(); ++ci) {
        const CashPlace& c = places_.cash[ci];
        if (!c.available()) continue;
        spots_.clear();
        router_.SpotsNear(c.position, 1.2f, spots_);
        // A prop within reach of two lanes gets an entry for each, as the run differs with the
        // lane it is driven on.
        for (const LaneSpot& s : spots_) cashSpots_.push_back({static_cast<int>(ci), s, 0.f});
    }
    float bestCost = kNever;
    for (const CashSpot& first : cashSpots_) {
        // The props on the road straight on from this one, in order.
        chain_.clear();
        LaneSpot lane = first.spot;
        // Distances count from the first prop. If it lies at 30 m on a 100 m lane, a prop at 70 m
        // is 40 m on; the next lane starts at offset 70, so one at 10 m there is 80 m on.
        float offset = -first.spot.along;
        // The limit on steps ends the walk even where very short lanes follow one another.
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
        // The props were gathered lane by lane in list order, so they need sorting before the gaps
        // between neighbours mean anything.
        std::sort(chain_.begin(), chain_.end(), [](const CashSpot& a, const CashSpot& b) { return a.at < b.at; });
        // The first prop is always in the chain at distance 0, so the count starts at 1. Props at
        // 0, 40 and 110 m make a run of 3 with one close pair, which takes 200 * 2 + 150 = 550 m
        // off the cost.
        size_t n = 1;
        int close = 0;
        while (n < chain_.size() && chain_[n].at - chain_[n - 1].at <= kCashGap) {
            if (chain_[n].at - chain_[n - 1].at <= 45.f) ++close;
            ++n;
        }
        Leg leg;
        leg.kind = LegKind::Cash;
        leg.target = first.cash;
        leg.spot = first.spot;
        // The drive ends 15 m past the last prop of the run, not of the chain, which may go on
        // beyond a wide gap.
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
        // The bonus can make the cost negative, which is fine as costs are only compared.
        if (cost < bestCost) {
            bestCost = cost;
            best = leg;
            // The stored chain is cut at kMaxChain while leg.count keeps the full number, so
            // readers must check both limits.
            for (size_t k = 0; k < n && k < static_cast<size_t>(Leg::kMaxChain); ++k) best.chain[k] = chain_[k].cash;
        }
    }
    return bestCost;
}

// Looks along the four sides of each plaza for a lane to turn in from and a clear patch to slide
// on. Returns kNever when no side has both.
float RoutePlanner::PlanDrift(int lastTarget, Leg& best) {
    float bestCost = kNever;
    // These point outwards from the plaza, one for each side.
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
                // Of the lanes going the right way, the one closest to the plaza is taken, so that
                // no other such lane lies between it and the turn.
                const float out = glm::dot(LaneRouter::LanePoint(s) - p.centre, n);
                if (out < nearest) {
                    nearest = out;
                    lane = s;
                }
            }
            if (!lane) continue;
            // Offsets along the side in order of preference. The first that fits ends the loop,
            // even if another would be cheaper to reach.
            for (const float along : {20.f, 0.f, 35.f, -20.f, -35.f}) {
                // Handbrake here; the car then slides round toward the middle.
                const Vec3 pull = p.centre + n * (p.half - 24.f) + d * along;
                const Vec3 slide = pull + d * 8.f - n * 9.f;
                const float reach = 16.f;
                const Vec3 rel = slide - p.centre;
                // The slide is allowed a 16 m circle plus 2 m to the plaza's edge. With half = 60
                // and along = 20, its centre is 27 m out and 28 m along, within the limit of 42 m.
                if (std::max(std::abs(rel.x), std::abs(rel.z)) > p.half - reach - 2.f) continue;
                if (!places_.Clear(slide, reach)) continue;
                const Vec3 in = pull - d * 20.f;
                // The car leaves the lane 60 m before it is level with the turn-in point, which
                // leaves room for a gentle curve. Under 12 m from the lane's start there is no
                // space for that.
                float leave = lane->lane.container->Project(lane->lane.lane, in) - 60.f;
                if (leave < 12.f) continue;
                Leg leg;
                leg.kind = LegKind::Drift;
                leg.target = static_cast<int>(pi);
                leg.entry = {lane->lane, leave};
                leg.a = in;
                leg.b = pull;
                leg.dir = d;
                leg.steer = 1.f;  // toward the middle, on the right
                float cost = router_.CostTo(leg.entry);
                if (leg.target == lastTarget) cost += kRepeat;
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

// Finds, for each ramp, a cross street behind it from which the car can turn right and drive
// straight up. Ramps without one, or with a blocked line, are passed over.
float RoutePlanner::PlanJump(int lastTarget, Leg& best) {
    float bestCost = kNever;
    for (size_t ri = 0; ri < places_.ramps.size(); ++ri) {
        const RampPlace& r = places_.ramps[ri];
        const Vec3 a = r.axis;
        // The street behind the run-up, on the lane that turns right into it.
        std::optional<LaneSpot> lane;
        float back = 0.f;
        // Steps of 3 m with a search radius of 1.5 m leave no gap along the line, so a lane
        // crossing it is not missed.
        for (float t = 50.f; t <= 110.f && !lane; t += 3.f) {
            spots_.clear();
            router_.SpotsNear(r.low - a * t, 1.5f, spots_);
            for (const LaneSpot& s : spots_) {
                const Vec3 d = LaneRouter::LaneDirection(s);
                // The lane must cross the ramp's axis within about 9 degrees of square, with the
                // ramp on its right.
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
        // The turn starts 5 m before the crossing point and ends 5 m past it on the ramp's axis,
        // as leg.a below: a street found 80 m back gives a straight of 75 m to the foot of the
        // ramp.
        const float turnAt = lane->along - kRampTurn;
        if (turnAt < 10.f) continue;
        Leg leg;
        leg.kind = LegKind::Jump;
        leg.target = static_cast<int>(ri);
        leg.entry = {lane->lane, turnAt};
        leg.a = r.low - a * (back - kRampTurn);
        leg.b = r.lip;
        leg.dir = a;
        float cost = router_.CostTo(leg.entry);
        if (leg.target == lastTarget) cost += kRepeat;
        if (cost < bestCost) {
            bestCost = cost;
            best = leg;
        }
    }
    return bestCost;
}

// Takes the cheapest way to `to` and `after` metres beyond it, with no speed cap on the lanes, so
// only the bends and the braking for them slow the car.
bool RoutePlanner::Race(const VehicleController& car, const LaneSpot& to, float after, Track& track) {
    if (FindJoins(car) == 0) return false;
    int pick = -1;
    float least = kNever;
    for (int j = 0; j < joinCount_; ++j) {
        router_.Search(joins_[j].spot);
        const float cost = router_.CostTo(to) + joins_[j].cost;
        if (cost < least) {
            least = cost;
            pick = j;
        }
    }
    if (pick < 0 || least >= kNever) return false;
    const LaneSpot join = joins_[pick].spot;
    WriteJoin(car, joins_[pick], track);
    if (!AppendLanes(track, join, router_.Ahead(to, after), Track::kNoLimit)) return false;
    track.Finish(kCornering, kBraking);
    return true;
}

bool RoutePlanner::Build(const VehicleController& car, Leg& leg, Track& track) {
    // On to the lanes where the way to the leg is shortest.
    if (FindJoins(car) == 0) return false;
    int pick = -1;
    float least = kNever;
    for (int j = 0; j < joinCount_; ++j) {
        router_.Search(joins_[j].spot);
        // The car may already be past the entry and on the straight, where going back to the entry
        // would be a long way round; the nearer of the two decides the join.
        const float cost = std::min(router_.CostTo(leg.entry), router_.CostTo(leg.spot)) + joins_[j].cost;
        if (cost < least) {
            least = cost;
            pick = j;
        }
    }
    if (pick < 0) return false;
    const LaneSpot join = joins_[pick].spot;
    WriteJoin(car, joins_[pick], track);
    switch (leg.kind) {
        case LegKind::SpeedGate:
        case LegKind::Cash: {
            const float fast = leg.kind == LegKind::SpeedGate ? Track::kNoLimit : kCashSpeed;
            const LaneSpot end = router_.Ahead(leg.spot, leg.after);
            // The loop above leaves the router searched from the last join it tried, not the
            // picked one, so the costs compared next need a new search.
            router_.Search(join);
            // Already on the straight before it (a plan made again on the way): carry on.
            const bool onIt = router_.CostTo(leg.spot) < router_.CostTo(leg.entry);
            // Cruises to the entry, then takes the run itself at the faster speed. On the straight
            // already, the first part is left out and the run starts at the join.
            if (!onIt && !AppendLanes(track, join, leg.entry, kCruise)) return false;
            if (!AppendLanes(track, onIt ? join : leg.entry, end, fast)) return false;
            track.Finish(kCornering, kBraking);
            // A gate or a run of cash has no separate move, so the mark is put at the end of the
            // track.
            leg.moveAt = track.length();
            return true;
        }
        case LegKind::Drift: {
            if (!AppendLanes(track, join, leg.entry, kCruise)) return false;
            const float slide = kDriftSpeed;
            track.CurveTo(LaneRouter::LaneDirection(leg.entry), leg.a, leg.dir, slide);
            track.LineTo(leg.b, slide);
            // The pull point's index is kept before the track is extended; its distance is read
            // only after Finish.
            const int mark = track.size() - 1;
            track.LineTo(leg.b + leg.dir * 15.f, slide);
            track.Finish(kCornering, kBraking);
            leg.moveAt = track.distanceAt(mark);
            return true;
        }
        case LegKind::Jump: {
            if (!AppendLanes(track, join, leg.entry, kCruise)) return false;
            const RampPlace& r = places_.ramps[static_cast<size_t>(leg.target)];
            // The top speed for a 5 m bend at the planned grip: sqrt(6.5 * 5) is about 5.7 m/s, or
            // 20 km/h.
            track.CurveTo(LaneRouter::LaneDirection(leg.entry), leg.a, leg.dir,
                           std::sqrt(kCornering * kRampTurn));
            const int turned = track.size() - 1;
            track.LineTo(r.low);
            track.LineTo(r.lip);
            const int lip = track.size() - 1;
            // The same 70 m past the lip that PlanJump checked for zones; change the two together.
            track.LineTo(r.lip + leg.dir * 70.f);
            track.Finish(kCornering, kBraking);
            // Full power from the last part of the turn on.
            leg.moveAt = track.distanceAt(turned) - 8.f;
            leg.markAt = track.distanceAt(lip);
            return true;
        }
    }
    return false;
}

// Drives to any point: along the lanes to the one nearest the target, then across open ground.
// Fails when no lane is found within 200 m of the target or none of the joins leads there.
bool RoutePlanner::PlanTo(const VehicleController& car, const Vec3& target, Track& track) {
    if (FindJoins(car) == 0) return false;
    const std::optional<LaneSpot> near = router_.Nearest(target, Vec3(0.f), 200.f);
    if (!near) return false;
    const LaneSpot end = router_.AwayFromEnds(*near, kJoinMargin);
    int pick = -1;
    float least = kNever;
    for (int j = 0; j < joinCount_; ++j) {
        router_.Search(joins_[j].spot);
        const float cost = router_.CostTo(end) + joins_[j].cost;
        if (cost < least) {
            least = cost;
            pick = j;
        }
    }
    if (pick < 0) return false;
    const LaneSpot join = joins_[pick].spot;
    WriteJoin(car, joins_[pick], track);
    if (!AppendLanes(track, join, end, kCruise)) return false;
    const Vec3 from = LaneRouter::LanePoint(end);
    NavMesh* mesh = NavMesh::Active();
    // Between the lane and the target the mesh leads round obstacles. If it gives no bend, or no
    // path, the track goes straight to the target.
    if (mesh && mesh->FindPath(from, target, corners_) && corners_.size() > 2)
        for (size_t i = 1; i + 1 < corners_.size(); ++i) track.LineTo(corners_[i], 8.f, 4.f);
    track.LineTo(target, 8.f, 4.f);
    track.Finish(kCornering, kBraking);
    return true;
}

void RoutePlanner::LogLeg(int number, const Leg& leg) const {
    switch (leg.kind) {
        case LegKind::SpeedGate: {
            // leg.target is an index into the list for the leg's own kind, so it means nothing
            // without leg.kind.
            const GatePlace& g = places_.gates[static_cast<size_t>(leg.target)];
            Log::Info("Autopilot: leg {}: speed gate {} after a {:.0f} m run-up (target {:.0f} km/h)", number, g.name,
                      leg.runUp, CityPlaces::SpeedTarget());
            break;
        }
        case LegKind::Cash: {
            std::string names;
            // Stops at the end of the stored chain, since a long run counts more props than it
            // stores.
            for (int k = 0; k < leg.count && k < Leg::kMaxChain; ++k) {
                if (k) names += ", ";
                names += places_.cash[static_cast<size_t>(leg.chain[k])].name;
            }
            Log::Info("Autopilot: leg {}: cash {}", number, names);
            break;
        }
        case LegKind::Drift: {
            const PlazaPlace& p = places_.plazas[static_cast<size_t>(leg.target)];
            Log::Info("Autopilot: leg {}: drift at plaza {},{}", number, p.x, p.z);
            break;
        }
        case LegKind::Jump: {
            const RampPlace& r = places_.ramps[static_cast<size_t>(leg.target)];
            const PlazaPlace& p = places_.plazas[static_cast<size_t>(r.plaza)];
            Log::Info("Autopilot: leg {}: jump off the {} at plaza {},{}", number, r.name, p.x, p.z);
            break;
        }
    }
}

}  // namespace app
