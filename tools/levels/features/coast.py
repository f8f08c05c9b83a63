"""The sea and the harbour: the sea's solid body ("Ocean") and its trigger
surface ("SeaSurface") that debris fades and sinks in, beaches, piers,
harbour cranes, warehouses and moored fishing boats that break up."""
import math
import random

from lib.breakables import piece, simple_break, vanishing
from lib.objects import mesh, obj
from lib.terrain import Footing

PALETTE = {
    # Opaque: one layer of water a pixel, the colour of what showed through it
    # mixed in, and the deep water in steps between the two (sea_shades).
    "SeaDeep":       {"color": [0.12, 0.24, 0.35, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "SeaCold":       {"color": [0.29, 0.41, 0.47, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Foam":          {"color": [0.90, 0.93, 0.95, 0.7], "blend": "transparent", "lit": True, "emissive": 0},
    "Shingle":       {"color": [0.52, 0.52, 0.50, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "PierWood":      {"color": [0.38, 0.30, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HullRed":       {"color": [0.66, 0.16, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HullBlue":      {"color": [0.16, 0.28, 0.50, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CraneOrange":   {"color": [0.92, 0.48, 0.12, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WarehouseGrey": {"color": [0.56, 0.60, 0.62, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Warehouse": Footing(8.0), "FishingBoat": Footing(0.0)}

SEA_LEVEL = 0.08  # the water's drawn surface, just above the flat ground under it


def write_templates():
    warehouse_templates()
    boat_templates()


def warehouse_templates():
    kids = [mesh("Walls", "box", "WarehouseGrey", [0, 4, 0], [16, 8, 10]),
            mesh("Roof", "prism", "MetalRust", [0, 9.0, 0], [16.6, 2.0, 10.6]),
            mesh("Door", "box", "WoodDark", [0, 2.6, -5.02], [6, 5.2, 0.1]),
            mesh("Stripe", "box", "CraneOrange", [0, 7.0, -5.03], [16, 0.5, 0.05])]
    vanishing("Warehouse", "BrokenWarehouse", [0, 5, 0], [16.4, 10, 10.4], kids)
    rnd = random.Random(51)
    ps = [mesh("Slab", "box", "Concrete", [0, 0.1, 0], [16, 0.2, 10])]
    for i in range(8):
        ps.append(piece("Sheet%d" % i, "box", rnd.choice(["WarehouseGrey", "MetalRust", "WarehouseGrey"]),
                        [rnd.uniform(-7, 7), rnd.uniform(1, 9), rnd.uniform(-4, 4)],
                        [rnd.uniform(2.5, 4), 0.12, rnd.uniform(1.5, 3)],
                        [rnd.uniform(0, 80), rnd.uniform(0, 180), 0], mass=2, life=rnd.uniform(12, 16)))
    for i in range(3):
        ps.append(piece("Crate%d" % i, "box", "Wood", [rnd.uniform(-5, 5), 1.2, rnd.uniform(-3, 3)], [1.4, 1.4, 1.4],
                        mass=1.5, life=12))
    simple_break("Warehouse", "BrokenWarehouse", None, 45, ps, life=26)


def boat_templates():
    kids = [mesh("Hull", "box", "HullRed", [0, 0.6, 0], [3.2, 1.6, 9]),
            mesh("Bow", "prism", "HullRed", [0, 0.6, 5.3], [3.2, 1.6, 1.6], [90, 0, 0]),
            mesh("Deck", "box", "PierWood", [0, 1.45, -0.5], [2.9, 0.1, 8]),
            mesh("Wheelhouse", "box", "WhitePaint", [0, 2.6, -2.0], [2.2, 2.2, 2.6]),
            mesh("Window", "box", "WindowDark", [0, 3.0, -0.68], [1.8, 0.7, 0.05]),
            mesh("Mast", "cylinder", "WoodDark", [0, 4.5, 1.5], [0.2, 6, 0.2])]
    vanishing("FishingBoat", "BrokenFishingBoat", [0, 1.5, 0], [3.4, 3.5, 10], kids)
    ps = [piece("Hull", "box", "Burnt", [0, 1.2, 0], [3.0, 1.4, 8], [8, 0, 14], mass=6, life=16),
          piece("Wheelhouse", "box", "WhitePaint", [0.5, 3.0, -2], [2.2, 2.2, 2.6], [0, 30, 40], mass=2, life=12),
          piece("Mast", "cylinder", "WoodDark", [0, 4.0, 1.5], [0.2, 5, 0.2], [60, 0, 0], mass=0.5, life=12)]
    simple_break("FishingBoat", "BrokenFishingBoat", None, 20, ps, life=18)


# The deep water darkens offshore in this many steps, side by side (each
# just over the edge of the one before), so no hard edge shows where the deep
# begins and every pixel of the sea is drawn once.
DEEP_STEPS = 6


def _mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 3) for i in range(3)]


for _i in range(1, DEEP_STEPS):
    PALETTE["SeaShade%d" % _i] = {"color": _mix(PALETTE["SeaCold"]["color"], PALETTE["SeaDeep"]["color"],
                                               _i / DEEP_STEPS) + [1],
                                  "blend": "opaque", "lit": True, "emissive": 0}


def sea(lv, x0, z0, x1, z1, mat="SeaCold"):
    """The sea over the rectangle (x0, z0)-(x1, z1): the water drawn at
    SEA_LEVEL, darkening in steps over its far 70 percent, the solid "Ocean"
    just under it that debris lands on, and the "SeaSurface" trigger round
    the surface where debris fades and sinks."""
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0), abs(z1 - z0)
    start = -d * 0.2  # where the deep begins, from the sea's middle; it runs to the far edge
    step = (d * 0.5 - start) / DEEP_STEPS
    water = [mesh("Water", "plane", mat, [0, SEA_LEVEL, (start - d * 0.5) / 2], [w, 1, start + d * 0.5],
                  shadow=False)]
    for i in range(1, DEEP_STEPS + 1):
        near = start + step * (i - 1) - 0.3
        water.append(mesh("Deep" if i == DEEP_STEPS else "Deep%d" % i, "plane",
                          "SeaDeep" if i == DEEP_STEPS else "SeaShade%d" % i,
                          [0, SEA_LEVEL + 0.03 * i, round(near + (step + 0.3) / 2, 3)], [w, 1, round(step + 0.3, 3)],
                          shadow=False))
    lv.deco(obj("Ocean", [cx, 0, cz], layer="Water",
                comps=[{"type": "BoxCollider", "center": [0, -1.45, 0], "size": [w, 3, d]}],
                children=water))
    lv.deco(obj("SeaSurface", [cx, 0, cz], tag="SeaSurface", layer="Water",
                comps=[{"type": "BoxCollider", "is_trigger": True, "center": [0, -0.5, 0], "size": [w, 2.2, d]}]))


def beach(lv, name, a, b, width=18):
    """A shingle beach with a line of foam along the shore from a to b."""
    from lib.map_pieces import strip
    lv.deco(strip(name, "Shingle", a, b, width, 0.06))
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    # The foam sits on the sea side (to the left of a->b).
    ox, oz = -dz / n * width / 2, dx / n * width / 2
    lv.deco(strip(name + "Foam", "Foam", (a[0] + ox, a[1] + oz), (b[0] + ox, b[1] + oz), 3, 0.1))


def pier(lv, name, x, z, length, yaw=0, width=6):
    """A wooden pier on posts from the shore at (x, z) out `length` metres along yaw."""
    a = math.radians(yaw)
    fx, fz = math.sin(a), math.cos(a)
    kids = [mesh("Deck", "box", "PierWood", [0, 1.2, length / 2], [width, 0.3, length])]
    for i in range(int(length // 8) + 1):
        for s in (-1, 1):
            kids.append(mesh("Post%d%s" % (i, "lr"[s > 0]), "cylinder", "WoodDark",
                             [s * (width / 2 - 0.3), 0.4, i * 8], [0.35, 2.0, 0.35]))
    lv.deco(obj(name, [x, 0, z], [0, yaw, 0], children=kids))
    return (x + fx * length, z + fz * length)


def crane(lv, name, x, z, yaw=0):
    """A harbour crane: a gantry with a jib over the water (not breakable)."""
    kids = [mesh("LegA", "box", "CraneOrange", [-3, 8, -3], [0.8, 16, 0.8]),
            mesh("LegB", "box", "CraneOrange", [3, 8, -3], [0.8, 16, 0.8]),
            mesh("LegC", "box", "CraneOrange", [-3, 8, 3], [0.8, 16, 0.8]),
            mesh("LegD", "box", "CraneOrange", [3, 8, 3], [0.8, 16, 0.8]),
            mesh("Cab", "box", "CraneOrange", [0, 17, 0], [7, 3, 7]),
            mesh("Jib", "box", "CraneOrange", [0, 19, 12], [1.2, 1.2, 30]),
            mesh("Counter", "box", "Concrete", [0, 19, -5], [3, 2.5, 3]),
            mesh("Hook", "box", "Metal", [0, 13, 24], [0.5, 10, 0.5])]
    lv.deco(obj(name, [x, 0, z], [0, yaw, 0], children=kids))


def boat(lv, x, z, yaw=0, hull="HullRed", into=None):
    """A fishing boat moored at (x, z)."""
    ov = {"Hull/MeshRenderer": {"material": hull}, "Bow/MeshRenderer": {"material": hull}} if hull != "HullRed" else None
    return lv.put("FishingBoat", x, z, yaw, ov, into)
