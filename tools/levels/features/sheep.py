"""Sheep: a woolly ewe of a grazing flock that the tornado carries off;
flock() scatters a flock over a pasture."""
from lib.breakables import piece, simple_break, vanishing
from lib.objects import mesh
from lib.terrain import Footing

PALETTE = {
    "Wool":          {"color": [0.93, 0.92, 0.86, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "SheepFace":     {"color": [0.18, 0.16, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Sheep": Footing(0.8)}


def write_templates():
    kids = [mesh("Fleece", "sphere", "Wool", [0, 0.8, 0], [0.9, 0.75, 1.3]),
            mesh("Head", "box", "SheepFace", [0, 0.95, 0.72], [0.32, 0.34, 0.4])]
    for i, (x, z) in enumerate([(-0.22, 0.35), (0.22, 0.35), (-0.22, -0.35), (0.22, -0.35)]):
        kids.append(mesh("Leg%d" % i, "box", "SheepFace", [x, 0.25, z], [0.1, 0.5, 0.1]))
    vanishing("Sheep", "BrokenSheep", [0, 0.7, 0], [1.0, 1.4, 1.6], kids)
    ps = [piece("Sheep", "sphere", "Wool", [0, 1.2, 0], [0.9, 0.75, 1.3], [0, 0, 50], mass=1.5, life=10),
          piece("Tuft", "sphere", "Wool", [0.3, 1.6, 0.2], [0.4, 0.3, 0.4], mass=0.1, life=6)]
    simple_break("Sheep", "BrokenSheep", "Sheep", 6, ps, life=12)


def flock(lv, rnd, x, z, n, spread=14, into=None):
    """`n` sheep grazing round (x, z)."""
    return [lv.put("Sheep", x + rnd.uniform(-spread, spread), z + rnd.uniform(-spread * 0.7, spread * 0.7),
                   rnd.uniform(0, 360), into=into) for _ in range(n)]
