#!/usr/bin/env python3
"""Writes the mission course templates under content/missions/courses/.

    python3 tools/make_courses.py        (from the project root)

Every course is an object template whose root carries a MissionPlatform (its
StartPositions), a CourseRoute (the line its author drives to win) and, below
it, the course's own ground, marks, obstacles and its deciding checker. The
courses lie west of the city, beyond the West guard (x < -855) and above the
guard under the map, so they never touch the city; one course exists at a
time. Local space: the start is the origin and the car faces -Z.

Parking_NN (1..15): drive up a corridor of cones to a marked lot and stand
wholly inside it for 4 s. The lot shrinks with the level (3.6 x 7.0 m down to
2.76 x 5.6 m); from level 4 a slalom of cones bars the way, from level 6 parked
cars flank the lot, and from level 11 the lot is a side bay, turned across the
corridor, that the car must turn into.

Level_Trial_NN (1..15): a marked run to a finish volume the car must stop
wholly inside for 0.5 s. It grows from 140 m to 460 m, with chicanes of cones,
ramps over a raised deck (1 to 2.4 m high) and narrow gates between barriers
(4.6 m down to 3.2 m wide); from level 6 red fail pads lie beside the gates.

Level_MegaRamp_01: a lift carries the car up a 12 m tower; an in-run down
from it, a kicker, a 12 m gap, a landing slope, two fences to break through and
the wait-to-win finish before an end barrier. Teleport points on the tower
and after the landing; a teleport zone under the whole course.

Level_Jump_NN (1..3): a run-up, a kicker (3 to 4 m) over a gap (9 to 15 m), a
landing slope under six score rings (10 to 60 points times the level), the
result line that stores a better score and the wait-to-win finish round it
up to the end barrier; a teleport point on the run-up and a
teleport zone under the course put a car that falls short back there.
Run it again after changing the numbers below; its output is committed.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "missions", "courses")

PARKING_ORIGIN = [-1250.0, 0.0, -150.0]
TRIAL_ORIGIN = [-1250.0, 0.0, 520.0]
RAMP_ORIGIN = [-1450.0, 0.0, -150.0]
JUMP_ORIGIN = [-1450.0, 0.0, 300.0]

GROUND = "#4a5058"
ASPHALT = "#2e3238"
LINE = "#f4f4f4"
CONE = "#ff6a13"
BARRIER = "#d8432f"
PARKED = ["#1d5fbf", "#6b6f75", "#e0c020", "#2fb84a"]
DECK = "#7a6a58"


def r(v):
    return [round(float(x), 3) for x in v]


def visual(name, pos, scale, color, rot=None, emissive=False):
    o = {"name": name, "position": r(pos), "scale": r(scale),
         "components": [{"type": "MeshRenderer", "mesh": "Box",
                         "materials": [dict({"name": "Course_" + name.rstrip("0123456789_"), "color": color},
                                            **({"emissive": True} if emissive else {}))]}]}
    if rot:
        o["rotation"] = r(rot)
    return o


def solid(name, pos, scale, color, rot=None, shadow=False):
    o = visual(name, pos, scale, color, rot)
    o["components"][0]["castBlobShadow"] = shadow
    o["components"].append({"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.8})
    return o


def ground(cx, cz, sx, sz):
    return solid("Ground", [cx, -0.5, cz], [sx, 1, sz], GROUND)


def cone(i, x, z):
    return solid("Cone_%d" % i, [x, 0.35, z], [0.45, 0.7, 0.45], CONE, shadow=True)


def lot_lines(cx, cz, sx, sz):
    t = 0.15
    return [visual("Line_1", [cx - sx / 2, 0.01, cz], [t, 0.02, sz], LINE),
            visual("Line_2", [cx + sx / 2, 0.01, cz], [t, 0.02, sz], LINE),
            visual("Line_3", [cx, 0.01, cz - sz / 2], [sx + t, 0.02, t], LINE),
            visual("Line_4", [cx, 0.01, cz + sz / 2], [sx + t, 0.02, t], LINE)]


def course(name, origin, children, route, starts=1, checker=None):
    root = {"name": name, "position": r(origin),
            "components": [
                {"type": "MissionPlatform",
                 "StartPositions": ["Start_%d" % i for i in range(starts)]},
                {"type": "CourseRoute", "points": route}],
            "children": [{"name": "Start_%d" % i, "position": [0, 0, 6.0 * i]} for i in range(starts)] + children}
    if checker:
        root["children"].append(checker)
    return root


def point(x, z, speed, y=0.0):
    return {"position": r([x, y, z]), "speed": round(speed, 2)}


def write(doc, about):
    path = os.path.join(OUT, doc["name"] + ".json")
    with open(path, "w") as f:
        f.write("// " + about + " Written by tools/make_courses.py; change it there.\n")
        f.write(json.dumps(doc, separators=(",", ":")).replace('{"name"', '\n{"name"') + "\n")


# ---- parking --------------------------------------------------------------------

def parking(level):
    n = level - 1
    lot_w = 3.6 - 0.06 * n
    lot_l = 7.0 - 0.1 * n
    side_bay = level >= 11
    run = 26.0 + 1.5 * n
    side = -1 if level % 2 else 1  # which way the lot lies off the corridor
    kids = []
    route = [point(0, -3, 6)]
    cones = []
    # The corridor: cones every 5 m on either side of the drive.
    half = 4.2 - 0.05 * n
    z = -4.0
    while z > -run + 2:
        cones += [(-half, z), (half, z)]
        z -= 5.0
    # A slalom: the drive weaves round single cones in the middle.
    if level >= 4:
        gates = min(1 + (level - 4) // 3, 3)
        for g in range(gates):
            gz = -8.0 - g * (run - 14) / max(gates, 1)
            gx = 1.4 if g % 2 == 0 else -1.4
            cones.append((gx, gz))
            route.append(point(-gx * 1.1, gz + 2.5, 5.5))
            route.append(point(-gx * 1.1, gz - 1.5, 5.5))
    if not side_bay:
        lx = side * min(0.25 * n, 2.0)
        lz = -run - lot_l / 2
        route.append(point(lx, -run + 5.0, 4.0))
        route.append(point(lx, lz, 0.0))
        lot = (lx, lz, lot_w, lot_l)
        if level >= 6:  # parked cars either side of the lot
            gap = 0.9 - 0.03 * (level - 6)
            for i, sgn in enumerate((-1, 1)):
                kids.append(solid("Parked_%d" % i, [lx + sgn * (lot_w / 2 + gap + 0.9), 0.7, lz], [1.8, 1.4, 4.3],
                                  PARKED[(level + i) % 4], shadow=True))
        # A barrier at the end of the lot.
        kids.append(solid("Barrier_End", [lx, 0.5, lz - lot_l / 2 - 2.2], [6.0, 1.0, 0.5], BARRIER, shadow=True))
        span_x, far = 14.0, -run - lot_l - 6
    else:
        # A side bay: the lot's long side runs along X, off the corridor's end.
        lz = -run - 7.0
        entry = 10.0 + 0.3 * (level - 11)
        lx = side * (entry + lot_l / 2)
        route.append(point(0, -run + 4.0, 4.0))
        route.append(point(side * 2.0, lz + 4.5, 3.5))
        route.append(point(side * 5.0, lz + 0.4, 3.0))
        # In straight along the bay for the last metres: a car still turning
        # stands across the lot's lines.
        route.append(point(side * (entry - 0.5), lz, 2.0))
        route.append(point(lx, lz, 0.0))
        lot = (lx, lz, lot_l, lot_w)
        for i, sgn in enumerate((-1, 1)):
            kids.append(solid("Parked_%d" % i, [lx, 0.7, lz + sgn * (lot_w / 2 + 0.9 + 0.9)], [4.3, 1.4, 1.8],
                              PARKED[(level + i) % 4], shadow=True))
        kids.append(solid("Barrier_End", [lx + side * (lot_l / 2 + 2.2), 0.5, lz], [0.5, 1.0, 6.0], BARRIER,
                          shadow=True))
        kids.append(solid("Barrier_Far", [0, 0.5, lz - 6.0], [8.0, 1.0, 0.5], BARRIER, shadow=True))
        span_x, far = 2 * abs(lx) + 16, lz - 10
    kids += [cone(i, x, z) for i, (x, z) in enumerate(cones)]
    lx, lz, sx, sz = lot
    kids += lot_lines(lx, lz, sx, sz)
    kids.insert(0, ground(0, far / 2, max(span_x, 14) + 20, abs(far) + 30))
    kids.insert(1, visual("Drive", [0, 0.005, -run / 2], [2 * half - 1, 0.01, run], ASPHALT))
    checker = {"name": "Lot", "position": r([lx, 1.5, lz]), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": r([sx, 3, sz])},
        {"type": "PassedMissionChecker", "winFX": "Lot/WinFX"}],
        "children": [dict(visual("WinFX", [0, -1.4, 0], [sx, 0.05, sz], "#2fb84a", emissive=True), active=False)]}
    name = "Parking_%02d" % level
    write(course(name, PARKING_ORIGIN, kids, route, checker=checker),
          "Parking course, level %d: lot %.2f x %.2f m%s." % (level, lot_w, lot_l, ", a side bay" if side_bay else ""))


# ---- trial -----------------------------------------------------------------------

def trial(level):
    n = level - 1
    gate_w = 4.6 - 0.1 * n
    kids = []
    route = [point(0, -2, 12)]
    cones = []
    z = -14.0
    ramps = 1 + n // 4
    gates = 1 + n // 3
    chicanes = 1 + n // 5
    order = []
    for i in range(max(ramps, gates, chicanes)):
        if i < chicanes:
            order.append("chicane")
        if i < gates:
            order.append("gate")
        if i < ramps:
            order.append("ramp")
    x = 0.0
    pads = 0
    for i, kind in enumerate(order):
        z0 = z
        if kind == "chicane":
            dx = (3.0 + 0.2 * n) * (1 if i % 2 == 0 else -1)
            span = 30.0
            # Cones on either side of an S from x to x + dx over the module.
            for k in range(6):
                t = k / 5.0
                zz = z0 - t * span
                xx = x + dx * (0.5 - 0.5 * math.cos(math.pi * t))
                cones += [(xx - 3.2, zz), (xx + 3.2, zz)]
                route.append(point(xx, zz, 12.0))
            x += dx
            z = z0 - span - 8.0
        elif kind == "gate":
            zz = z0 - 8.0
            for sgn, nm in ((-1, "L"), (1, "R")):
                kids.append(solid("Gate_%d%s" % (i, nm), [x + sgn * (gate_w / 2 + 0.25), 0.6, zz], [0.5, 1.2, 8.0],
                                  BARRIER, shadow=True))
                if level >= 6:
                    pads += 1
                    kids.append({"name": "FailPad_%d%s" % (i, nm), "position": r([x + sgn * (gate_w / 2 + 4.5), 1.0, zz]),
                                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [5, 2, 8]},
                                                {"type": "TriggerWaitGameOver"}],
                                 "children": [visual("Pad", [0, -0.99, 0], [5, 0.02, 8], "#b01010", emissive=True)]})
            route.append(point(x, zz + 8, 12.0))
            route.append(point(x, zz - 6, 12.0))
            z = z0 - 22.0
        else:  # a ramp up onto a deck and down again
            h = 1.0 + 0.1 * n
            run_up = 9.0 + 0.4 * n
            deck = 8.0
            zs = z0 - 4
            ang = math.degrees(math.atan2(h, run_up))
            slope = math.hypot(h, run_up)
            t = 0.4
            for sgn, zc, nm in ((1, zs - run_up / 2, "Up"), (-1, zs - run_up - deck - run_up / 2, "Down")):
                # The top face runs from the ground to the deck; the box sits below it.
                cy = h / 2 - (t / 2) * math.cos(math.radians(ang))
                kids.append(solid("Ramp_%d%s" % (i, nm), [x, cy, zc], [7.0, t, slope + 0.3], DECK, rot=[sgn * ang, 0, 0]))
            kids.append(solid("Deck_%d" % i, [x, h - 0.25, zs - run_up - deck / 2], [7.0, 0.5, deck + 0.4], DECK))
            route.append(point(x, zs + 3, 10.0))
            route.append(point(x, zs - run_up - deck / 2, 10.0, h))
            route.append(point(x, zs - 2 * run_up - deck - 3, 10.0))
            z = zs - 2 * run_up - deck - 8.0
    length = -(z - 26.0)
    end = -length
    route.append(point(x, end + 14, 8.0))
    route.append(point(x, end, 0.0))
    kids += [cone(i, cx, cz) for i, (cx, cz) in enumerate(cones)]
    kids.insert(0, ground(x / 2, end / 2, 60, length + 40))
    kids.append(visual("FinishLine", [x, 0.01, end + 5], [6, 0.02, 0.4], LINE))
    kids.append(solid("Barrier_End", [x, 0.6, end - 8], [10, 1.2, 0.5], BARRIER, shadow=True))
    checker = {"name": "Finish", "position": r([x, 2.0, end]), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 10]},
        {"type": "TrialMissionChecker", "winFX": []}],
        "children": [visual("Mark", [0, -1.99, 0], [6, 0.02, 10], "#2fb84a", emissive=True)]}
    name = "Level_Trial_%02d" % level
    write(course(name, TRIAL_ORIGIN, kids, route, checker=checker),
          "Trial course, level %d: %d m, %d ramps, %d gates %.1f m wide, %d chicanes, %d fail pads."
          % (level, length, ramps, gates, gate_w, chicanes, pads))


# ---- shared props -------------------------------------------------------------------

def slab(name, x, z0, y0, z1, y1, width, color, t=0.5):
    """A flat road slab whose top runs from (z0, y0) to (z1, y1) along -Z."""
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    th = math.atan2(dy, abs(dz))
    up = (0.0, math.cos(th), math.sin(th))
    c = [x, (y0 + y1) / 2 - t / 2 * up[1], (z0 + z1) / 2 - t / 2 * up[2]]
    return solid(name, c, [width, t, length + 0.05], color, rot=[math.degrees(th), 0, 0])


def trigger(name, pos, size, comps, kids=None):
    o = {"name": name, "position": r(pos),
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": r(size)}] + comps}
    if kids:
        o["children"] = kids
    return o


def teleport_zone(cz, sx, sz):
    # Below the whole course, above the city's own guard under the map.
    return trigger("TeleportZone", [0, -8, cz], [sx, 6, sz], [{"type": "TeleportZone"}])


def teleport_point(name, x, y, z, width):
    """A gate on the road surface at height y; a fallen car comes back 1 m above it."""
    o = trigger(name, [x, y, z], [width, 4, 1.5], [{"type": "TeleportPoint", "zone": ["TeleportZone"]}],
                [visual("Gate", [0, 0.01, 0], [width, 0.02, 0.4], "#3fa9f5", emissive=True)])
    o["components"][0]["center"] = [0, 2, 0]
    return o


def fence(name, z, width=12.0, planks=3):
    """A fence across the road: its own trigger first, then planks that burst free."""
    kids = []
    w = width / planks
    for i in range(planks):
        px = -width / 2 + w / 2 + i * w
        kids.append({"name": "Plank_%d" % i, "position": r([px, 0.7, 0]), "scale": r([w - 0.1, 1.2, 0.15]),
                     "components": [{"type": "MeshRenderer", "mesh": "Box",
                                     "materials": [{"name": "Course_Plank", "color": "#c89b5a"}]},
                                    {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1], "friction": 0.6},
                                    {"type": "Rigidbody", "mass": 15, "isKinematic": True}]})
    return trigger(name, [0, 0, z], [width + 2, 3, 3], [{"type": "Fence"}], kids)


def rails(prefix, z0, y0, z1, y1, half):
    out = []
    for sgn, nm in ((-1, "L"), (1, "R")):
        o = slab(prefix + nm, sgn * (half + 0.2), z0, y0 + 0.6, z1, y1 + 0.6, 0.4, BARRIER, t=0.9)
        out.append(o)
    return out


# ---- mega ramp -----------------------------------------------------------------------

RAMP_H = 12.0


def megaramp():
    h = RAMP_H
    kids = []
    # The approach and the lift well.
    lift_z = -16.0
    kids.append(solid("Ground", [0, -0.5, (8 + lift_z + 5) / 2], [20, 1, 8 - lift_z - 5], GROUND))
    kids.append(visual("Drive", [0, 0.005, (6 + lift_z + 5) / 2], [6, 0.01, 6 - lift_z - 5], ASPHALT))
    kids.append({"name": "LiftStart", "position": [0, 0, lift_z]})
    kids.append({"name": "LiftEnd", "position": [0, h, lift_z]})
    kids.append({"name": "Lift", "position": [0, 0, lift_z], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [6.6, 3, 9.6], "center": [0, 1.55, 0]},
        {"type": "PlatformMoveTrigger", "startPosition": "LiftStart", "endPosition": "LiftEnd",
         "boxCollider": "Lift"}],
        "children": [solid("Deck", [0, -0.25, 0], [7, 0.5, 10], "#f0b429"),
                     visual("Arrow", [0, 0.01, 0], [1.2, 0.02, 6], LINE)]})
    # The tower the lift climbs, its deck level with the lift at the top.
    z_top = lift_z - 14.0
    kids.append(solid("Tower", [0, h / 2, lift_z - 9.5], [8, h, 9], DECK, shadow=True))
    for sgn in (-1, 1):
        kids.append(visual("Mast_%d" % (sgn + 1), [sgn * 4.2, h / 2 + 1, lift_z], [0.4, h + 2, 0.4], "#9aa0a6"))
    # The in-run down from the tower, the kicker, the gap and the landing.
    z_bottom, y_bottom = z_top - 52.0, 1.5
    z_lip, y_lip = z_bottom - 8.0, 3.5
    gap = 12.0
    z_land, y_land = z_lip - gap, 2.5
    z_flat = z_land - 28.0
    kids.append(slab("InRun", 0, z_top, h, z_bottom, y_bottom, 8, DECK))
    kids += rails("InRunRail", z_top, h, z_bottom, y_bottom, 4.0)
    kids.append(slab("Kicker", 0, z_bottom, y_bottom, z_lip, y_lip, 8, "#f0b429"))
    for i, f in enumerate((0.3, 0.6, 0.85)):
        zz = z_top + (z_bottom - z_top) * f
        top = h + (y_bottom - h) * f
        kids.append(visual("Pillar_%d" % i, [0, top / 2 - 0.4, zz], [1.2, top - 0.8, 1.2], "#9aa0a6"))
    kids.append(visual("KickerPillar", [0, y_lip / 2 - 0.3, z_lip + 1], [6, y_lip - 0.6, 1.2], "#9aa0a6"))
    kids.append(slab("Landing", 0, z_land, y_land, z_flat, 0.0, 14, DECK))
    kids.append(visual("LandingBase", [0, y_land / 2 - 0.4, z_land - 2], [13, y_land - 0.6, 3], "#9aa0a6"))
    z_end = z_flat - 76.0
    kids.append(solid("RunOut", [0, -0.5, (z_flat + z_end) / 2], [20, 1, z_flat - z_end], GROUND))
    kids.append(visual("RunOutDrive", [0, 0.005, (z_flat + z_end) / 2], [8, 0.01, z_flat - z_end], ASPHALT))
    kids.append(fence("Fence_1", z_flat - 12.0))
    kids.append(fence("Fence_2", z_flat - 26.0))
    kids.append(trigger("Invulnerable", [0, y_lip, z_lip + 3], [8, 4, 4], [{"type": "TriggerScaleCarFlightAutoBalance"}]))
    kids.append(teleport_zone((z_end + 10) / 2, 120, 30 - z_end))
    kids.append(teleport_point("Point_Top", 0, h, z_top + 6.0, 8))
    kids.append(teleport_point("Point_Landed", 0, 0, z_flat - 6.0, 14))
    kids.append(solid("Barrier_End", [0, 1.0, z_end + 2.5], [14, 2, 0.6], BARRIER, shadow=True))
    fin_len = 34.0
    fin_z = z_flat - 40.0 - fin_len / 2
    fin = trigger("Finish", [0, 2, fin_z], [14, 4, fin_len], [{"type": "TriggerWaitComplete"}],
                  [visual("Mark", [0, -1.99, 0], [14, 0.02, fin_len], "#2fb84a", emissive=True)])
    # The line its author drives: up to the lift and stop (the lift carries the
    # car up), then flat out down the in-run and over the gap, slowing through
    # the fences into the finish.
    route = [point(0, -4, 8), point(0, lift_z + 6, 5), point(0, lift_z, 0),
             point(0, z_top + 7, 6, h), point(0, z_top + 1, 60, h), point(0, (z_top + z_bottom) / 2, 60, (h + y_bottom) / 2),
             point(0, z_bottom, 60, y_bottom), point(0, z_lip, 60, y_lip), point(0, z_land - 8, 60, 1.7),
             point(0, z_flat, 60), point(0, z_flat - 8, 18), point(0, z_flat - 38, 5), point(0, z_flat - 48, 0)]
    write(course("Level_MegaRamp_01", RAMP_ORIGIN, kids, route, checker=fin),
          "Mega-ramp course: a lift up a %.0f m tower, an in-run, a kicker over a %.0f m gap, a landing, "
          "two fences and the wait-to-win finish." % (h, gap))


# ---- jump ----------------------------------------------------------------------------

RING = "#ffd23f"


RING_COLOURS = [[1.0, 0.82, 0.25, 1], [1.0, 0.6, 0.15, 1], [1.0, 0.35, 0.2, 1], [0.9, 0.2, 0.5, 1],
                [0.6, 0.25, 0.9, 1], [0.25, 0.55, 1.0, 1]]


def ring(name, z, ground_y, width, score, rank):
    """A score target in the air: a frame over the field (coloured by its rank) and the volume inside it."""
    bottom = ground_y + 1.7
    height = 7.0
    frame = [visual("Top", [0, height / 2, 0], [width, 0.3, 0.3], RING, emissive=True),
             visual("Left", [-width / 2, 0, 0], [0.3, height, 0.3], RING, emissive=True),
             visual("Right", [width / 2, 0, 0], [0.3, height, 0.3], RING, emissive=True),
             visual("Bottom", [0, -height / 2, 0], [width, 0.3, 0.3], RING, emissive=True)]
    for part in frame:
        part["components"].append({"type": "ColorBlock", "blockColor": RING_COLOURS[rank % len(RING_COLOURS)]})
    return trigger(name, [0, bottom + height / 2, z], [width, height, 1.0],
                   [{"type": "QuestTargetPointCollect", "score": score}], frame)


def jump(level):
    kick_h = 2.5 + 0.5 * level
    gap = 6.0 + 3.0 * level
    z_kick, z_lip = -62.0, -72.0
    z_land = z_lip - gap
    land_top, land_len = 1.5, 45.0
    z_field = z_land - land_len
    z_end = z_field - 40.0
    kids = [solid("Ground", [0, -0.5, (20 + z_kick - 2) / 2], [16, 1, 20 - z_kick + 2], GROUND),
            visual("Drive", [0, 0.005, z_kick / 2 + 8], [6, 0.01, 16 - z_kick], ASPHALT),
            slab("Kicker", 0, z_kick, 0.0, z_lip, kick_h, 8, "#f0b429"),
            visual("KickerBase", [0, kick_h / 2 - 0.3, z_lip + 1], [7, kick_h - 0.6, 1.2], "#9aa0a6"),
            slab("Landing", 0, z_land, land_top, z_field, 0.0, 24, DECK),
            solid("Field", [0, -0.5, (z_field + z_end - 10) / 2], [30, 1, z_field - z_end + 10], GROUND),
            solid("Barrier_End", [0, 1.0, z_end - 4], [30, 2, 0.6], BARRIER, shadow=True)]
    # Rings over the landing, further and higher scoring.
    for k in range(6):
        z = z_land + 1.0 - 4.5 * k
        gy = land_top * (z - z_field) / (z_land - z_field) if z > z_field else 0.0
        kids.append(ring("Target_%d" % (k + 1), z, gy, 14, 10 * (k + 1) * level, k))
    kids.append(trigger("Invulnerable", [0, kick_h, z_lip + 2], [8, 4, 4], [{"type": "TriggerScaleCarFlightAutoBalance"}]))
    kids.append(teleport_zone((z_end + 20) / 2, 120, 40 - z_end))
    kids.append(teleport_point("Point_RunUp", 0, 0, -20.0, 16))
    res = trigger("Result", [0, 2, z_end + 8], [30, 4, 12], [{"type": "TriggerCheckingResult", "levelId": level}],
                  [visual("Mark", [0, -1.99, 0], [30, 0.02, 12], "#ffd23f", emissive=True)])
    kids.append(res)
    # The win: a car that made the jump and rolls to a stop on the field past
    # the result line (up to the end barrier) for the finish's wait.
    fin_len = 22.0
    kids.append(trigger("Finish", [0, 2, z_end + 14 - fin_len / 2], [30, 4, fin_len], [{"type": "TriggerWaitComplete"}]))
    route = [point(0, -8, 60), point(0, z_kick, 60), point(0, z_lip, 60, kick_h),
             point(0, z_land - 20, 60, land_top / 2), point(0, z_field, 16), point(0, z_end + 8, 0)]
    write(course("Level_Jump_%02d" % level, [JUMP_ORIGIN[0] + 80 * (level - 1), 0, JUMP_ORIGIN[2]], kids, route,
                 starts=3),
          "Jump course %d: a %.1f m kicker over a %.0f m gap, six score rings (%d to %d), the result line, "
          "the wait-to-win finish."
          % (level, kick_h, gap, 10 * level, 60 * level))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for lv in range(1, 16):
        parking(lv)
        trial(lv)
    megaramp()
    for lv in (1, 2, 3):
        jump(lv)
