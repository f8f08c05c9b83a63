"""The farm: sheds, barns, silos that break into crumpling rings, grazing
cows, scarecrows and hay bales, each with its broken version."""
import random

from lib.breakables import cleanup, piece, points, simple_break
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "Straw":         {"color": [0.90, 0.78, 0.40, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowWhite":      {"color": [0.95, 0.94, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowBlack":      {"color": [0.12, 0.11, 0.11, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Barn": Footing(6.0), "Shed": Footing(2.5), "Silo": Footing(2.0), "HayBale": Footing(1.0),
            "Cow": Footing(1.0), "Scarecrow": Footing(0.3)}


def write_templates():
    shed_templates()
    barn_templates()
    silo_templates()
    farm_props()


def shed_templates():
    kids = [mesh("Walls", "box", "Wood", [0, 1.5, 0], [4, 3, 4]),
            mesh("Roof", "prism", "RoofSlate", [0, 3.6, 0], [4.6, 1.2, 4.6]),
            mesh("Door", "box", "WoodDark", [0, 1.1, -2.02], [1.6, 2.2, 0.08])]
    template("Shed", obj("Shed", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 2, 0], "size": [4.4, 4, 4.4]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenShed"]}], children=kids))
    rnd = random.Random(12)
    planks = [piece("Plank%d" % i, "box", rnd.choice(["Wood", "WoodDark", "DebrisWood"]),
                    [rnd.uniform(-2, 2), rnd.uniform(0.5, 3.5), rnd.uniform(-2, 2)],
                    [0.3, 0.12, rnd.uniform(1.5, 2.8)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                    mass=1, life=rnd.uniform(10, 16)) for i in range(7)]
    planks += [piece("RoofSheet%d" % i, "box", "RoofSlate", [(-1) ** i * 1.2, 3.8, 0], [2.4, 0.1, 4.2], [0, 0, (-1) ** i * 25],
                     mass=2, life=14) for i in range(2)]
    planks.append(mesh("Floor", "box", "WoodDark", [0, 0.05, 0], [4, 0.1, 4]))
    simple_break("Shed", "BrokenShed", "Shed", 25, planks)


def barn_templates():
    kids = [mesh("Walls", "box", "BarnRed", [0, 3, 0], [10, 6, 14]),
            mesh("Roof", "prism", "RoofSlate", [0, 7.5, 0], [11, 3, 14.6]),
            mesh("DoorL", "box", "WhitePaint", [-1.2, 2.2, -7.02], [2.2, 4.4, 0.1]),
            mesh("DoorR", "box", "WhitePaint", [1.2, 2.2, -7.02], [2.2, 4.4, 0.1]),
            mesh("Loft", "box", "WhitePaint", [0, 6.6, -7.3], [1.8, 1.2, 0.1])]
    template("Barn", obj("Barn", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [10.5, 8, 14.5]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenBarn"]}], children=kids))
    rnd = random.Random(13)
    ps = [piece("Board%d" % i, "box", rnd.choice(["BarnRed", "BarnRed", "WhitePaint", "RoofSlate"]),
                [rnd.uniform(-5, 5), rnd.uniform(0.5, 7), rnd.uniform(-7, 7)],
                [rnd.uniform(1.5, 3), 0.2, rnd.uniform(0.8, 2)], [rnd.uniform(0, 90), rnd.uniform(0, 180), 0],
                mass=2, life=rnd.uniform(12, 18)) for i in range(10)]
    ps.append(mesh("Floor", "box", "Dirt", [0, 0.05, 0], [10, 0.1, 14]))
    simple_break("Barn", "BrokenBarn", "Barn", 50, ps)


def silo_templates():
    kids = [mesh("Body", "cylinder", "Metal", [0, 5, 0], [3.6, 10, 3.6]),
            mesh("Dome", "sphere", "Metal", [0, 10, 0], [3.6, 2.2, 3.6]),
            mesh("Band0", "cylinder", "MetalRust", [0, 3, 0], [3.7, 0.3, 3.7]),
            mesh("Band1", "cylinder", "MetalRust", [0, 7, 0], [3.7, 0.3, 3.7])]
    template("Silo", obj("Silo", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 5.5, 0], "size": [3.8, 11, 3.8]},
        {"type": "Walldestroy", "Silo": True, "Wall": ["BrokenSilo"]}], children=kids))
    # The silo falls apart into rings that crumple on landing.
    rings = []
    for i in range(4):
        rings.append(obj("Ring%d" % i, [0.3 * (i % 2), 1.5 + i * 2.4, -0.3 * (i % 2)], [i * 8, i * 30, 0],
                         [3.6, 2.2, 3.6],
                         [mesh_comp("cylinder", "Metal" if i % 2 else "MetalRust"),
                          {"type": "RigidBody", "mass": 4, "drag": 0.1},
                          {"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                          {"type": "Walldestroy", "SiloSub": True, "Wall": ["SiloScrap"]}] + cleanup(22),
                         layer="Debris"))
    rings.append(mesh("Stump", "cylinder", "MetalRust", [0, 0.4, 0], [3.6, 0.8, 3.6]))
    template("BrokenSilo", obj("BrokenSilo", [0, 0, 0], comps=[points("Shed", 30), {"type": "DeleteObjecttimer", "timerdel": 30}],
                               children=rings))
    scrap = [piece("Scrap%d" % i, "box", "Metal", [0.6 * (i - 1), 0.4, 0.4 * ((i * 5) % 3 - 1)], [1.2, 0.08, 0.8],
                   [0, i * 40, 10 * i], mass=0.6, life=8) for i in range(3)]
    template("SiloScrap", obj("SiloScrap", [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 10}],
                              children=scrap))


def farm_props():
    # A cow of a grazing herd: carried off whole by the tornado.
    kids = [mesh("Body", "box", "CowWhite", [0, 1.1, 0], [0.9, 0.9, 1.8]),
            mesh("Patch", "box", "CowBlack", [0.2, 1.35, 0.2], [0.95, 0.5, 0.7]),
            mesh("Head", "box", "CowBlack", [0, 1.4, 1.05], [0.5, 0.5, 0.6])]
    for i, (x, z) in enumerate([(-0.3, 0.6), (0.3, 0.6), (-0.3, -0.6), (0.3, -0.6)]):
        kids.append(mesh("Leg%d" % i, "box", "CowWhite", [x, 0.35, z], [0.18, 0.7, 0.18]))
    template("Cow", obj("Cow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1, 0], "size": [1, 2, 2]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenCow"]}], children=kids))
    ps = [piece("Cow", "box", "CowWhite", [0, 1.5, 0], [0.9, 0.9, 1.8], [0, 0, 40], mass=3, life=12),
          piece("Head", "box", "CowBlack", [0, 2.0, 1.2], [0.5, 0.5, 0.6], mass=0.5, life=12)]
    simple_break("Cow", "BrokenCow", "Cows", 10, ps)

    kids = [mesh("Pole", "box", "WoodDark", [0, 1.2, 0], [0.15, 2.4, 0.15]),
            mesh("Arms", "box", "WoodDark", [0, 1.8, 0], [1.8, 0.12, 0.12]),
            mesh("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.35]),
            mesh("Head", "sphere", "Straw", [0, 2.3, 0], [0.45, 0.5, 0.45]),
            mesh("Hat", "cone", "Straw", [0, 2.65, 0], [0.8, 0.35, 0.8])]
    template("Scarecrow", obj("Scarecrow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.3, 0], "size": [1.8, 2.6, 0.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenScarecrow"]}], children=kids))
    ps = [piece("Straw%d" % i, "box", "Straw", [0.3 * i - 0.3, 1.5 + 0.3 * i, 0], [0.3, 0.15, 0.6], [0, 60 * i, 0],
                mass=0.2, life=8) for i in range(3)]
    ps.append(piece("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.2], mass=0.3, life=10))
    simple_break("Scarecrow", "BrokenScarecrow", None, 5, ps, life=12)

    template("HayBale", obj("HayBale", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.7, 0], "size": [1.6, 1.4, 1.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenHayBale"]}],
        children=[mesh("Bale", "cylinder", "Straw", [0, 0.7, 0], [1.5, 1.4, 1.5], [0, 0, 90])]))
    ps = [piece("Straw%d" % i, "box", "Straw", [0.4 * i - 0.6, 0.8 + 0.2 * i, 0.2 * i], [0.5, 0.2, 0.4], [0, 45 * i, 0],
                mass=0.2, life=8) for i in range(4)]
    simple_break("HayBale", "BrokenHayBale", None, 2, ps, life=10)
