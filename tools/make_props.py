#!/usr/bin/env python3
"""Writes content/props/StreetProps.json, the city's loose props.

    python3 tools/make_props.py        (from the project root)

Cones, barriers, bins and benches on the sidewalks (10 m off a street's
centre line, on the 0.2 m sidewalk) and at the corners of the central plaza.
Each prop lies still with its colliders off (nothing for the physics to do)
until the player's car comes near: the car's reach (ObjectCollisionable)
finds its detection volume (the child with TriggerCollision, whose box is
looked up, never simulated) and its CollisionMaker turns the collider on and
switches its body on (made switched off, so waking allocates nothing), so
driving through scatters it; once the car has gone it lies
still again where it was left.
The layout is fixed (no randomness), so every run sees the same props.
Run it again after changing the numbers below; its output is committed.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "props", "StreetProps.json")
PITCH = 166.0
FIRST = -747.0
SIDEWALK = 0.2

# kind: size (x, y, z), colour, mass (kg)
KINDS = {
    "Cone": ([0.45, 0.7, 0.45], "#ff6a13", 4),
    "Barrier": ([2.0, 1.0, 0.4], "#d8432f", 40),
    "Bin": ([0.6, 1.0, 0.6], "#2f7d3a", 15),
    "Bench": ([1.8, 0.5, 0.6], "#7a5230", 50),
}

# Street segments with props: (street along X by its index, from street x index, to).
ALONG_X = [(4, 0, 2), (4, 5, 7), (2, 1, 4), (6, 3, 6)]
ALONG_Z = [(2, 3, 6), (6, 1, 3)]


def r(v):
    return [round(float(x), 3) for x in v]


def prop(kind, i, x, z, yaw=0.0):
    size, color, mass = KINDS[kind]
    o = {"name": "%s_%d" % (kind, i), "position": r([x, SIDEWALK + size[1] / 2, z]),
         "components": [
             {"type": "BoxCollider", "enabled": False, "size": r(size), "friction": 0.7},
             {"type": "Rigidbody", "enabled": False, "mass": mass},
             {"type": "CollisionMaker", "mass": mass}],
         "children": [
             {"name": "Model", "scale": r(size), "components": [
                 {"type": "MeshRenderer", "mesh": "Box", "castBlobShadow": True,
                  "materials": [{"name": "Prop_" + kind, "color": color}]}]},
             {"name": "Sense", "components": [
                 {"type": "BoxCollider", "enabled": False, "isTrigger": True, "size": r([s + 0.1 for s in size])},
                 {"type": "TriggerCollision"}]}]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def street(i):
    return FIRST + PITCH * i


def main():
    props = []
    n = 0
    order = ["Bin", "Bench", "Cone", "Cone", "Barrier", "Bin", "Cone", "Bench"]
    for row, a, b in ALONG_X:
        z0 = street(row)
        for side in (-1, 1):
            x = street(a) + 14.0
            k = 0
            while x < street(b) - 14.0:
                kind = order[(k + (side > 0)) % len(order)]
                props.append(prop(kind, n, x, z0 + side * 10.3))
                n += 1
                k += 1
                x += 9.0
    for col, a, b in ALONG_Z:
        x0 = street(col)
        for side in (-1, 1):
            z = street(a) + 14.0
            k = 0
            while z < street(b) - 14.0:
                kind = order[(k + 3 + (side > 0)) % len(order)]
                props.append(prop(kind, n, x0 + side * 10.3, z, yaw=90))
                n += 1
                k += 1
                z += 9.0
    # The central plaza's corners: benches and bins round each.
    for cx in (-62.0, 62.0):
        for cz in (-62.0, 62.0):
            for j, (dx, dz, kind) in enumerate(((0, 0, "Bench"), (2.4, 0, "Bin"), (0, 2.4, "Bench"), (-2.4, 0, "Bin"))):
                props.append(prop(kind, n, cx + dx * (1 if cx > 0 else -1), cz + dz * (1 if cz > 0 else -1),
                                  yaw=90 if j == 2 else 0))
                n += 1
    doc = {"name": "StreetProps", "children": props}
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("// The city's loose props (%d): static until the player's car comes near. "
                "Written by tools/make_props.py; change it there.\n" % n)
        f.write(json.dumps(doc, separators=(",", ":")).replace('{"name"', '\n{"name"') + "\n")
    print(n, "props")


if __name__ == "__main__":
    main()
