"""Houses: the house whose windows burst, its broken version and the roof
tiles that shatter on landing; house() places one with its wall and roof."""
import math
import random

from lib.breakables import cleanup, piece, points
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "WallCream":     {"color": [0.93, 0.88, 0.74, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallBlue":      {"color": [0.60, 0.72, 0.82, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallYellow":    {"color": [0.92, 0.80, 0.45, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallGreen":     {"color": [0.62, 0.78, 0.60, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "DoorGreen":     {"color": [0.20, 0.40, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

# The root carries the walls' mesh, centred: it stands at half the house's height.
FOOTINGS = {"House": Footing(5.0, 2.5)}


def write_templates():
    # The walls are the root's own mesh (the burst windows re-dress it), so the
    # root carries the house's size; children are in units of that size.
    W, H, D = 8.0, 5.0, 6.0
    def u(x, y, z):  # metres to the root's units
        return [x / W, y / H, z / D]
    kids = [mesh("Roof", "prism", "RoofTile", u(0, 3.6, 0), u(8.8, 2.4, 6.8)),
            mesh("Chimney", "box", "BrickRed", u(2.2, 4.4, 1.2), u(0.8, 1.8, 0.8)),
            mesh("Door", "box", "DoorGreen", u(0, -1.3, -3.02), u(1.2, 2.2, 0.1))]
    for i, x in enumerate([-2.6, 2.6]):
        kids.append(mesh("WindowF%d" % i, "box", "Glass", u(x, 0.6, -3.03), u(1.4, 1.2, 0.1)))
        kids.append(mesh("WindowB%d" % i, "box", "Glass", u(x, 0.6, 3.03), u(1.4, 1.2, 0.1)))
    for i, z in enumerate([-1.4, 1.4]):
        kids.append(mesh("WindowS%d" % i, "box", "Glass", u(4.03, 0.6, z), u(0.1, 1.2, 1.2)))
    root = obj("House", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WallCream"),
                {"type": "BoxCollider", "is_trigger": True},
                {"type": "Walldestroy", "WindowHouse": True, "WindowExp": ["BrokenHouse"], "mytexture": "Burnt"}],
               kids)
    template("House", root)

    rnd = random.Random(11)
    pieces = []
    for i in range(8):
        a = i * 45 + rnd.uniform(-12, 12)
        x, z = 5.2 * math.cos(math.radians(a)), 4.2 * math.sin(math.radians(a))
        mat = rnd.choice(["WallCream", "WoodDark", "BrickRed", "Wood"])
        pieces.append(piece("Chunk%d" % i, "box", mat, [x, rnd.uniform(-1, 2), z],
                            [rnd.uniform(0.8, 1.6), rnd.uniform(0.5, 1.0), 0.25], [0, a, 0],
                            mass=2, life=rnd.uniform(12, 18)))
    for i in range(6):
        a = rnd.uniform(0, 360)
        pieces.append(piece("Glass%d" % i, "box", "Glass",
                            [4.6 * math.cos(math.radians(a)), rnd.uniform(0, 1.5), 3.6 * math.sin(math.radians(a))],
                            [0.5, 0.4, 0.05], [rnd.uniform(0, 90), a, 0], mass=0.3, life=8))
    for i in range(3):
        pieces.append(obj("Tile%d" % i, [rnd.uniform(-3, 3), 4.5 + i * 0.6, rnd.uniform(-2, 2)],
                          [0, rnd.uniform(0, 180), 20], [1.4, 0.15, 0.9],
                          [mesh_comp("box", "RoofTile"),
                           {"type": "RigidBody", "mass": 1, "drag": 0.2},
                           {"type": "BoxCollider"},
                           {"type": "Walldestroy", "Rooftile": True, "Wall": ["TileShards"]}] + cleanup(20),
                          layer="Debris"))
    root = obj("BrokenHouse", [0, 0, 0], comps=[points("House", 40), {"type": "DeleteObjecttimer", "timerdel": 30}],
               children=pieces)
    template("BrokenHouse", root)

    shards = [piece("Shard%d" % i, "box", "RoofTile", [0.4 * (i - 1), 0.2, 0.3 * ((i * 7) % 3 - 1)],
                    [0.5, 0.1, 0.4], [0, i * 50, 0], mass=0.3, life=6) for i in range(3)]
    template("TileShards", obj("TileShards", [0, 0, 0], comps=[points(None, 2), {"type": "DeleteObjecttimer", "timerdel": 8}],
                               children=shards))


def house(lv, x, z, yaw=0, wall="WallCream", roof="RoofTile", into=None):
    """A house in `lv` with the given wall and roof materials."""
    ov = {}
    if wall != "WallCream":
        ov["MeshRenderer"] = {"material": wall}
    if roof != "RoofTile":
        ov["Roof/MeshRenderer"] = {"material": roof}
    return lv.put("House", x, z, yaw, ov or None, into)
