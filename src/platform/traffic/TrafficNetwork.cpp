/*
 * Turns registered lane containers into one drivable graph and decides which cars may enter an
 * intersection at the same time. Adding, removing or changing a container only sets a dirty flag;
 * the getters that go through EnsureBuilt work on the rebuilt graph. Build numbers the usable
 * lanes, links and connects them, melts nearby ends into junctions, has BuildMovements work out
 * which ways through each junction clash, and finally relinks the cars. At run time a car asks
 * RequestJunction until it is let in, then gives the place back with LeaveJunction, or drops its
 * place in the queue with CancelJunctionRequest. Obstacles keeps a separate list of bodies,
 * refreshed once per physics step.
 */
#include "platform/traffic/TrafficNetwork.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/LaneFollower.h"

namespace platform {

namespace {

// Height is left out, so a point on a bridge is as near as the street right below it.
float HorizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Where lane `a` meets the straight start of lane `b` (both continued as
// lines if need be), the car cuts the corner with a curve of about `radius`.
LaneConnector MakeConnector(const std::vector<Vec3>& a, float aLength, const std::vector<Vec3>& b,
                            float bFirstSegment, float radius) {
    // Needs at least two distinct points at the end of `a` and at the start of `b`, since the
    // directions come from normalized differences.
    LaneConnector c;
    const size_t n = a.size();
    const Vec3 p = a[n - 1], q = b[0];
    const Vec3 dA = glm::normalize(p - a[n - 2]);
    const Vec3 dB = glm::normalize(b[1] - q);
    const float lastSegment = glm::distance(p, a[n - 2]);
    // The fallback when no corner can be cut: leave at the very end of `a`, join at the very start
    // of `b`, and bridge whatever lies between.
    c.exit = aLength;
    c.entry = 0.f;
    // The meeting point is sought in the ground plane, because two lanes at different slopes
    // seldom meet in space. A vertical segment has no ground direction, and the length test keeps
    // it from being normalized.
    Vec2 da(dA.x, dA.z), db(dB.x, dB.z);
    if (glm::length(da) > 1e-4f && glm::length(db) > 1e-4f) {
        da = glm::normalize(da);
        db = glm::normalize(db);
        const float cross = da.x * db.y - da.y * db.x;
        // The cross product is the sine of the angle between the lanes. Below 0.2 (about 11.5
        // degrees) they are nearly parallel, the meeting point runs far off, and the division
        // would blow up.
        if (std::abs(cross) > 0.2f) {
            // Solves p + da * t = q + db * u: crossing both sides with `db` leaves t, crossing
            // them with `da` leaves u.
            const Vec2 r(q.x - p.x, q.z - p.z);
            const float t = (r.x * db.y - r.y * db.x) / cross;  // meeting point past a's end
            const float u = (r.x * da.y - r.y * da.x) / cross;  // meeting point along b
            // The cut may reach back no farther than the last segment of `a` and forward no
            // farther than the first segment of `b`, as the straight-line reckoning holds only
            // there.
            float rad = std::min({radius, t + lastSegment, bFirstSegment - u});
            // A radius of at least t keeps the exit from lying past the end of `a`, and one of at
            // least -u keeps the entry from lying before the start of `b`. Cuts under half a metre
            // are not made.
            if (rad >= std::max({t, -u, 0.5f})) {
                // With `a` 50 m long, t = 4, u = -4, a radius of 6 and long segments, the car
                // leaves at 50 + 4 - 6 = 48 and enters at -4 + 6 = 2. With a radius of 3 the test
                // above fails and it leaves at 50 and enters at 0.
                c.exit = aLength + t - rad;
                c.entry = u + rad;
            }
        }
    }
    c.c0 = p + dA * (c.exit - aLength);
    c.c3 = q + dB * c.entry;
    const float chord = glm::distance(c.c0, c.c3);
    const float handle = chord * 0.4f;
    // The inner points lie on the two lane directions, so the curve sets off along `a` and arrives
    // along `b` without a kink.
    c.c1 = c.c0 + dA * handle;
    c.c2 = c.c3 - dB * handle;
    // A curve is longer than its chord and shorter than the polygon through its four points, so
    // the mean of the two serves as its length. Ends that practically touch count as no distance
    // at all.
    c.length = chord < 0.05f ? 0.f
                             : 0.5f * (chord + glm::distance(c.c0, c.c1) + glm::distance(c.c1, c.c2) +
                                       glm::distance(c.c2, c.c3));
    const float cosTurn = glm::clamp(glm::dot(dA, dB), -1.f, 1.f);
    // 0 going straight on, 1 for a right angle, 2 for turning right round.
    c.bend = 1.f - cosTurn;
    return c;
}

// Finds the representative of a set in a union-find forest; a root is its own parent. Each step
// also hangs the node on its grandparent, which shortens the chain for later lookups.
int Root(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i) {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}
}  // namespace

TrafficNetwork* TrafficNetwork::Current() { return &World::Current().Service<TrafficNetwork>(); }

// A number that names no junction gives the origin, so callers should check the number first if
// that matters.
Vec3 TrafficNetwork::JunctionCentre(int junction) {
    EnsureBuilt();
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return Vec3(0.f);
    return junctions_[static_cast<size_t>(junction)].centre;
}

// The list is a snapshot shared by everyone who asks during the same physics step. The reference
// stays the same but its contents are replaced at a later step, so nobody should keep pointers
// into it.
const std::vector<TrafficObstacle>& TrafficNetwork::Obstacles() {
    PhysicsWorld* physics = PhysicsWorld::TryGet();
    if (!physics) {
        obstacles_.clear();
        return obstacles_;
    }
    // Without this early return each car asking in a step would walk through the bodies again. A
    // body that changes within the step shows up only after the next one.
    if (physics->stepCount() == obstacleStep_) return obstacles_;
    obstacleStep_ = physics->stepCount();
    obstacles_.clear();
    // Room for every body a chase or a pile-up brings, once.
    if (obstacles_.capacity() < physics->bodies().size()) obstacles_.reserve(physics->bodies().size() + 64);
    auto add = [this](const Rigidbody* rb) {
        // Tells whether `box` has been set: the first active collider must replace it, as growing
        // an unset box could drag in a place where nothing stands. A body with no active collider
        // is left out.
        bool any = false;
        Bounds box;
        for (const Collider* c : rb->colliders()) {
            if (!c->isActiveAndEnabled()) continue;
            if (any)
                box.Encapsulate(c->bounds());
            else
                box = c->bounds();
            any = true;
        }
        // Size is judged by the longer horizontal half extent, so height plays no part: a thin
        // tall pole is small and a long low barrier is large.
        const float half = std::max(box.extents.x, box.extents.z);
        if (any && half >= minObstacleHalfSize && half <= maxObstacleHalfSize)
            obstacles_.push_back({rb, box.center, box.extents});
    };
    // Bodies that physics moves (a kinematic one is moved by its owner, who
    // keeps out of the way: lane cars, lifts, doors), and the lane cars that
    // have given up their place.
    for (const Rigidbody* rb : physics->bodies()) {
        if (!rb->inSimulation() || rb->isKinematic()) continue;
        const LaneFollower* f = rb->gameObject().GetComponent<LaneFollower>();
        if (!f || !f->released()) add(rb);
    }
    for (const LaneFollower* f : followers_)
        if (f->body_ && f->container_ && f->gaveWay_ && f->body_->inSimulation()) add(f->body_);
    return obstacles_;
}

// Registering twice is harmless: the list keeps one entry, and the second call merely asks for a
// rebuild.
void TrafficNetwork::Add(LaneContainer* c) {
    if (std::find(containers_.begin(), containers_.end(), c) == containers_.end()) containers_.push_back(c);
    dirty_ = true;
}

void TrafficNetwork::Remove(LaneContainer* c) {
    std::erase(containers_, c);
    // From lane 0 on means the cars on any lane of this container, as none of them will exist in
    // the graph.
    DropFollowersOn(c, 0);
    dirty_ = true;
}

void TrafficNetwork::Changed(LaneContainer* c) {
    // Only cars whose lane index no longer exists, or whose lane has become unusable, are dropped.
    // The others stay on and are relinked by the next build.
    DropFollowersOn(c, c->laneCount());
    dirty_ = true;
}

void TrafficNetwork::DropFollowersOn(LaneContainer* c, int fromLane) {
    for (size_t i = 0; i < followers_.size();) {
        LaneFollower* f = followers_[i];
        const LaneRef cur = f->lane();
        if (cur.container == c && (cur.lane >= fromLane || !c->Valid(cur.lane))) {
            // Removal moves the last follower into the freed slot, so the index advances only if
            // this slot still holds the same car. With A, B, C and A leaving, C lands in slot 0
            // and must be looked at next.
            f->LaneLost();  // may take it out of followers_
            if (i < followers_.size() && followers_[i] == f) ++i;
        } else {
            ++i;
        }
    }
}

void TrafficNetwork::Add(LaneFollower* f) {
    if (std::find(followers_.begin(), followers_.end(), f) == followers_.end()) followers_.push_back(f);
}

// Fills the gap with the last entry instead of shifting, which is quick but does not keep the
// order. DropFollowersOn relies on this when it looks at the same slot again.
void TrafficNetwork::Remove(LaneFollower* f) {
    auto it = std::find(followers_.begin(), followers_.end(), f);
    if (it == followers_.end()) return;
    *it = followers_.back();
    followers_.pop_back();
}

int TrafficNetwork::laneCount() {
    EnsureBuilt();
    return static_cast<int>(lanes_.size());
}

int TrafficNetwork::junctionCount() {
    EnsureBuilt();
    return static_cast<int>(junctions_.size());
}

const std::vector<LaneRef>& TrafficNetwork::lanes() {
    EnsureBuilt();
    return lanes_;
}

int TrafficNetwork::JunctionAtEnd(const LaneRef& lane) {
    EnsureBuilt();
    if (!lane || !lane.container->Valid(lane.lane)) return -1;
    return lane.container->runtime(lane.lane).endJunction;
}

// The lane must be valid, unlike in JunctionAtEnd, which checks it. The reference points into the
// lane's runtime data, whose links are cleared and refilled by the next build.
const std::vector<LaneRef>& TrafficNetwork::Links(const LaneRef& lane) {
    EnsureBuilt();
    return lane.container->runtime(lane.lane).links;
}

// Entry k belongs to entry k of Links for the same lane.
const std::vector<LaneConnector>& TrafficNetwork::Connectors(const LaneRef& lane) {
    EnsureBuilt();
    return lane.container->runtime(lane.lane).connectors;
}

void TrafficNetwork::Build() {
    // Cleared before the work starts, so a change reported while the build runs still leaves the
    // flag set for another one.
    dirty_ = false;
    lanes_.clear();
    cumulative_.clear();
    float total = 0.f;
    for (LaneContainer* c : containers_) {
        for (int l = 0; l < c->laneCount(); ++l) {
            // Unusable lanes are reset as well, otherwise they would keep links and numbers from
            // the build before. They keep global at -1 and get no place in `lanes_`.
            auto& r = c->runtime(l);
            r.links.clear();
            r.connectors.clear();
            r.stopAt = r.length;
            r.endJunction = -1;
            r.global = -1;
            if (!r.valid) continue;
            r.global = static_cast<int>(lanes_.size());
            lanes_.push_back({c, l});
            total += r.length;
            // Running sums of length, in step with `lanes_`: lanes of 100, 50 and 200 m give 100,
            // 150, 350. RandomPointInRing searches them.
            cumulative_.push_back(total);
        }
    }

    auto registered = [this](LaneContainer* c) {
        return std::find(containers_.begin(), containers_.end(), c) != containers_.end();
    };
    for (const LaneRef& ref : lanes_) {
        LaneContainer* c = ref.container;
        auto& r = c->runtime(ref.lane);
        const Lane& authored = c->lanes[static_cast<size_t>(ref.lane)];
        for (size_t k = 0; k < authored.next.size(); ++k) {
            const LaneLink& link = authored.next[k];
            // A link whose handle index is zero names no container and means a lane of the same
            // one. This has to be told apart from a container that was named but has since gone.
            const bool elsewhere = link.container.GetHandle().index != 0;
            if (elsewhere && !link.container) continue;  // that container is gone (a scene unloading)
            LaneContainer* target = elsewhere ? link.container.Get() : c;
            // A target that is not registered has no entry in `lanes_`, and linking to it would
            // give later steps a lane without a valid number.
            if (!registered(target) || !target->Valid(link.lane)) {
                Log::Error("LaneContainer '{}': lanes[{}].next[{}] leads to lane {} of '{}', which is not a usable lane",
                           c->gameObject().name(), ref.lane, k, link.lane, target->gameObject().name());
                continue;
            }
            r.links.push_back({target, link.lane});
        }
        // Authored links, even if none of them proved usable, rule out automatic ones. A radius of
        // zero or less turns automatic linking off.
        if (!authored.next.empty() || c->autoLinkRadius <= 0.f) continue;
        // Lanes starting near the end are taken; if none starts that near (a
        // wide road's outer lane), those within the intersection's reach. The
        // same road coming back (both of its ends near ours) is taken only at
        // a dead end, where the car turns round.
        const Vec3 end = r.world.back(), start = r.world.front();
        const float radius = c->autoLinkRadius;
        // With a radius of 3 and a junction radius of 10 this is 10: a lane starting 7 m away is
        // passed over at first and taken in the second pass, provided the first found nothing.
        const float wide = std::max(2.f * radius, c->junctionRadius);
        LaneRef reverse;
        for (int pass = 0; pass < 2 && r.links.empty(); ++pass) {
            const float reach = pass == 0 ? radius : wide;
            for (const LaneRef& other : lanes_) {
                // A lane never links to itself here, so a closed loop needs an authored link to go
                // round.
                if (other == ref) continue;
                const auto& o = other.container->runtime(other.lane);
                const float toStart = glm::distance(o.world.front(), end);
                if (toStart > wide) continue;
                // The way back is noted whichever pass meets it, but is used below only if both
                // passes leave the lane without links.
                if (glm::distance(o.world.back(), start) <= wide) {
                    reverse = other;
                    continue;
                }
                if (toStart <= reach) r.links.push_back(other);
            }
        }
        if (r.links.empty() && reverse) r.links.push_back(reverse);
    }

    // Needs the links of the loop above. Connectors are pushed in the order of the links, because
    // later code pairs the two by index.
    for (const LaneRef& ref : lanes_) {
        auto& r = ref.container->runtime(ref.lane);
        r.connectors.clear();
        r.stopAt = r.length;
        for (const LaneRef& to : r.links) {
            const auto& n = to.container->runtime(to.lane);
            r.connectors.push_back(MakeConnector(r.world, r.length, n.world, n.at[1], ref.container->turnRadius));
            // The earliest exit counts, since the car may take any of the links: exits at 48 and
            // 46 m put the stopping point at 46. BuildMovements may pull it back further.
            r.stopAt = std::min(r.stopAt, r.connectors.back().exit);
        }
    }

    // Lane ends and the starts they lead to melt into intersections.
    const int nodes = static_cast<int>(lanes_.size()) * 2;  // 2g: start of g, 2g+1: its end
    scratch_.resize(static_cast<size_t>(nodes));
    // Every node starts as a set of its own. Lane 3, for example, owns node 6 for its start and
    // node 7 for its end.
    std::iota(scratch_.begin(), scratch_.end(), 0);
    for (const LaneRef& ref : lanes_) {
        const auto& r = ref.container->runtime(ref.lane);
        for (const LaneRef& to : r.links) {
            // Joining the end of a lane to the start of each lane it leads to also brings together
            // lanes that share a target, even if their ends lie far apart.
            const int a = Root(scratch_, 2 * r.global + 1);
            const int b = Root(scratch_, 2 * to.container->runtime(to.lane).global);
            if (a != b) scratch_[static_cast<size_t>(a)] = b;
        }
    }
    // Ends that lie close together are one crossing even where no link joins
    // them (a lane that only goes straight on over a crossing street).
    for (size_t i = 0; i < lanes_.size(); ++i) {
        const auto& a = lanes_[i].container->runtime(lanes_[i].lane);
        // A lane that leads nowhere has no movement through a crossing, so its end joins nothing.
        if (a.links.empty()) continue;
        for (size_t k = i + 1; k < lanes_.size(); ++k) {
            const auto& b = lanes_[k].container->runtime(lanes_[k].lane);
            if (b.links.empty()) continue;
            // The larger of the two radii decides, so the result does not depend on which lane
            // comes first.
            const float radius = std::max(lanes_[i].container->junctionRadius, lanes_[k].container->junctionRadius);
            if (glm::distance(a.world.back(), b.world.back()) > radius) continue;
            const int ra = Root(scratch_, 2 * a.global + 1), rb = Root(scratch_, 2 * b.global + 1);
            if (ra != rb) scratch_[static_cast<size_t>(ra)] = rb;
        }
    }
    junctions_.clear();
    // Roots are scattered over the node numbers; this table gives them dense junction numbers in
    // the order the lanes meet them.
    std::vector<int> idOfRoot(static_cast<size_t>(nodes), -1);
    std::vector<int> members;
    for (const LaneRef& ref : lanes_) {
        auto& r = ref.container->runtime(ref.lane);
        if (r.links.empty()) continue;
        const int root = Root(scratch_, 2 * r.global + 1);
        int& id = idOfRoot[static_cast<size_t>(root)];
        if (id < 0) {
            id = static_cast<int>(junctions_.size());
            junctions_.emplace_back();
            members.push_back(0);
        }
        r.endJunction = id;
        // Only lane ends are summed, not the starts that also belong to the set, so the centre is
        // the mean of the points where cars arrive.
        junctions_[static_cast<size_t>(id)].centre += r.world.back();
        ++members[static_cast<size_t>(id)];
    }
    for (size_t j = 0; j < junctions_.size(); ++j) junctions_[j].centre /= static_cast<float>(members[j]);

    // Needs the final junction numbers and connectors, and writes the movement number into each
    // connector.
    BuildMovements();

    // Junctions, movements and links have been numbered afresh, so what a car remembered of them
    // no longer holds. This must come last, when everything it could look up is in place.
    for (LaneFollower* f : followers_) f->Relink();
}

// Samples each link as a path, compares the paths of a junction pair by pair, and then moves
// stopping points back out of the way of crossing paths.
void TrafficNetwork::BuildMovements() {
    // Each movement as points along the way a car's centre takes from just
    // before it leaves its lane until it is clear of the crossing.
    struct Path {
        int entry, exit;
        size_t first, count;
    };
    std::vector<Vec3> points;
    std::vector<Path> paths;
    std::vector<std::vector<int>> byJunction(junctions_.size());
    for (const LaneRef& ref : lanes_) {
        auto& r = ref.container->runtime(ref.lane);
        if (r.endJunction < 0) continue;
        Junction& j = junctions_[static_cast<size_t>(r.endJunction)];
        for (size_t k = 0; k < r.connectors.size(); ++k) {
            LaneConnector& c = r.connectors[k];
            const LaneRef to = r.links[k];
            // Numbers run from 0 within each junction and grow in step with `byJunction`, so
            // movement m of a junction is the path at its entry m. The conflict loop below depends
            // on this.
            c.movement = j.movements++;
            byJunction[static_cast<size_t>(r.endJunction)].push_back(static_cast<int>(paths.size()));
            Path p{r.global, to.container->runtime(to.lane).global, points.size(), 0};
            // With the exit at 48 m this samples 42, 44 and 46; the connector supplies the point
            // at the exit itself.
            for (float d = std::max(0.f, c.exit - 6.f); d < c.exit; d += 2.f)
                points.push_back(ref.container->PointAt(ref.lane, d));
            // Nine points including both ends, whatever the length; a connector of length zero
            // repeats one point, which does no harm.
            for (int i = 0; i <= 8; ++i) points.push_back(c.PointAt(c.length * static_cast<float>(i) / 8.f));
            for (float d = c.entry; d <= c.entry + 7.f; d += 2.f) points.push_back(to.container->PointAt(to.lane, d));
            p.count = points.size() - p.first;
            paths.push_back(p);
        }
    }

    constexpr float kApart = 3.2f;     // closest two cars' centres may pass side by side
    constexpr float kClearance = 2.6f;  // from a lane's centre line to a passing car
    constexpr float kFarthestBack = 30.f;
    // Compares sampled points in space, height included, so a way passing 5 m above another does
    // not clash with it.
    auto near = [&](const Path& a, const Path& b) {
        for (size_t i = a.first; i < a.first + a.count; ++i)
            for (size_t k = b.first; k < b.first + b.count; ++k)
                if (glm::distance(points[i], points[k]) < kApart) return true;
        return false;
    };
    for (size_t jn = 0; jn < junctions_.size(); ++jn) {
        Junction& j = junctions_[jn];
        const auto& mine = byJunction[jn];
        const int m = j.movements;
        j.inside.assign(static_cast<size_t>(m), 0);
        // A full m by m table: the row of a movement lists what it clashes with. The diagonal
        // stays 0, so cars making the same movement may follow each other through.
        j.conflicts.assign(static_cast<size_t>(m * m), 0);
        for (int a = 0; a < m; ++a) {
            for (int b = a + 1; b < m; ++b) {
                const Path& pa = paths[static_cast<size_t>(mine[static_cast<size_t>(a)])];
                const Path& pb = paths[static_cast<size_t>(mine[static_cast<size_t>(b)])];
                // Cars from the same lane are already in line behind one another and never clash
                // here. Ways into the same lane always do, however far apart their samples lie.
                const bool conflict = pa.entry != pb.entry && (pa.exit == pb.exit || near(pa, pb));
                // Written both ways, so either row can be read alone. With four movements, the
                // pair 1 and 3 fills cells 7 and 13.
                j.conflicts[static_cast<size_t>(a * m + b)] = j.conflicts[static_cast<size_t>(b * m + a)] = conflict;
            }
        }
    }

    // A car waiting for its turn stands clear of the ways other lanes take
    // through the crossing (an inner lane turning across the outer one).
    for (const LaneRef& ref : lanes_) {
        auto& r = ref.container->runtime(ref.lane);
        if (r.endJunction < 0) continue;
        // A waiting car is never held more than 30 m before the lane's end, and never before its
        // start.
        const float earliest = std::max(0.f, r.length - kFarthestBack);
        for (int index : byJunction[static_cast<size_t>(r.endJunction)]) {
            const Path& p = paths[static_cast<size_t>(index)];
            if (p.entry == r.global) continue;
            for (size_t i = p.first; i < p.first + p.count; ++i) {
                // A cheap test that spares the projection for points too far from the lane's end
                // to matter.
                if (glm::distance(points[i], r.world.back()) > 2.f * kFarthestBack) continue;
                float off = 0.f;
                const float along = ref.container->Project(ref.lane, points[i], &off);
                if (off >= kClearance || along < earliest) continue;
                // On an 80 m lane stopping at 76, a way that crosses at 70 moves the stop to 67.4.
                // Taking the minimum leaves the stop ahead of the nearest such crossing, whatever
                // the order of the points.
                r.stopAt = std::max(earliest, std::min(r.stopAt, along - kClearance));
            }
        }
    }
}

std::optional<LaneHit> TrafficNetwork::Closest(const Vec3& position, float maxDistance) {
    EnsureBuilt();
    std::optional<LaneHit> best;
    // Starts at the allowed distance and shrinks with each hit, so one comparison handles both the
    // limit and the best so far.
    float bestDist = maxDistance;
    for (const LaneRef& ref : lanes_) {
        const auto& r = ref.container->runtime(ref.lane);
        // The distance to the lane's bounding box, zero inside it. The lane cannot be nearer than
        // its box, so a box beyond the best hit rules the lane out without projecting.
        const Vec3 outside = glm::max(glm::max(r.lo - position, position - r.hi), Vec3(0.f));
        if (glm::length(outside) > bestDist) continue;
        float d;
        const float along = ref.container->Project(ref.lane, position, &d);
        if (d > bestDist) continue;
        bestDist = d;
        best = LaneHit{ref.container, ref.lane, -1, d, ref.container->PointAt(ref.lane, along), along};
    }
    // The nearest waypoint is searched for the winning lane only. It is the nearest by distance
    // and may lie behind or ahead of the point found.
    if (best) {
        const auto& pts = best->container->runtime(best->lane).world;
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < pts.size(); ++i) {
            const float d = glm::distance(pts[i], position);
            if (d < nearest) {
                nearest = d;
                best->waypoint = static_cast<int>(i);
            }
        }
    }
    return best;
}

// Draws a point evenly over the total length, so long lanes come up more often, and throws away
// those outside the ring. It may find nothing even where a fitting point exists, so callers must
// handle an empty result.
std::optional<LaneHit> TrafficNetwork::RandomPointInRing(const Vec3& centre, float minRadius, float maxRadius,
                                                         const Vec3& facing, int tries) {
    EnsureBuilt();
    if (lanes_.empty()) return std::nullopt;
    const float total = cumulative_.back();
    // A zero `facing` means no preference for a direction.
    const bool preferAhead = glm::dot(facing, facing) > 1e-6f;
    for (int t = 0; t < tries; ++t) {
        const float pick = Random::Value() * total;
        // With sums of 100, 150 and 350, a pick of 120 finds index 1 and lies 120 - 100 = 20 m
        // along that lane.
        const size_t i = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), pick) -
                                             cumulative_.begin());
        // A pick equal to the total finds no larger sum and would index past the end.
        const LaneRef ref = lanes_[std::min(i, lanes_.size() - 1)];
        const float before = i == 0 ? 0.f : cumulative_[i - 1];
        const float along = glm::clamp(pick - before, 0.f, ref.container->Length(ref.lane));
        const Vec3 p = ref.container->PointAt(ref.lane, along);
        const float d = HorizontalDistance(p, centre);
        if (d < minRadius || d > maxRadius) continue;
        // Points behind are refused only in the first half of the tries; with 8 tries, the last
        // four accept any direction rather than come back empty.
        if (preferAhead && t < tries / 2 && glm::dot(p - centre, facing) < 0.f) continue;
        return LaneHit{ref.container, ref.lane, -1, d, p, along};
    }
    return std::nullopt;
}

// Looks only at the cars listed on this very lane, comparing their distances along it. Cars on
// neighbouring or linked lanes and other bodies are not considered, and an invalid lane counts as
// not free.
bool TrafficNetwork::IsFree(const LaneRef& lane, float along, float clearance) const {
    if (!lane || !lane.container->Valid(lane.lane)) return false;
    for (const LaneFollower* f : lane.container->Cars(lane.lane))
        if (std::abs(f->along() - along) < clearance) return false;
    return true;
}

bool TrafficNetwork::MovementsConflict(int junction, int a, int b) const {
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return false;
    const Junction& j = junctions_[static_cast<size_t>(junction)];
    if (a < 0 || b < 0 || a >= j.movements || b >= j.movements) return false;
    return j.conflicts[static_cast<size_t>(a * j.movements + b)] != 0;
}

// Each grant of a real movement adds one to the counts, so a car must stop asking once it is let
// in and call LeaveJunction once with the same movement. Numbers that name no junction or movement
// are granted without counting, and LeaveJunction ignores them likewise.
bool TrafficNetwork::RequestJunction(int junction, LaneFollower* car, int movement) {
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return true;
    Junction& j = junctions_[static_cast<size_t>(junction)];
    if (movement < 0 || movement >= j.movements) return true;
    const uint8_t* row = &j.conflicts[static_cast<size_t>(movement * j.movements)];
    bool clear = true;
    for (int m = 0; m < j.movements && clear; ++m) clear = !(j.inside[static_cast<size_t>(m)] && row[m]);
    // Standing at the end of the queue means not queued yet, so a newcomer has every waiting car
    // ahead of it.
    int position = j.queued;
    for (int i = 0; i < j.queued; ++i) {
        if (j.queue[static_cast<size_t>(i)].car == car) {
            position = i;
            break;
        }
    }
    // Cars ahead block only if their ways clash with this one. If A waits to cross and C's way
    // touches neither A's nor any in use, C goes first; a car that clashes with A stays behind it,
    // so A is not passed over for ever.
    for (int i = 0; i < position && clear; ++i) clear = !row[j.queue[static_cast<size_t>(i)].movement];
    if (clear) {
        if (position < j.queued) CancelJunctionRequest(junction, car);
        ++j.inside[static_cast<size_t>(movement)];
        ++j.occupants;
        return true;
    }
    // The entry keeps the movement it was queued with, so a car that picks another way has to
    // cancel and ask again. When the queue is full the car gets no place and must simply keep
    // asking.
    if (position == j.queued && j.queued < kQueue) j.queue[static_cast<size_t>(j.queued++)] = {car, movement};
    return false;
}

void TrafficNetwork::LeaveJunction(int junction, int movement) {
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return;
    Junction& j = junctions_[static_cast<size_t>(junction)];
    if (movement < 0 || movement >= j.movements) return;
    auto& count = j.inside[static_cast<size_t>(movement)];
    // A surplus call, such as one for a place counted before a rebuild, must not take the counts
    // below zero.
    if (count > 0) {
        --count;
        --j.occupants;
    }
}

// Closes the gap while keeping the order, which is the cars' order of turn: A, B, C without B
// becomes A, C. A car that is not queued changes nothing, and places already granted are not
// touched.
void TrafficNetwork::CancelJunctionRequest(int junction, LaneFollower* car) {
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return;
    Junction& j = junctions_[static_cast<size_t>(junction)];
    int w = 0;
    for (int i = 0; i < j.queued; ++i)
        if (j.queue[static_cast<size_t>(i)].car != car) j.queue[static_cast<size_t>(w++)] = j.queue[static_cast<size_t>(i)];
    // Emptied so that no pointer to a departed car stays behind in the unused slots.
    for (int i = w; i < j.queued; ++i) j.queue[static_cast<size_t>(i)] = {};
    j.queued = w;
}

int TrafficNetwork::JunctionOccupants(int junction) const {
    if (junction < 0 || junction >= static_cast<int>(junctions_.size())) return 0;
    return junctions_[static_cast<size_t>(junction)].occupants;
}

}  // namespace platform
