"""The farm's buildings: board sheds, red barns under a gambrel roof with a
cupola, and silos with a ladder, each with two or three broken versions drawn
at random (blown apart, roof torn off, flattened; a silo falls apart into
rings that crumple on landing). Cows, scarecrows and hay bales are in
farm_props.py."""
import math
import random

from lib import effects
from lib.breakables import cleanup, piece, points, simple_break
from lib.facade import Face, panel
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

FOOTINGS = {"Barn": Footing(6.0), "Shed": Footing(2.5), "Silo": Footing(2.0)}

BOARD_MATS = ["Wood", "WoodDark", "DebrisWood"]
WOOD = (0.48, 0.34, 0.20, 1)


def write_templates():
    shed_templates()
    barn_templates()
    silo_templates()


# --- Shed ---------------------------------------------------------------

def shed_templates():
    kids = [mesh("Walls", "box", "Wood", [0, 1.5, 0], [4, 3, 4]),
            mesh("Roof", "prism", "RoofSlate", [0, 3.6, 0], [4.6, 1.2, 4.6]),
            mesh("Door", "box", "WoodDark", [0, 1.1, -2.02], [1.6, 2.2, 0.08]),
            mesh("Brace", "box", "Wood", [0, 1.1, -2.07], [0.14, 2.5, 0.04], [0, 0, 33], shadow=False),
            mesh("Sill", "box", "Concrete", [0, 0.08, 0], [4.2, 0.16, 4.2])]
    for i, a in enumerate((-1.5, -0.75, 0.75, 1.5)):
        kids.append(mesh("Batten%d" % i, "box", "WoodDark", [a, 1.5, -2.03], [0.1, 3.0, 0.05], shadow=False))
    side = Face("right", (2, 1.5, 2))
    kids += [panel("Window", side, "WindowPane", 0.4, 1.9, 1.0, 0.7), panel("WindowFrame", side, "WhitePaint", 0.4, 1.9,
                                                                        1.2, 0.9, t=0.04),
             mesh("Barrel", "cylinder", "MetalRust", [2.5, 0.5, 1.2], [0.7, 1.0, 0.7])]
    template("Shed", obj("Shed", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 2, 0], "size": [4.4, 4, 4.4]},
        {"type": "Walldestroy", "DeleteSpawnT": True,
         "WindowExp": ["BrokenShed", "BrokenShedRoof", "BrokenShedFlat"]}], children=kids))

    fx = [effects.splinters([0, 1.8, 0], WOOD, radius=2.0), effects.dust_burst([0, 0.8, 0], 3.0, count=14)]
    rnd = random.Random(12)
    planks = [piece("Plank%d" % i, "box", rnd.choice(["Wood", "WoodDark", "DebrisWood"]),
                    [rnd.uniform(-2, 2), rnd.uniform(0.5, 3.5), rnd.uniform(-2, 2)],
                    [0.3, 0.12, rnd.uniform(1.5, 2.8)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                    mass=1, life=rnd.uniform(10, 16)) for i in range(7)]
    planks += [piece("RoofSheet%d" % i, "box", "RoofSlate", [(-1) ** i * 1.2, 3.8, 0], [2.4, 0.1, 4.2], [0, 0, (-1) ** i * 25],
                     mass=2, life=14) for i in range(2)]
    planks.append(mesh("Floor", "box", "WoodDark", [0, 0.05, 0], [4, 0.1, 4]))
    simple_break("Shed", "BrokenShed", "Shed", 25, planks + fx)

    # The roof lifts off whole and the walls fold; the corner posts stand.
    rnd = random.Random(121)
    ps = [piece("RoofSheet%d" % i, "box", "RoofSlate", [(-1) ** i * 1.0, 4.4 + i * 0.4, 0.3 * i], [2.4, 0.1, 4.2],
                [0, 15 * i, (-1) ** i * 30], mass=2, life=14) for i in range(2)]
    ps += [piece("Plank%d" % i, "box", rnd.choice(BOARD_MATS), [rnd.uniform(-2, 2), rnd.uniform(0.8, 2.8),
                                                                 (-1) ** i * 2.0],
                 [rnd.uniform(1.4, 2.6), 0.12, 0.3], [0, rnd.uniform(-30, 30), rnd.uniform(0, 70)], mass=1,
                 life=rnd.uniform(10, 16)) for i in range(5)]
    ps += [piece("Door", "box", "WoodDark", [0.4, 1.2, -2.6], [1.6, 2.2, 0.08], [20, 15, 0], mass=1, life=12),
           piece("Post", "box", "Wood", [-1.0, 1.6, 1.0], [0.15, 2.6, 0.15], [0, 0, 40], mass=1, life=12)]
    for i, (x, z) in enumerate([(-1.9, -1.9), (1.9, -1.9), (1.9, 1.9)]):
        ps.append(mesh("Corner%d" % i, "box", "WoodDark", [x, 1.1 + 0.3 * i, z], [0.16, 2.2 + 0.6 * i, 0.16]))
    ps.append(mesh("Floor", "box", "WoodDark", [0, 0.05, 0], [4, 0.1, 4]))
    simple_break("Shed", "BrokenShedRoof", "Shed", 25, ps + fx)

    # Flattened: the roof comes down on the floor, boards thrown about.
    rnd = random.Random(122)
    ps = [piece("Plank%d" % i, "box", rnd.choice(BOARD_MATS), [rnd.uniform(-2.5, 2.5), rnd.uniform(0.4, 2.0),
                                                                rnd.uniform(-2.5, 2.5)],
                [0.3, 0.12, rnd.uniform(1.5, 2.8)], [rnd.uniform(0, 30), rnd.uniform(0, 180), 0], mass=1,
                life=rnd.uniform(10, 16)) for i in range(7)]
    ps += [piece("RoofSheet%d" % i, "box", "RoofSlate", [(-1) ** i * 2.6, 1.4, 0.5], [2.4, 0.1, 4.2],
                 [0, 10, (-1) ** i * 60], mass=2, life=14) for i in range(2)]
    ps += [mesh("Floor", "box", "WoodDark", [0, 0.05, 0], [4, 0.1, 4]),
           mesh("Heap", "prism", "RoofSlate", [0.2, 0.45, 0], [4.4, 0.7, 4.0], [0, 12, 4]),
           mesh("HeapWall", "box", "Wood", [-0.3, 0.25, -1.6], [3.6, 0.3, 0.6], [0, -8, 0])]
    simple_break("Shed", "BrokenShedFlat", "Shed", 25, ps + fx)


# --- Barn ---------------------------------------------------------------

BARN_W, BARN_WALL, BARN_D = 10.0, 6.0, 14.0


def gambrel(prefix, mat, depth, z=0.0, inset=0.0, shadow=True):
    """The gambrel roof's shape: steep lower slopes and a shallow top, as a
    box and three prisms `depth` long; `inset` shrinks it (a gable's fill)."""
    y0 = BARN_WALL
    return [mesh(prefix + "Middle", "box", mat, [0, y0 + 1.2, z], [6.6 - inset, 2.4, depth], shadow=shadow),
            mesh(prefix + "LowerL", "prism", mat, [-3.3, y0 + 1.2 - inset / 2, z], [4.4 - inset, 2.4 - inset, depth],
                 shadow=shadow),
            mesh(prefix + "LowerR", "prism", mat, [3.3, y0 + 1.2 - inset / 2, z], [4.4 - inset, 2.4 - inset, depth],
                 shadow=shadow),
            mesh(prefix + "Top", "prism", mat, [0, y0 + 3.2 - inset / 2, z], [7.0 - inset * 1.5, 1.6 - inset, depth],
                 shadow=shadow)]


def barn_door(prefix, f, a, kids):
    """One leaf of the big doors: red boards in a white frame with a cross brace."""
    w, h, y = 2.2, 4.4, 2.2 - BARN_WALL / 2
    kids.append(panel(prefix, f, "BarnRed", a, y, w, h, t=0.1))
    for i, (da, dy, ww, hh) in enumerate([(0, h / 2 - 0.1, w, 0.2), (0, -h / 2 + 0.1, w, 0.2),
                                          (-w / 2 + 0.1, 0, 0.2, h), (w / 2 - 0.1, 0, 0.2, h)]):
        kids.append(panel("%sFrame%d" % (prefix, i), f, "WhitePaint", a + da, y + dy, ww, hh, t=0.05, out=0.1))
    diag = (w * w + h * h) ** 0.5 - 0.3
    ang = math.degrees(math.atan2(h, w))
    for i, s in enumerate((1, -1)):
        kids.append(panel("%sX%d" % (prefix, i), f, "WhitePaint", a, y, diag, 0.18, t=0.04, out=0.12, turn=s * ang))


def barn_templates():
    front = Face("front", (BARN_W / 2, BARN_WALL / 2, BARN_D / 2))

    def on_walls(o):  # panels are laid out from the walls' centre
        o["position"][1] = round(o["position"][1] + BARN_WALL / 2, 3)
        return o
    kids = [mesh("Walls", "box", "BarnRed", [0, BARN_WALL / 2, 0], [BARN_W, BARN_WALL, BARN_D]),
            mesh("Footing", "box", "Concrete", [0, 0.2, 0], [BARN_W + 0.2, 0.4, BARN_D + 0.2])]
    kids += gambrel("Roof", "RoofSlate", BARN_D + 0.6)
    # The gables in the walls' red, just outside the roof's ends.
    for j, z in enumerate((-1, 1)):
        kids += gambrel("Gable%d" % j, "BarnRed", 0.04, z=z * (BARN_D / 2 + 0.32), inset=0.35, shadow=False)
    doors = []
    barn_door("DoorL", front, -1.15, doors)
    barn_door("DoorR", front, 1.15, doors)
    loft = Face("front", (BARN_W / 2, BARN_WALL / 2, BARN_D / 2 + 0.34))
    doors += [panel("Loft", loft, "WhitePaint", 0, 3.6, 1.9, 1.4, t=0.06),
              panel("LoftDoor", loft, "BarnRed", 0, 3.6, 1.5, 1.1, t=0.04, out=0.06)]
    for side in ("left", "right"):
        f = Face(side, (BARN_W / 2, BARN_WALL / 2, BARN_D / 2))
        for i, a in enumerate((-4.5, -1.5, 1.5, 4.5)):
            doors += [panel("%sWindow%d" % (side, i), f, "WhitePaint", a, 0.6, 1.1, 0.9, t=0.05),
                      panel("%sPane%d" % (side, i), f, "WindowDark", a, 0.6, 0.8, 0.6, t=0.03, out=0.05)]
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        doors.append(mesh("Corner%d" % i, "box", "WhitePaint", [x * (BARN_W / 2 + 0.02), 0, z * (BARN_D / 2 + 0.02)],
                          [0.24, BARN_WALL, 0.24], shadow=False))
    kids += [on_walls(o) for o in doors]
    # A cupola on the ridge.
    top = BARN_WALL + 4.0
    kids += [mesh("Cupola", "box", "WhitePaint", [0, top + 0.5, 0], [1.3, 1.2, 1.3]),
             mesh("CupolaVent", "box", "WindowDark", [0, top + 0.5, 0], [1.34, 0.6, 0.9], shadow=False),
             mesh("CupolaRoof", "prism", "RoofSlate", [0, top + 1.4, 0], [1.8, 0.7, 1.8]),
             mesh("Vane", "box", "Metal", [0, top + 2.1, 0], [0.06, 0.8, 0.06], shadow=False)]
    template("Barn", obj("Barn", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [10.5, 8, 14.5]},
        {"type": "Walldestroy", "DeleteSpawnT": True,
         "WindowExp": ["BrokenBarn", "BrokenBarnRoof", "BrokenBarnFlat"]}], children=kids))
    broken_barns()


def broken_barns():
    fx = [effects.splinters([0, 3, 0], (0.62, 0.14, 0.11, 1), radius=4.5, count=26),
          effects.dust_burst([0, 1.0, 0], 6.0, count=22),
          effects.straw([0, 2.0, 0], radius=3.0, size=0.35, speed=6, name="Hay")]
    rnd = random.Random(13)
    ps = [piece("Board%d" % i, "box", rnd.choice(["BarnRed", "BarnRed", "WhitePaint", "RoofSlate"]),
                [rnd.uniform(-5, 5), rnd.uniform(0.5, 7), rnd.uniform(-7, 7)],
                [rnd.uniform(1.5, 3), 0.2, rnd.uniform(0.8, 2)], [rnd.uniform(0, 90), rnd.uniform(0, 180), 0],
                mass=2, life=rnd.uniform(12, 18)) for i in range(10)]
    ps.append(mesh("Floor", "box", "Dirt", [0, 0.05, 0], [10, 0.1, 14]))
    simple_break("Barn", "BrokenBarn", "Barn", 50, ps + fx)

    # The roof torn off in panels; the frame of posts left standing.
    rnd = random.Random(131)
    ps = [piece("RoofPanel%d" % i, "box", "RoofSlate", [(-1) ** i * 3.0, 8.5 + i * 0.5, -5 + i * 3.3],
                [4.0, 0.15, 3.2], [0, rnd.uniform(-20, 20), (-1) ** i * 35], mass=2, life=rnd.uniform(12, 18))
          for i in range(4)]
    ps += [piece("Board%d" % i, "box", rnd.choice(["BarnRed", "BarnRed", "WhitePaint"]),
                 [(-1) ** i * 5.2, rnd.uniform(2, 5.5), rnd.uniform(-6, 6)], [0.2, rnd.uniform(1.5, 3), 1.2],
                 [0, rnd.uniform(0, 40), rnd.uniform(-40, 40)], mass=2, life=rnd.uniform(12, 18)) for i in range(6)]
    for i in range(6):
        x, z = (-1) ** i * 4.9, -6.8 + (i // 2) * 6.8
        ps.append(mesh("Post%d" % i, "box", "WoodDark", [x, 2.6 + 0.4 * (i % 3), z], [0.3, 5.2 + 0.8 * (i % 3), 0.3]))
    ps += [mesh("Floor", "box", "Dirt", [0, 0.05, 0], [10, 0.1, 14]),
           mesh("HayStack", "box", "Straw", [2.5, 0.7, 3], [3, 1.4, 4]),
           mesh("WallStub", "box", "BarnRed", [0, 0.6, 6.9], [10, 1.2, 0.2])]
    simple_break("Barn", "BrokenBarnRoof", "Barn", 50, ps + fx)

    # Flattened: the roof down on the floor, the walls splayed out.
    rnd = random.Random(132)
    ps = [piece("Board%d" % i, "box", rnd.choice(["BarnRed", "BarnRed", "WhitePaint", "RoofSlate"]),
                [rnd.uniform(-6, 6), rnd.uniform(0.5, 4), rnd.uniform(-8, 8)],
                [rnd.uniform(1.5, 3), 0.2, rnd.uniform(0.8, 2)], [rnd.uniform(0, 40), rnd.uniform(0, 180), 0],
                mass=2, life=rnd.uniform(12, 18)) for i in range(10)]
    ps += [mesh("Floor", "box", "Dirt", [0, 0.05, 0], [10, 0.1, 14]),
           mesh("FallenRoofL", "box", "RoofSlate", [-2.6, 0.9, 0], [5.6, 0.2, 14.4], [0, 0, 18]),
           mesh("FallenRoofR", "box", "RoofSlate", [2.6, 0.9, 0], [5.6, 0.2, 14.4], [0, 0, -18]),
           mesh("SplayedL", "box", "BarnRed", [-6.8, 0.3, 0], [3.6, 0.2, 13.6], [0, 0, -8]),
           mesh("SplayedR", "box", "BarnRed", [6.8, 0.3, 0.4], [3.2, 0.2, 13.0], [0, 3, 10])]
    simple_break("Barn", "BrokenBarnFlat", "Barn", 50, ps + fx)


# --- Silo ---------------------------------------------------------------

def silo_templates():
    kids = [mesh("Body", "cylinder", "Metal", [0, 5, 0], [3.6, 10, 3.6]),
            mesh("Dome", "sphere", "Metal", [0, 10, 0], [3.6, 2.2, 3.6]),
            mesh("Band0", "cylinder", "MetalRust", [0, 3, 0], [3.7, 0.3, 3.7]),
            mesh("Band1", "cylinder", "MetalRust", [0, 7, 0], [3.7, 0.3, 3.7]),
            mesh("Base", "cylinder", "Concrete", [0, 0.2, 0], [4.2, 0.4, 4.2]),
            mesh("Vent", "cylinder", "MetalRust", [0, 11.2, 0], [0.6, 0.5, 0.6]),
            mesh("VentCap", "cone", "Metal", [0, 11.6, 0], [0.9, 0.4, 0.9], shadow=False)]
    for i, x in enumerate((-0.3, 0.3)):
        kids.append(mesh("Rail%d" % i, "box", "Metal", [x, 5.2, -1.9], [0.07, 9.6, 0.07], shadow=False))
    for i in range(6):
        kids.append(mesh("Rung%d" % i, "box", "Metal", [0, 1.0 + i * 1.7, -1.9], [0.6, 0.06, 0.06], shadow=False))
    template("Silo", obj("Silo", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 5.5, 0], "size": [3.8, 11, 3.8]},
        {"type": "Walldestroy", "Silo": True, "Wall": ["BrokenSilo", "BrokenSiloBent"]}], children=kids))
    fx = [effects.dust_burst([0, 1.0, 0], 3.5, count=14), effects.sparks([0, 4.0, 0], 2.0, count=20),
          effects.straw([0, 6.0, 0], radius=1.5, count=30, gravity=0.6, lifetime=2.4, name="Grain")]
    # The silo falls apart into rings that crumple on landing.
    rings = []
    for i in range(4):
        rings.append(ring("Ring%d" % i, [0.3 * (i % 2), 1.5 + i * 2.4, -0.3 * (i % 2)], [i * 8, i * 30, 0],
                          "Metal" if i % 2 else "MetalRust"))
    rings.append(mesh("Stump", "cylinder", "MetalRust", [0, 0.4, 0], [3.6, 0.8, 3.6]))
    template("BrokenSilo", obj("BrokenSilo", [0, 0, 0], comps=[points("Shed", 30), {"type": "DeleteObjecttimer", "timerdel": 30}],
                               children=rings + fx))
    # Bent over: three rings and the dome come down, a taller stump stands.
    parts = [ring("Ring%d" % i, [0.5 * i, 3.0 + i * 2.4, 0.2 * i], [20 + i * 12, i * 40, 10], "Metal" if i % 2 else "MetalRust")
             for i in range(3)]
    dome = ring("Dome", [1.2, 10.0, 0.4], [40, 0, 25], "Metal", mesh_kind="sphere")
    parts += [dome, mesh("Stump", "cylinder", "MetalRust", [0, 1.0, 0], [3.6, 2.0, 3.6]),
              mesh("StumpEdge", "cylinder", "Metal", [0, 2.05, 0], [3.3, 0.1, 3.3], shadow=False)]
    template("BrokenSiloBent", obj("BrokenSiloBent", [0, 0, 0],
                                   comps=[points("Shed", 30), {"type": "DeleteObjecttimer", "timerdel": 30}],
                                   children=parts + fx))
    for name, seed in (("SiloScrap", 0), ("SiloScrap2", 1)):
        scrap = [piece("Scrap%d" % i, "box", "Metal" if (i + seed) % 2 else "MetalRust",
                       [0.6 * (i - 1), 0.4 + 0.2 * seed, 0.4 * ((i * 5 + seed) % 3 - 1)], [1.2, 0.08, 0.8],
                       [10 * seed, i * 40 + 25 * seed, 10 * i], mass=0.6, life=8) for i in range(3)]
        scrap += [effects.sparks([0, 0.4, 0], 0.8, count=12), effects.dust_burst([0, 0.2, 0], 1.5, count=6)]
        template(name, obj(name, [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 10}],
                           children=scrap))


def ring(name, pos, rot, mat, mesh_kind="cylinder"):
    """A falling piece of silo that crumples into scrap when it lands."""
    return obj(name, pos, rot, [3.6, 2.2, 3.6],
               [mesh_comp(mesh_kind, mat),
                {"type": "RigidBody", "mass": 4, "drag": 0.1},
                {"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                {"type": "Walldestroy", "SiloSub": True, "Wall": ["SiloScrap", "SiloScrap2"]}] + cleanup(22),
               layer="Debris")
