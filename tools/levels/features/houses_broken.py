"""The broken versions of a house, one drawn at random at each break: the
windows burst with the walls' chunks flying ("BrokenHouse"), the roof torn
open ("BrokenHouseRoof"), or the front wall caved in ("BrokenHouseWall").
Each lays a burnt dressing over the house left standing (its windows black
holes, soot above them, cracks, a charred roof), throws dust, glass and roof
tiles, and lets smoke rise; the roof tiles shatter on landing ("TileShards",
"TileShards2"). All score alike."""
import math
import random

from features.houses import (CHIMNEY, DOOR, HALF, ROOF_BASE, ROOF_HALF_D, ROOF_HALF_W, ROOF_TOP, SLOPE, WINDOWS, face,
                             has_shutters, roof_y, trims, window_spots)
from lib import effects
from lib.breakables import cleanup, piece, points
from lib.facade import burnt_window, crack, panel
from lib.objects import mesh, mesh_comp, obj
from lib.output import template

PALETTE = {
    "Scorched":      {"color": [0.40, 0.36, 0.32, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "ScorchedRoof":  {"color": [0.21, 0.17, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CharWood":      {"color": [0.09, 0.07, 0.06, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WindowHole":    {"color": [0.03, 0.03, 0.035, 1], "blend": "opaque", "lit": False, "emissive": 0},
    "Soot":          {"color": [0.04, 0.04, 0.04, 0.6], "blend": "transparent", "lit": False, "emissive": 0},
    "Crack":         {"color": [0.05, 0.04, 0.035, 1], "blend": "opaque", "lit": False, "emissive": 0},
    "Ember":         {"color": [1.00, 0.45, 0.10, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "EmberDim":      {"color": [0.62, 0.20, 0.06, 1], "blend": "opaque", "lit": False, "emissive": 1},
}

TILE_SHARDS = ["TileShards", "TileShards2"]
CHUNK_MATS = ["WallCream", "WoodDark", "BrickRed", "Wood"]


def write_templates():
    burst_house()
    roof_torn_house()
    caved_house()
    tile_shards()


def broken(name, pieces, dressing):
    root = obj(name, [0, 0, 0], comps=[points("House", 40), {"type": "DeleteObjecttimer", "timerdel": 30}],
               children=pieces + [obj("Burnt", [0, 0, 0], children=dressing)])
    template(name, root)


def chunk(i, rnd, a, rx=5.2, rz=4.2, y=(-1, 2)):
    x, z = rx * math.cos(math.radians(a)), rz * math.sin(math.radians(a))
    mat = rnd.choice(CHUNK_MATS)
    return piece("Chunk%d" % i, "box", mat, [x, rnd.uniform(*y), z],
                 [rnd.uniform(0.8, 1.6), rnd.uniform(0.5, 1.0), 0.25], [0, a, 0], mass=2, life=rnd.uniform(12, 18))


def glass(i, rnd, a=None):
    a = rnd.uniform(0, 360) if a is None else a
    return piece("Glass%d" % i, "box", "Glass",
                 [4.6 * math.cos(math.radians(a)), rnd.uniform(0, 1.5), 3.6 * math.sin(math.radians(a))],
                 [0.5, 0.4, 0.05], [rnd.uniform(0, 90), a, 0], mass=0.3, life=8)


def tile(i, pos, rot):
    return obj("Tile%d" % i, pos, rot, [1.4, 0.15, 0.9],
               [mesh_comp("box", "RoofTile"),
                {"type": "RigidBody", "mass": 1, "drag": 0.2},
                {"type": "BoxCollider"},
                {"type": "Walldestroy", "Rooftile": True, "Wall": TILE_SHARDS}] + cleanup(20),
               layer="Debris")


def burst_house():
    # The first house ever broken threw these: the pieces keep their draw.
    rnd = random.Random(11)
    pieces = [chunk(i, rnd, i * 45 + rnd.uniform(-12, 12)) for i in range(8)]
    pieces += [glass(i, rnd) for i in range(6)]
    pieces += [tile(i, [rnd.uniform(-3, 3), 4.5 + i * 0.6, rnd.uniform(-2, 2)], [0, rnd.uniform(0, 180), 20])
               for i in range(3)]
    d = random.Random(21)
    dressing = scorch(d, holes=[(1, 0.8, 2.0, 1.8)], glow_every=3, cracks=4)
    fx = [effects.dust_burst([0, -1.5, 0], 5.0), effects.glass_burst([0, -0.2, 0], 4.2),
          effects.tiles_peeling([0, 3.8, 0], (0.58, 0.22, 0.16, 1), rate=8, duration=1.0),
          effects.smoke([2.2, 4.0, 0.8], 1.2), effects.embers([0, 1.0, 0], 3.5)]
    broken("BrokenHouse", pieces, dressing + fx)


def roof_torn_house():
    rnd = random.Random(111)
    pieces = [chunk(i, rnd, i * 72 + rnd.uniform(-15, 15), y=(0.5, 2.2)) for i in range(5)]
    pieces += [glass(i, rnd) for i in range(4)]
    for i in range(6):
        s = -1 if i % 2 else 1
        pieces.append(tile(i, [s * rnd.uniform(1.0, 3.6), 4.0 + rnd.uniform(0, 1.6), rnd.uniform(-2.8, 2.8)],
                           [0, rnd.uniform(0, 180), s * SLOPE]))
    for i in range(2):
        pieces.append(piece("Rafter%d" % i, "box", "WoodDark", [(-1) ** i * 1.5, 4.4, rnd.uniform(-2, 2)],
                            [3.4, 0.16, 0.16], [0, 0, (-1) ** i * SLOPE], mass=1, life=14))
    d = random.Random(22)
    dressing = scorch(d, holes=[(1, -0.6, 2.6, 3.4), (-1, 0.9, 2.4, 2.6)], glow_every=2, cracks=2)
    fx = [effects.dust_burst([0, 2.6, 0], 4.5, count=18),
          effects.tiles_peeling([0, 4.0, 0], (0.58, 0.22, 0.16, 1), radius=4.0, rate=22, duration=2.2),
          effects.glass_burst([0, 0, 0], 4.2, count=16),
          effects.smoke([1.8, 4.2, -0.6], 1.6, rate=4), effects.smoke([-1.8, 4.0, 0.9], 1.2, rate=2.5, name="Smoke2"),
          effects.embers([0, 3.5, 0], 3.0, rate=8)]
    broken("BrokenHouseRoof", pieces, dressing + fx)


def caved_house():
    rnd = random.Random(112)
    # The front (-Z) gives way: most chunks fly out of it.
    pieces = [chunk(i, rnd, 200 + i * 14 + rnd.uniform(-8, 8), y=(-2, 1.5)) for i in range(10)]
    pieces += [glass(i, rnd, 190 + i * 32) for i in range(5)]
    pieces += [tile(i, [rnd.uniform(-3, 3), 4.6 + i * 0.5, rnd.uniform(-2.5, 0)], [0, rnd.uniform(0, 180), 24])
               for i in range(2)]
    d = random.Random(23)
    dressing = scorch(d, holes=[(-1, -1.6, 1.6, 1.4)], glow_every=4, cracks=6, breach=True)
    fx = [effects.dust_burst([-1.2, -1.6, -3.5], 5.5, count=26), effects.dust_burst([0, 0, 0], 3.5, count=12,
                                                                                    name="DustBurst2"),
          effects.glass_burst([0, -0.8, -3.0], 3.0, count=22),
          effects.splinters([-1.0, -1.0, -3.2], radius=2.0),
          effects.smoke([-1.4, -0.5, -3.4], 1.5, rate=3.5), effects.embers([-1.4, -1.2, -3.2], 2.0, rate=6)]
    broken("BrokenHouseWall", pieces, dressing + fx)


def scorch(rnd, holes, glow_every, cracks, breach=False):
    """The burnt dressing laid over the house left standing, in metres from
    the walls' centre. `holes`: burnt-through patches of the roof as (side
    -1/+1, along z, length down the slope, width); every `glow_every`-th
    window glows with fire inside; `cracks` jagged cracks run from windows;
    with `breach` the front wall is caved in beside the door, rubble before it."""
    hx, hy, hz = HALF
    cx, cy, cz, cw, ch = CHIMNEY
    kids = [mesh("CharRoof", "prism", "ScorchedRoof", [0, (ROOF_TOP + ROOF_BASE) / 2, 0],
                 [round(v * 1.015, 3) for v in (2 * ROOF_HALF_W, ROOF_TOP - ROOF_BASE, 2 * ROOF_HALF_D)],
                 shadow=False),
            mesh("CharChimney", "box", "Scorched", [cx, cy, cz], [cw + 0.06, ch + 0.02, cw + 0.06], shadow=False),
            panel("DoorChar", face("front"), "CharWood", DOOR[0], DOOR[1], DOOR[2] + 0.2, DOOR[3] + 0.1, out=0.14)]
    kids += charred(trims())
    for i, (name, f, a, y, w, h, style) in enumerate(window_spots()):
        if breach and f.side == "front" and y < 0 and a < 0:
            continue  # gone with the wall
        kids += burnt_window("Burnt" + name, f, a, y, w, h, glow=i % glow_every == 0,
                             frame=style == "front", shutters=has_shutters(style, y, w),
                             soot=name.startswith("Window"))
    # Soot under the eaves where the fire came out of the roof.
    for side in ("front", "back", "left", "right"):
        f = face(side)
        kids.append(panel("EaveSoot" + side, f, "Soot", 0, hy - 0.45, f.width() - 0.3, 0.9, t=0.02, out=0.12))
    for k, (s, z, length, width) in enumerate(holes):
        kids += roof_hole(k, s, z, length, width)
    picks = rnd.sample(range(len(WINDOWS)), cracks)
    for k, i in enumerate(picks):
        side, a, y, w, h = WINDOWS[i]
        up = rnd.random() < 0.5
        heading = (rnd.uniform(40, 80) if up else rnd.uniform(-80, -40)) * (1 if rnd.random() < 0.5 else -1)
        start_a = a + math.copysign(w / 2, math.cos(math.radians(heading)))
        start_y = y + (h / 2 if up else -h / 2)
        kids += crack("Crack%d" % k, face(side), start_a, start_y, rnd.uniform(1.0, 1.8), heading, rnd)
    if breach:
        kids += caved_front(rnd)
    return kids


# What the fire leaves of each material of the house's details.
CHARS = {"WhitePaint": "CharWood", "RoofTile": "ScorchedRoof", "RidgeCap": "CharWood", "Metal": "CharWood",
         "WindowPane": "WindowHole"}


def charred(meshes):
    """A charred copy of each of the house's details, a little larger so it
    hides the intact one: boxes grow by 5 cm, prisms by 6 % (so that their
    slopes stay parallel and cover the intact ones to the eaves)."""
    out = []
    for m in meshes:
        prism = m["components"][0]["mesh"] == "prism"
        c = dict(m, name="Char" + m["name"],
                 scale=[round(s * 1.06 if prism else s + 0.05, 3) for s in m["scale"]])
        r = dict(m["components"][0], material=CHARS.get(m["components"][0]["material"], "Scorched"),
                 casts_shadow=False)
        c["components"] = [r]
        out.append(c)
    return out


def roof_hole(k, side, z, length, width):
    """A patch of roof burnt through, its charred rafters showing."""
    n = (side * math.sin(math.radians(SLOPE)), math.cos(math.radians(SLOPE)))
    x = side * (ROOF_HALF_W * 0.5)
    y = roof_y(x)
    roll = -side * SLOPE
    kids = [mesh("RoofHole%d" % k, "box", "EmberDim", [x + n[0] * 0.07, y + n[1] * 0.07, z], [length, 0.04, width],
                 [0, 0, roll], shadow=False),
            mesh("RoofHoleEdge%d" % k, "box", "CharWood", [x + n[0] * 0.06, y + n[1] * 0.06, z],
                 [length + 0.5, 0.04, width + 0.5], [0, 0, roll], shadow=False)]
    for j in range(3):
        rz = z + (j - 1) * width / 3.2
        kids.append(mesh("Rafter%d_%d" % (k, j), "box", "CharWood", [x + n[0] * 0.14, y + n[1] * 0.14, rz],
                         [length + 0.4, 0.14, 0.14], [0, 0, roll], shadow=False))
    return kids


def caved_front(rnd):
    """The front wall broken open beside the door, and the rubble before it."""
    f = face("front")
    kids = [panel("Breach0", f, "WindowHole", -2.3, -1.1, 2.8, 2.6, out=0.06),
            panel("Breach1", f, "WindowHole", -1.9, 0.0, 1.8, 1.4, out=0.07, turn=14),
            panel("Breach2", f, "WindowHole", -3.0, -0.4, 1.2, 1.8, out=0.07, turn=-18),
            panel("BreachEdge0", f, "CharWood", -0.85, -1.0, 0.25, 2.8, out=0.08, turn=6),
            panel("BreachEdge1", f, "CharWood", -2.4, 0.75, 2.6, 0.22, out=0.08, turn=-9)]
    for i in range(7):
        mat = rnd.choice(["Concrete", "BrickRed", "WoodDark", "CharWood", "WallCream"])
        kids.append(mesh("Rubble%d" % i, "box", mat,
                         [rnd.uniform(-3.6, -0.8), -HALF[1] + rnd.uniform(0.1, 0.4), -HALF[2] - rnd.uniform(0.3, 2.0)],
                         [rnd.uniform(0.5, 1.3), rnd.uniform(0.2, 0.6), rnd.uniform(0.4, 1.0)],
                         [rnd.uniform(-15, 15), rnd.uniform(0, 180), rnd.uniform(-15, 15)], shadow=False))
    return kids


def tile_shards():
    shards = [piece("Shard%d" % i, "box", "RoofTile", [0.4 * (i - 1), 0.2, 0.3 * ((i * 7) % 3 - 1)],
                    [0.5, 0.1, 0.4], [0, i * 50, 0], mass=0.3, life=6) for i in range(3)]
    puff = effects.dust_burst([0, 0.2, 0], 0.9, count=6, color=effects.DUST_DARK)
    template("TileShards", obj("TileShards", [0, 0, 0], comps=[points(None, 2), {"type": "DeleteObjecttimer", "timerdel": 8}],
                               children=shards + [puff]))
    shards = [piece("Shard%d" % i, "box", "RoofTile", [0.35 * math.cos(i * 2.1), 0.15 + 0.1 * i, 0.35 * math.sin(i * 2.1)],
                    [0.45, 0.08, 0.35], [10 * i, 70 + i * 80, 5], mass=0.3, life=6) for i in range(3)]
    bits = effects.splinters([0, 0.2, 0], (0.58, 0.22, 0.16, 1), radius=0.4, count=10, name="Bits")
    template("TileShards2", obj("TileShards2", [0, 0, 0], comps=[points(None, 2), {"type": "DeleteObjecttimer", "timerdel": 8}],
                                children=shards + [bits]))
