"""Farm life the tornado carries off: cows of a grazing herd, scarecrows and
hay bales, each with two broken versions drawn at random."""
from lib import effects
from lib.breakables import piece, simple_break
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "Straw":         {"color": [0.90, 0.78, 0.40, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowWhite":      {"color": [0.95, 0.94, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowBlack":      {"color": [0.12, 0.11, 0.11, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowPink":       {"color": [0.90, 0.62, 0.58, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Twine":         {"color": [0.62, 0.46, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"HayBale": Footing(1.0), "Cow": Footing(1.0), "Scarecrow": Footing(0.3)}


def write_templates():
    cow_templates()
    scarecrow_templates()
    haybale_templates()


def cow_templates():
    # A cow of a grazing herd: carried off whole by the tornado.
    kids = [mesh("Body", "box", "CowWhite", [0, 1.1, 0], [0.9, 0.9, 1.8]),
            mesh("Patch", "box", "CowBlack", [0.2, 1.35, 0.2], [0.95, 0.5, 0.7]),
            mesh("Patch2", "box", "CowBlack", [-0.15, 1.0, -0.55], [0.95, 0.45, 0.5], shadow=False),
            mesh("Head", "box", "CowBlack", [0, 1.4, 1.05], [0.5, 0.5, 0.6]),
            mesh("Muzzle", "box", "CowPink", [0, 1.28, 1.38], [0.42, 0.26, 0.1], shadow=False),
            mesh("Udder", "box", "CowPink", [0, 0.62, -0.35], [0.36, 0.16, 0.4], shadow=False),
            mesh("Tail", "box", "CowBlack", [0, 1.05, -0.95], [0.06, 0.7, 0.06], [18, 0, 0], shadow=False)]
    for i, s in enumerate((-1, 1)):
        kids.append(mesh("Horn%d" % i, "cone", "CowWhite", [s * 0.2, 1.72, 1.0], [0.1, 0.22, 0.1], [0, 0, -s * 30],
                         shadow=False))
        kids.append(mesh("Ear%d" % i, "box", "CowBlack", [s * 0.33, 1.55, 0.95], [0.2, 0.08, 0.14], shadow=False))
    for i, (x, z) in enumerate([(-0.3, 0.6), (0.3, 0.6), (-0.3, -0.6), (0.3, -0.6)]):
        kids.append(mesh("Leg%d" % i, "box", "CowWhite", [x, 0.35, z], [0.18, 0.7, 0.18]))
        kids.append(mesh("Hoof%d" % i, "box", "CowBlack", [x, 0.05, z], [0.2, 0.1, 0.2], shadow=False))
    template("Cow", obj("Cow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1, 0], "size": [1, 2, 2]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenCow", "BrokenCowTumbling"]}],
        children=kids))
    body = [0.9, 0.9, 1.8]
    markings = [mesh("Patch", "box", "CowBlack", [0.22, 0.28, 0.1], [1.06, 0.56, 0.4], shadow=False)]
    legs = [mesh("Leg%d" % i, "box", "CowWhite", [x / 0.9, -0.8, z / 1.8], [0.2, 0.78, 0.1], shadow=False)
            for i, (x, z) in enumerate([(-0.3, 0.6), (0.3, 0.6), (-0.3, -0.6), (0.3, -0.6)])]
    dust = effects.dust_burst([0, 0.3, 0], 1.6, count=8)
    ps = [piece("Cow", "box", "CowWhite", [0, 1.5, 0], body, [0, 0, 40], mass=3, life=12, children=markings + legs),
          piece("Head", "box", "CowBlack", [0, 2.0, 1.2], [0.5, 0.5, 0.6], mass=0.5, life=12), dust]
    simple_break("Cow", "BrokenCow", "Cows", 10, ps)
    ps = [piece("Cow", "box", "CowWhite", [0.3, 1.9, -0.2], body, [70, 30, 160], mass=3, life=12,
                children=markings + legs),
          piece("Head", "box", "CowBlack", [-0.4, 2.3, 1.0], [0.5, 0.5, 0.6], [30, 0, 50], mass=0.5, life=12), dust]
    simple_break("Cow", "BrokenCowTumbling", "Cows", 10, ps)


def scarecrow_templates():
    kids = [mesh("Pole", "box", "WoodDark", [0, 1.2, 0], [0.15, 2.4, 0.15]),
            mesh("Arms", "box", "WoodDark", [0, 1.8, 0], [1.8, 0.12, 0.12]),
            mesh("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.35]),
            mesh("Sleeves", "box", "CarBlue", [0, 1.8, 0], [1.5, 0.2, 0.22], shadow=False),
            mesh("Head", "sphere", "Straw", [0, 2.3, 0], [0.45, 0.5, 0.45]),
            mesh("Hat", "cone", "Straw", [0, 2.65, 0], [0.8, 0.35, 0.8]),
            mesh("Brim", "cylinder", "Straw", [0, 2.5, 0], [0.9, 0.04, 0.9], shadow=False)]
    for i, s in enumerate((-1, 1)):
        kids.append(mesh("Hand%d" % i, "cone", "Straw", [s * 0.95, 1.8, 0], [0.2, 0.3, 0.2], [0, 0, s * 90],
                         shadow=False))
    template("Scarecrow", obj("Scarecrow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.3, 0], "size": [1.8, 2.6, 0.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenScarecrow", "BrokenScarecrowPole"]}],
        children=kids))
    straw = effects.straw([0, 1.8, 0], radius=0.5, count=16, size=0.25, speed=4, lifetime=2.0)
    ps = [piece("Straw%d" % i, "box", "Straw", [0.3 * i - 0.3, 1.5 + 0.3 * i, 0], [0.3, 0.15, 0.6], [0, 60 * i, 0],
                mass=0.2, life=8) for i in range(3)]
    ps.append(piece("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.2], mass=0.3, life=10))
    simple_break("Scarecrow", "BrokenScarecrow", None, 5, ps + [straw], life=12)
    ps = [piece("Hat", "cone", "Straw", [0.2, 2.6, 0], [0.8, 0.35, 0.8], [40, 0, 20], mass=0.2, life=8),
          piece("Coat", "box", "CarBlue", [-0.3, 1.7, 0.2], [0.7, 0.8, 0.2], [0, 30, 60], mass=0.3, life=10),
          piece("Head", "sphere", "Straw", [0.4, 2.2, -0.2], [0.45, 0.5, 0.45], mass=0.2, life=8),
          piece("Arms", "box", "WoodDark", [0, 1.9, 0.3], [1.8, 0.12, 0.12], [0, 20, 30], mass=0.2, life=8),
          mesh("Pole", "box", "WoodDark", [0, 0.6, 0], [0.15, 1.2, 0.15], [8, 0, 12])]
    simple_break("Scarecrow", "BrokenScarecrowPole", None, 5, ps + [straw], life=12)


def haybale_templates():
    kids = [mesh("Bale", "cylinder", "Straw", [0, 0.7, 0], [1.5, 1.4, 1.5], [0, 0, 90])]
    for i, x in enumerate((-0.35, 0.35)):
        kids.append(mesh("Twine%d" % i, "cylinder", "Twine", [x, 0.7, 0], [1.52, 0.05, 1.52], [0, 0, 90], shadow=False))
    kids.append(mesh("Face", "cylinder", "Twine", [0.71, 0.7, 0], [1.2, 0.02, 1.2], [0, 0, 90], shadow=False))
    template("HayBale", obj("HayBale", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.7, 0], "size": [1.6, 1.4, 1.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenHayBale", "BrokenHayBaleBurst"]}],
        children=kids))
    hay = effects.straw([0, 0.8, 0], radius=0.8, count=26, gravity=0.35, lifetime=2.4, name="Hay")
    ps = [piece("Straw%d" % i, "box", "Straw", [0.4 * i - 0.6, 0.8 + 0.2 * i, 0.2 * i], [0.5, 0.2, 0.4], [0, 45 * i, 0],
                mass=0.2, life=8) for i in range(4)]
    simple_break("HayBale", "BrokenHayBale", None, 2, ps + [hay], life=10)
    ps = [piece("Straw%d" % i, "box", "Straw", [0.5 * (i % 2) - 0.25, 0.5 + 0.35 * i, 0.3 * (i - 1.5)],
                [0.6, 0.25, 0.45], [20 * i, 70 * i, 10], mass=0.2, life=8) for i in range(4)]
    ps.append(mesh("Heap", "sphere", "Straw", [0, 0.1, 0], [1.6, 0.35, 1.4], shadow=False))
    simple_break("HayBale", "BrokenHayBaleBurst", None, 2, ps + [hay], life=10)
