"""Lorries: a box truck that bursts into its cab, its box and scattered
cargo; truck() parks one in a given colour (army trucks in olive)."""
import random

from lib.breakables import piece, simple_break, vanishing
from lib.objects import mesh
from lib.terrain import Footing

PALETTE = {
    "TruckBox":      {"color": [0.86, 0.86, 0.84, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Truck": Footing(4.0)}


def write_templates():
    kids = [mesh("Cab", "box", "CarBlue", [0, 1.6, 3.6], [2.4, 2.4, 2.2]),
            mesh("Windscreen", "box", "WindowDark", [0, 2.1, 4.72], [2.1, 0.9, 0.05]),
            mesh("Box", "box", "TruckBox", [0, 2.2, -1.2], [2.5, 3.0, 7.2]),
            mesh("Chassis", "box", "Tyre", [0, 0.7, 0.4], [2.2, 0.4, 9.4])]
    for i, (x, z) in enumerate([(-1.15, 3.4), (1.15, 3.4), (-1.15, -2.6), (1.15, -2.6), (-1.15, -3.8),
                                (1.15, -3.8)]):
        kids.append(mesh("Wheel%d" % i, "cylinder", "Tyre", [x, 0.5, z], [1.0, 0.4, 1.0], [0, 0, 90]))
    vanishing("Truck", "BrokenTruck", [0, 1.9, 0], [2.7, 3.8, 9.8], kids)
    rnd = random.Random(71)
    ps = [piece("Cab", "box", "Burnt", [0, 1.6, 3.6], [2.4, 2.4, 2.2], [10, 20, 15], mass=5, life=18),
          piece("Box", "box", "TruckBox", [0.4, 2.4, -1.2], [2.5, 2.8, 6.5], [0, 15, 30], mass=6, life=18)]
    for i in range(4):
        ps.append(piece("Cargo%d" % i, "box", rnd.choice(["Wood", "WoodDark", "Metal"]),
                        [rnd.uniform(-1, 1), 3 + i * 0.5, rnd.uniform(-3, 1)], [1.0, 1.0, 1.0],
                        [0, rnd.uniform(0, 90), 0], mass=0.8, life=rnd.uniform(10, 14)))
    for i in range(2):
        ps.append(piece("Wheel%d" % i, "cylinder", "Tyre", [(-1) ** i * 1.3, 0.6, 2 - i * 4], [1.0, 0.4, 1.0],
                        [0, 0, 90], mass=0.6, life=12))
    simple_break("Truck", "BrokenTruck", "Truck", 45, ps)


def truck(lv, x, z, yaw=0, cab="CarBlue", box="TruckBox", into=None):
    """A parked truck in `lv` with its cab and box materials."""
    ov = {}
    if cab != "CarBlue":
        ov["Cab/MeshRenderer"] = {"material": cab}
    if box != "TruckBox":
        ov["Box/MeshRenderer"] = {"material": box}
    return lv.put("Truck", x, z, yaw, ov or None, into)
