"""Trees: a leafy tree and a pine that both break into a log, leaves and a
stump; scatter() spreads them over a level, clear of houses, roads and rivers."""
from lib.breakables import piece, simple_break
from lib.level import near_path
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

FOOTINGS = {"Tree": Footing(0.5), "Pine": Footing(0.5)}


def write_templates():
    kids = [mesh("Trunk", "cylinder", "WoodDark", [0, 1.6, 0], [0.5, 3.2, 0.5]),
            mesh("Crown", "sphere", "Leaves", [0, 4.2, 0], [3.4, 3.6, 3.4]),
            mesh("Crown2", "sphere", "GrassDark", [0.5, 5.4, 0.3], [2.2, 2.2, 2.2])]
    template("Tree", obj("Tree", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 3, 0], "size": [2.4, 6, 2.4]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenTree"]}], children=kids))
    kids = [mesh("Trunk", "cylinder", "WoodDark", [0, 2.2, 0], [0.45, 4.4, 0.45]),
            mesh("Crown", "cone", "GrassDark", [0, 4.6, 0], [2.8, 4.5, 2.8]),
            mesh("Crown2", "cone", "Leaves", [0, 6.6, 0], [2.0, 3.0, 2.0])]
    template("Pine", obj("Pine", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [2.4, 8, 2.4]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenTree"]}], children=kids))
    ps = [piece("Log", "cylinder", "WoodDark", [0, 2.5, 0], [0.5, 3.0, 0.5], [70, 0, 0], mass=3, life=14),
          piece("Leaves0", "sphere", "Leaves", [0.8, 4, 0], [1.6, 1.2, 1.6], mass=0.5, life=10),
          piece("Leaves1", "sphere", "GrassDark", [-0.8, 4.5, 0.5], [1.3, 1.0, 1.3], mass=0.5, life=10),
          piece("Branch", "box", "WoodDark", [0, 3.5, -0.6], [0.2, 0.2, 1.6], [20, 40, 0], mass=0.4, life=10),
          mesh("Stump", "cylinder", "WoodDark", [0, 0.3, 0], [0.55, 0.6, 0.55])]
    simple_break("Tree", "BrokenTree", None, 3, ps, life=18)


def scatter(lv, rnd, area, count, kinds=("Tree", "Pine"), avoid=(), paths=()):
    """Trees scattered over `area`, clear of the `avoid` squares (x, z, half
    size) and of the roads and rivers in `paths` (points, half width)."""
    (x0, z0, x1, z1) = area
    placed = 0
    while placed < count:
        x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
        if any(abs(x - ax) < ar and abs(z - az) < ar for ax, az, ar in avoid):
            continue
        if any(near_path(x, z, pts, hw) for pts, hw in paths):
            continue
        lv.put(rnd.choice(kinds), x, z, rnd.uniform(0, 360), scale=rnd.uniform(0.8, 1.3))
        placed += 1
