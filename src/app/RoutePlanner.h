#pragma once
// Where the driver bot goes next and the way there. A leg is one visit: a
// speed gate at the end of a long straight run-up, a plaza to drift in, a
// run of cash props along one road, or a ramp to jump off. Of each kind it
// takes the place nearest by road (not the one it has just been to), and
// writes the drive into a Track: along the lanes from where the car is,
// then the move the place asks for (into the plaza, round into the ramp's
// run-up, on through the gate or the props).
#include <vector>

#include "CityPlaces.h"
#include "LaneRouter.h"
#include "platform/core/Math.h"

namespace platform {
class VehicleController;
}

namespace app {

class Track;

// In the order the bot goes round them.
enum class LegKind { SpeedGate, Drift, Cash, Jump };
inline constexpr int kLegKinds = 4;

struct Leg {
    static constexpr int kMaxChain = 8;

    LegKind kind = LegKind::SpeedGate;
    int target = -1;    // gate, plaza, first cash prop or ramp
    LaneSpot entry;     // where the part on the lanes ends
    LaneSpot spot;      // gate, cash: the place itself on its lane
    float runUp = 0.f;  // metres of straight before it
    float after = 0.f;  // metres on past it
    // Drift: where the car enters the plaza and where it pulls the handbrake;
    // jump: where it has turned into the run-up and the ramp's lip.
    platform::Vec3 a{0.f}, b{0.f};
    platform::Vec3 dir{0.f};  // drift: the way in; jump: up the ramp
    float steer = 0.f;        // drift: the side it slides round to
    float moveAt = 0.f;       // track distance where the move starts
    float markAt = 0.f;       // jump: track distance of the lip
    int count = 0;            // cash: props in the run, in `chain`
    int chain[kMaxChain] = {};
};

class RoutePlanner {
public:
    RoutePlanner();

    // Reads the loaded city; false while there is none.
    bool Survey() { return surveyed_ = places_.Survey(); }
    bool surveyed() const { return surveyed_; }
    CityPlaces& places() { return places_; }
    const CityPlaces& places() const { return places_; }
    LaneRouter& router() { return router_; }
    const LaneRouter& router() const { return router_; }

    // The best leg of the first kind, from `first` round, that the car can
    // reach from where it is, its track written into `track`; false when
    // there is none. `lastTarget` (one a kind) is the place just visited,
    // taken again only for want of another.
    bool PlanNext(const platform::VehicleController& car, LegKind first, const int (&lastTarget)[kLegKinds],
                  Leg& leg, Track& track);
    // The track of `leg` again, from where the car is now.
    bool Build(const platform::VehicleController& car, Leg& leg, Track& track);
    // The way to `target` off the road (a mission zone in a plaza): along
    // the lanes to the spot nearest it, then round whatever stands between
    // by the navigation mesh; false when there is none.
    bool PlanTo(const platform::VehicleController& car, const platform::Vec3& target, Track& track);
    // Flat out along the lanes from the car to `to` and `after` metres on
    // (a getaway); false when there is no way.
    bool Race(const platform::VehicleController& car, const LaneSpot& to, float after, Track& track);
    // Its line in the log.
    void LogLeg(int number, const Leg& leg) const;

private:
    struct CashSpot {
        int cash = -1;
        LaneSpot spot;
        float at = 0.f;  // metres from the first prop of a run
    };
    // A lane spot the car could join, and what getting onto it costs in
    // metres (further off, or the other way from where it points, costs more).
    struct Join {
        LaneSpot spot;
        float cost = 0.f;
        float off = 0.f;
    };
    static constexpr int kJoins = 4;

    // The few best lanes to join from where the car is; how many.
    int FindJoins(const platform::VehicleController& car);
    // The way from the car onto `join`, as the track's start.
    void WriteJoin(const platform::VehicleController& car, const Join& join, Track& track);
    bool AppendLanes(Track& track, const LaneSpot& from, const LaneSpot& to, float speedCap);
    // The way from `join` (the last search's start) to `spot` is one
    // straight road at least `minRun` long.
    bool LinedUp(const LaneSpot& join, const LaneSpot& spot, float minRun) const;

    // Each gives the cost (metres, less what makes a place worth more) of
    // its kind's best leg by the last search, and that leg.
    float PlanSpeedGate(const LaneSpot& join, int lastTarget, Leg& best);
    float PlanCash(const LaneSpot& join, Leg& best);
    float PlanDrift(int lastTarget, Leg& best);
    float PlanJump(int lastTarget, Leg& best);

    CityPlaces places_;
    LaneRouter router_;
    bool surveyed_ = false;
    std::vector<int> route_;
    std::vector<LaneSpot> spots_;
    std::vector<platform::Vec3> corners_;
    std::vector<CashSpot> cashSpots_, chain_;
    Join joins_[kJoins];
    int joinCount_ = 0;
};

}  // namespace app
