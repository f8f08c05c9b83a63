"""Houses: a two-storey house with a tiled roof, dormers, a chimney, a porch
over the door and framed windows, whose windows burst when the tornado
reaches it; house() places one with its wall and roof colours. Its broken
versions are in houses_broken.py."""
from lib.facade import Face, panel, window
from lib.objects import mesh, mesh_comp, metric, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "WallCream":     {"color": [0.93, 0.88, 0.74, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallBlue":      {"color": [0.60, 0.72, 0.82, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallYellow":    {"color": [0.92, 0.80, 0.45, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallGreen":     {"color": [0.62, 0.78, 0.60, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "DoorGreen":     {"color": [0.20, 0.40, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WindowPane":    {"color": [0.42, 0.56, 0.70, 1], "blend": "opaque", "lit": True, "emissive": 0.15},
    "RidgeCap":      {"color": [0.30, 0.18, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

# The root carries the walls' mesh, centred: it stands at half the house's height.
FOOTINGS = {"House": Footing(5.0, 2.5)}

# The walls' box in metres; the root carries it as its scale.
W, H, D = 8.0, 5.0, 6.0
HALF = (W / 2, H / 2, D / 2)
ROOF_BASE, ROOF_TOP = 2.4, 4.8     # above the walls' centre
ROOF_HALF_W, ROOF_HALF_D = 4.4, 3.4
GROUND, UPPER = -0.9, 1.3           # window centres of the two storeys

# (face, across, up, width, height, front details): the windows every
# house has, which the burnt dressing of its broken versions covers.
WINDOWS = [
    ("front", -2.6, GROUND, 1.2, 1.3), ("front", 2.6, GROUND, 1.2, 1.3),
    ("front", -2.6, UPPER, 1.2, 1.2), ("front", 0.0, UPPER, 0.8, 1.0), ("front", 2.6, UPPER, 1.2, 1.2),
    ("back", -2.4, GROUND, 1.4, 1.3), ("back", 1.6, GROUND, 1.0, 1.3),
    ("back", -2.4, UPPER, 1.2, 1.2), ("back", 2.4, UPPER, 1.2, 1.2),
    ("left", -1.4, GROUND, 1.2, 1.3), ("left", 1.4, GROUND, 1.2, 1.3),
    ("left", -1.4, UPPER, 1.0, 1.1), ("left", 1.4, UPPER, 1.0, 1.1),
    ("right", -1.4, GROUND, 1.2, 1.3), ("right", 1.4, GROUND, 1.2, 1.3),
    ("right", -1.4, UPPER, 1.0, 1.1), ("right", 1.4, UPPER, 1.0, 1.1),
]
DOOR = (0.0, -1.3, 1.2, 2.2)  # on the front: across, up, width, height
# Dormers stand on the roof's slopes: (side -1 left / +1 right, along z).
DORMERS = [(-1, -0.9), (1, -1.2)]
CHIMNEY = (2.2, 4.4, 1.2, 0.8, 1.8)  # x, y, z, width, height
SLOPE = 28.6  # degrees of the roof's pitch


def face(side):
    return Face(side, HALF)


def roof_y(x):
    """Height of the roof's surface above the walls' centre at `x`."""
    return ROOF_TOP - abs(x) * (ROOF_TOP - ROOF_BASE) / ROOF_HALF_W


def write_templates():
    # The walls are the root's own mesh (the burst windows re-dress it), so the
    # root carries the house's size; the roof is in units of that size, and
    # the details hang under a child that lays them out in metres.
    def u(x, y, z):  # metres to the root's units
        return [x / W, y / H, z / D]
    kids = [mesh("Roof", "prism", "RoofTile", u(0, 3.6, 0), u(2 * ROOF_HALF_W, ROOF_TOP - ROOF_BASE, 2 * ROOF_HALF_D)),
            mesh("Chimney", "box", "BrickRed", u(*CHIMNEY[:3]), u(CHIMNEY[3], CHIMNEY[4], CHIMNEY[3])),
            mesh("Door", "box", "DoorGreen", u(DOOR[0], DOOR[1], -HALF[2] - 0.02), u(DOOR[2], DOOR[3], 0.1)),
            metric("Detail", (W, H, D), details())]
    root = obj("House", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WallCream"),
                {"type": "BoxCollider", "is_trigger": True},
                {"type": "Walldestroy", "WindowHouse": True,
                 "WindowExp": ["BrokenHouse", "BrokenHouseRoof", "BrokenHouseWall"], "mytexture": "Scorched"}],
               kids)
    template("House", root)


def window_spots():
    """(name, face, across, up, width, height, style) of every window: the
    walls', the attic windows in the gables and the dormers'. The intact
    house frames them; the burnt dressing of a broken one covers each."""
    spots = [("Window%d" % i, face(side), a, y, w, h, "front" if side == "front" else "plain")
             for i, (side, a, y, w, h) in enumerate(WINDOWS)]
    for j, side in enumerate(("front", "back")):
        # High in the gable, which stands out over the walls.
        spots.append(("Attic%d" % j, Face(side, (HALF[0], 0, ROOF_HALF_D)), 0, 3.3, 0.7, 0.6, "plain"))
    for i, (s, z) in enumerate(DORMERS):
        x_out, y0, y1 = dormer_box(s)
        spots.append(("DormerWindow%d" % i, Face("right" if s > 0 else "left", (abs(x_out), 0, 0)), z,
                      (y0 + y1) / 2 + 0.05, 0.8, 0.6, "plain"))
    return spots


def details():
    """Everything of the house but its walls, roof and door, in metres; the
    windows are window_spots()."""
    kids = trims()
    for name, f, a, y, w, h, style in window_spots():
        kids += window(name, f, a, y, w, h, frame=style == "front", mullions=style == "front",
                       shutters="DoorGreen" if has_shutters(style, y, w) else None)
    return kids


def has_shutters(style, y, w):
    """The wide upper windows of the front have shutters."""
    return style == "front" and y == UPPER and w > 1


def trims():
    """The house's details other than its windows: what a fire chars."""
    hx, hy, hz = HALF
    kids = [mesh("Foundation", "box", "Concrete", [0, -hy + 0.22, 0], [W + 0.3, 0.44, D + 0.3]),
            mesh("Band", "box", "WhitePaint", [0, 0.2, 0], [W + 0.08, 0.14, D + 0.08], shadow=False)]
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        kids.append(mesh("Corner%d" % i, "box", "WhitePaint", [x * (hx + 0.02), 0, z * (hz + 0.02)], [0.22, H, 0.22],
                         shadow=False))
    kids += door()
    kids += roof_trim()
    for i, (s, z) in enumerate(DORMERS):
        kids += dormer(i, s, z)
    cx, cy, cz, cw, ch = CHIMNEY
    kids.append(mesh("ChimneyCap", "box", "Concrete", [cx, cy + ch / 2 + 0.08, cz], [cw + 0.2, 0.16, cw + 0.2]))
    kids.append(mesh("ChimneyPot", "cylinder", "RidgeCap", [cx, cy + ch / 2 + 0.3, cz], [0.3, 0.3, 0.3], shadow=False))
    return kids


def door():
    f = face("front")
    a, y, w, h = DOOR
    hz = HALF[2]
    kids = [panel("DoorFrame", f, "WhitePaint", a, y + 0.1, w + 0.3, h + 0.2, t=0.06),
            panel("DoorKnob", f, "Metal", a + w / 2 - 0.2, y, 0.1, 0.1, t=0.08, out=0.08),
            panel("DoorLight", f, "WindowPane", a, y + h / 2 - 0.3, w * 0.6, 0.25, t=0.04, out=0.08),
            mesh("Step", "box", "Concrete", [a, -HALF[1] + 0.12, -hz - 0.45], [w + 0.8, 0.24, 0.9]),
            # A little roof over the door, falling away from the wall.
            mesh("PorchRoof", "box", "RoofTile", [a, y + h / 2 + 0.35, -hz - 0.55], [w + 1.0, 0.1, 1.2], [-12, 0, 0]),
            mesh("PorchPost0", "box", "WhitePaint", [a - w / 2 - 0.35, y, -hz - 1.0], [0.12, h + 0.45, 0.12]),
            mesh("PorchPost1", "box", "WhitePaint", [a + w / 2 + 0.35, y, -hz - 1.0], [0.12, h + 0.45, 0.12])]
    return kids


def roof_trim():
    """Ridge cap, eaves boards and the boards along the gables."""
    kids = [mesh("Ridge", "box", "RidgeCap", [0, ROOF_TOP + 0.04, 0], [0.34, 0.18, 2 * ROOF_HALF_D + 0.1])]
    # The gables in the walls' colour, just outside the roof's ends, a rim of roof around them.
    for j, z in enumerate((-1, 1)):
        kids.append(mesh("GableWall%d" % j, "prism", "WallCream",
                         [0, (ROOF_TOP + ROOF_BASE) / 2 - 0.1, z * (ROOF_HALF_D + 0.01)],
                         [2 * ROOF_HALF_W - 0.5, ROOF_TOP - ROOF_BASE - 0.2, 0.02], shadow=False))
    for i, s in enumerate((-1, 1)):
        kids.append(mesh("Eave%d" % i, "box", "WhitePaint", [s * (ROOF_HALF_W + 0.02), ROOF_BASE - 0.02, 0],
                         [0.12, 0.22, 2 * ROOF_HALF_D + 0.05], shadow=False))
    run = ((ROOF_TOP - ROOF_BASE) ** 2 + ROOF_HALF_W ** 2) ** 0.5
    for j, z in enumerate((-1, 1)):
        for i, s in enumerate((-1, 1)):
            kids.append(mesh("Gable%d%d" % (j, i), "box", "WhitePaint",
                             [s * ROOF_HALF_W / 2, (ROOF_TOP + ROOF_BASE) / 2 + 0.02, z * (ROOF_HALF_D + 0.03)],
                             [run + 0.1, 0.2, 0.08], [0, 0, -s * SLOPE], shadow=False))
    return kids


def dormer_box(side):
    """(outer x, bottom, top) of the dormer on the slope of `side`."""
    x_out = side * 2.9
    return x_out, roof_y(x_out) - 0.1, 4.35


def dormer(i, side, z):
    """A dormer on one roof slope: white cheeks and a small roof; its window is in window_spots()."""
    x_out, y0, y1 = dormer_box(side)
    x_in = side * 1.1
    cx, w = (x_out + x_in) / 2, abs(x_out - x_in)
    return [mesh("Dormer%d" % i, "box", "WhitePaint", [cx, (y0 + y1) / 2, z], [w, y1 - y0, 1.5]),
            mesh("DormerRoof%d" % i, "prism", "RoofTile", [cx + side * 0.1, y1 + 0.3, z], [1.9, 0.6, w + 0.3],
                 [0, 90, 0])]


def house(lv, x, z, yaw=0, wall="WallCream", roof="RoofTile", into=None):
    """A house in `lv` with the given wall and roof materials."""
    ov = {}
    if wall != "WallCream":
        ov["MeshRenderer"] = {"material": wall}
        for j in range(2):
            ov["Detail/GableWall%d/MeshRenderer" % j] = {"material": wall}
    if roof != "RoofTile":
        ov["Roof/MeshRenderer"] = {"material": roof}
        for part in ["PorchRoof"] + ["DormerRoof%d" % i for i in range(len(DORMERS))]:
            ov["Detail/%s/MeshRenderer" % part] = {"material": roof}
    return lv.put("House", x, z, yaw, ov or None, into)
