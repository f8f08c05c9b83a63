"""Trees: a leafy tree whose crown is layered from several greens, and a pine
of stacked tiers; each breaks, at random, into a torn-apart tree, one snapped
at the trunk or one uprooted (a pine: torn apart or snapped), throwing leaves
or needles and splinters. scatter() spreads them over a level, clear of
houses, roads and rivers."""
from lib import effects
from lib.breakables import piece, simple_break
from lib.level import near_path
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "LeavesLight":   {"color": [0.36, 0.62, 0.24, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "LeavesDeep":    {"color": [0.13, 0.36, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "PineDark":      {"color": [0.09, 0.30, 0.17, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "PineMid":       {"color": [0.14, 0.40, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Bark":          {"color": [0.42, 0.30, 0.20, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Splinter":      {"color": [0.78, 0.64, 0.42, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "DirtDark":      {"color": [0.30, 0.22, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Tree": Footing(0.5), "Pine": Footing(0.5)}

LEAVES = (0.24, 0.52, 0.20, 1)
NEEDLES = (0.12, 0.36, 0.18, 1)

# The crown of the leafy tree: (material, position, size), big and dark
# inside and low, lighter and smaller towards the sun.
CROWN = [("Leaves", [0, 4.2, 0], [3.4, 3.6, 3.4]),
         ("LeavesDeep", [0.4, 3.5, 0.8], [2.6, 2.0, 2.6]),
         ("GrassDark", [0.5, 5.4, 0.3], [2.2, 2.2, 2.2]),
         ("LeavesLight", [-0.7, 5.0, -0.5], [2.4, 2.2, 2.4]),
         ("LeavesLight", [0.2, 6.0, -0.2], [1.5, 1.4, 1.5])]
# The pine's tiers: (material, centre height, width, height).
TIERS = [("PineDark", 3.1, 3.3, 2.9), ("PineMid", 4.4, 2.8, 2.6), ("PineDark", 5.6, 2.2, 2.4),
         ("PineMid", 6.8, 1.5, 2.1)]


def write_templates():
    kids = [mesh("Trunk", "cylinder", "WoodDark", [0, 1.6, 0], [0.5, 3.2, 0.5]),
            mesh("Branch0", "box", "WoodDark", [0.5, 3.2, 0.1], [0.16, 1.3, 0.16], [0, 0, -40]),
            mesh("Branch1", "box", "WoodDark", [-0.4, 3.5, -0.3], [0.14, 1.1, 0.14], [25, 0, 35])]
    for i, (mat, pos, size) in enumerate(CROWN):
        kids.append(mesh("Crown" if i == 0 else "Crown%d" % (i + 1), "sphere", mat, pos, size))
    template("Tree", obj("Tree", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 3, 0], "size": [2.4, 6, 2.4]},
        {"type": "Walldestroy", "Trees": True,
         "WindowExp": ["BrokenTree", "BrokenTreeSnapped", "BrokenTreeUprooted"]}], children=kids))
    kids = [mesh("Trunk", "cylinder", "Bark", [0, 2.2, 0], [0.45, 4.4, 0.45])]
    for i, (mat, y, w, h) in enumerate(TIERS):
        kids.append(mesh("Crown" if i == 0 else "Crown%d" % (i + 1), "cone", mat, [0, y, 0], [w, h, w]))
    template("Pine", obj("Pine", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [2.4, 8, 2.4]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenPine", "BrokenPineSnapped"]}], children=kids))
    broken_trees()
    broken_pines()


def stump(height=0.6, mat="WoodDark"):
    return [mesh("Stump", "cylinder", mat, [0, height / 2, 0], [0.55, height, 0.55]),
            mesh("StumpTop", "cylinder", "Splinter", [0, height + 0.01, 0], [0.45, 0.03, 0.45], shadow=False)]


def jagged(height, mat="WoodDark"):
    """A trunk snapped at `height`: the stump and the spikes of the break."""
    kids = stump(height, mat)
    for i in range(3):
        kids.append(mesh("Spike%d" % i, "box", "Splinter", [0.12 * (i - 1), height + 0.22, 0.08 * (1 - i)],
                         [0.12, 0.5, 0.1], [8 * (i - 1), i * 50, 12 * (1 - i)], shadow=False))
    return kids


def crown_on(scale, lift=0.0, parts=CROWN):
    """The crown as visual children of a trunk piece of `scale`, drawn at its
    size in the world (the piece's scale is undone per part)."""
    sx, sy, sz = scale
    out = []
    for i, (mat, pos, size) in enumerate(parts):
        out.append(mesh("Leaf%d" % i, "sphere", mat, [pos[0] / sx, (pos[1] + lift) / sy, pos[2] / sz],
                        [size[0] / sx, size[1] / sy, size[2] / sz]))
    return out


def broken_trees():
    ps = [piece("Log", "cylinder", "WoodDark", [0, 2.5, 0], [0.5, 3.0, 0.5], [70, 0, 0], mass=3, life=14),
          piece("Leaves0", "sphere", "Leaves", [0.8, 4, 0], [1.6, 1.2, 1.6], mass=0.5, life=10),
          piece("Leaves1", "sphere", "GrassDark", [-0.8, 4.5, 0.5], [1.3, 1.0, 1.3], mass=0.5, life=10),
          piece("Branch", "box", "WoodDark", [0, 3.5, -0.6], [0.2, 0.2, 1.6], [20, 40, 0], mass=0.4, life=10)]
    ps += stump() + [effects.leaves([0, 4.5, 0], LEAVES, radius=1.8), effects.splinters([0, 1.0, 0], radius=0.5),
                     effects.dust_burst([0, 0.3, 0], 2.0, count=8)]
    simple_break("Tree", "BrokenTree", None, 3, ps, life=18)

    # Snapped at the trunk: the top and its crown fly off whole.
    top = [0.5, 2.2, 0.5]
    ps = [piece("Top", "cylinder", "WoodDark", [0.3, 3.4, 0], top, [0, 30, 25], mass=3, life=14,
                children=crown_on(top, lift=-3.4, parts=CROWN[:3])),
          piece("Leaves0", "sphere", "LeavesLight", [-0.9, 4.8, -0.4], [1.5, 1.2, 1.5], mass=0.5, life=10),
          piece("Leaves1", "sphere", "Leaves", [0.9, 5.2, 0.6], [1.2, 1.0, 1.2], mass=0.5, life=10),
          piece("Branch", "box", "WoodDark", [0.4, 3.0, 0.5], [0.18, 0.18, 1.4], [10, 70, 0], mass=0.4, life=10)]
    ps += jagged(1.6) + [effects.leaves([0, 4.8, 0], LEAVES, radius=2.0),
                         effects.splinters([0, 1.7, 0], (0.78, 0.64, 0.42, 1), radius=0.3, count=14)]
    simple_break("Tree", "BrokenTreeSnapped", None, 3, ps, life=18)

    # Uprooted: the whole tree topples over its root ball, leaving a hole.
    trunk = [0.5, 3.2, 0.5]
    ps = [piece("Fallen", "cylinder", "WoodDark", [0, 2.0, 0], trunk, [0, 0, 35], mass=3, life=14,
                children=crown_on(trunk, lift=-1.6, parts=CROWN[:4])),
          piece("RootBall", "sphere", "Dirt", [0, 0.5, 0], [1.3, 0.9, 1.3], mass=0.5, life=10),
          piece("Leaves0", "sphere", "LeavesLight", [0.6, 4.5, -0.8], [1.2, 1.0, 1.2], mass=0.5, life=10),
          piece("Branch", "box", "WoodDark", [-0.5, 3.0, 0.2], [0.18, 0.18, 1.5], [30, 10, 0], mass=0.4, life=10),
          mesh("Hole", "cylinder", "DirtDark", [0, 0.02, 0], [1.9, 0.04, 1.9], shadow=False)]
    ps += [effects.dust_burst([0, 0.3, 0], 2.5, count=14), effects.leaves([0, 4.0, 0], LEAVES, count=14)]
    simple_break("Tree", "BrokenTreeUprooted", None, 3, ps, life=18)


def broken_pines():
    ps = [piece("Log", "cylinder", "Bark", [0, 2.5, 0], [0.45, 3.4, 0.45], [70, 0, 0], mass=3, life=14),
          piece("Tier0", "cone", "PineDark", [0.8, 4, 0], [2.2, 2.0, 2.2], [0, 0, 30], mass=0.5, life=10),
          piece("Tier1", "cone", "PineMid", [-0.8, 4.8, 0.5], [1.6, 1.6, 1.6], [0, 0, -40], mass=0.5, life=10),
          piece("Branch", "box", "Bark", [0, 3.5, -0.6], [0.2, 0.2, 1.6], [20, 40, 0], mass=0.4, life=10)]
    ps += stump(0.6, "Bark") + [effects.leaves([0, 4.5, 0], NEEDLES, radius=1.6),
                                effects.splinters([0, 1.0, 0], radius=0.5)]
    simple_break("Tree", "BrokenPine", None, 3, ps, life=18)

    top = [0.45, 3.0, 0.45]
    tiers = [mesh("Tier%d" % i, "cone", mat, [0, (y - 5.0) / top[1], 0], [w / top[0], h / top[1], w / top[2]])
             for i, (mat, y, w, h) in enumerate(TIERS[1:])]
    ps = [piece("Top", "cylinder", "Bark", [0.2, 5.0, 0], top, [0, 0, 20], mass=3, life=14, children=tiers),
          piece("Tier0", "cone", "PineDark", [-0.9, 3.4, 0.3], [2.4, 1.8, 2.4], [0, 0, -35], mass=0.5, life=10),
          piece("Branch0", "box", "Bark", [0.5, 2.9, 0.4], [0.16, 0.16, 1.3], [0, 60, 15], mass=0.4, life=10),
          piece("Branch1", "box", "Bark", [-0.4, 3.2, -0.5], [0.16, 0.16, 1.1], [15, -30, 0], mass=0.4, life=10)]
    ps += jagged(2.0, "Bark") + [effects.leaves([0, 5.0, 0], NEEDLES, radius=1.4, count=14),
                                 effects.splinters([0, 2.1, 0], (0.78, 0.64, 0.42, 1), radius=0.3, count=14)]
    simple_break("Tree", "BrokenPineSnapped", None, 3, ps, life=18)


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
