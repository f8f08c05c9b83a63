"""The edges of a level's playable area, two rings of location volumes
(locations.py) round the middle of the map: a ring of turn-back volumes
(`MIDDLEofnoware`, "no towns this way, turn around") just past the farthest
goal breakable, and beyond it a ring of far-edge volumes (`LevelReset`, "you
went far away from the towns", back to the menu 6 s later). Driving straight
on from anywhere ends in the warning and then the menu, never past the map.

The turn-back ring is cut into stretches (six a side): each volume removes itself
7 s after the tornado first enters it, so a stretch warns once and its
neighbours still warn later. A level that lays far edges of its own (LEVEL12)
keeps them and gets the turn-back ring inside them.

    bounds.rings(lv)     called by Level.furnish once everything is placed

`lv.bounds` (None, or the half-size of the inner ring's inside) overrides the
ring's place; by default it is the farther of the farthest goal breakable
plus MARGIN and the ground's half-size less INSIDE. The far edge lies 100 m
beyond, so that the warning has rolled up before the far edge's message
comes down.
"""
import math

from features import locations
from lib import scoring

MARGIN = 20.0   # from the farthest goal breakable to the turn-back ring
START_CLEAR = 60.0  # from the tornado's start to the turn-back ring
INSIDE = 120.0  # the ring at least this far inside the ground's edge
WIDTH = 25.0    # each ring's depth
# Between the two rings: the warning's panel rolls up 6 s after it came down,
# over whatever it says by then, so the far edge lies more than 6 s on at the
# tornado's pace (100 m from ring to ring).
GAP = 75.0
PIECES = 6      # the turn-back volumes along each side of the ring
HEIGHT = 140.0  # from 40 m under the ground up, for rolling ground
FLOOR = -40.0


def _walk(o, frame=(0.0, 0.0, 0.0)):
    """Each object under `o` with its world (x, z), turning with the yaws of
    the objects it hangs under."""
    x0, z0, yaw0 = frame
    p = o.get("position", [0, 0, 0])
    a = math.radians(yaw0)
    x = x0 + p[0] * math.cos(a) + p[2] * math.sin(a)
    z = z0 - p[0] * math.sin(a) + p[2] * math.cos(a)
    yaw = yaw0 + (o.get("rotation") or [0, 0, 0])[1]
    yield o, x, z
    for c in o.get("children", []):
        yield from _walk(c, (x, z, yaw))


def goal_breakables(lv):
    """(name, x, z) of every placed breakable that scores one of the level's
    goals (any scoring breakable in a level without goals), bonus sets too.
    Traffic drives: where it starts says nothing of where it breaks."""
    wanted = {cat for cat, _ in lv.goals}
    placed = list(lv.objects) + [o for i in lv.bonus for o in lv.bonus[i]]
    out = []
    for top in placed:
        for o, x, z in _walk(top):
            kind = o.get("template")
            if not kind or not o.get("active", True) or kind.startswith("Traffic"):
                continue
            for cats in scoring.breakables(kind):
                if (cats & wanted) if wanted else cats:
                    out.append((o.get("name", kind), x, z))
                    break
    return out


def _ground_half(lv):
    for o in lv.objects:
        if o.get("name") == "Ground":
            for c in o.get("components", []):
                if c.get("type") == "TerrainCollider":
                    return c.get("size", 700) / 2.0
    return 350.0


def _own_far_edges(lv):
    """The inner edge of the level's own LevelReset volumes (their nearest
    side to the middle), or None."""
    nearest = None
    for o in lv.objects:
        for c in o.get("components", []):
            if c.get("type") == "GeneralUpdate" and c.get("LevelReset"):
                size = o["components"][0]["size"]
                x, z = o["position"][0], o["position"][2]
                for centre, half in ((abs(x), size[0] / 2), (abs(z), size[2] / 2)):
                    if centre > half:  # a strip along this axis's edge
                        d = centre - half
                        nearest = d if nearest is None else min(nearest, d)
    return nearest


def _strip(name, flag, x0, z0, x1, z1):
    """A volume over the rectangle from (x0, z0) to (x1, z1)."""
    v = locations.volume(name, flag, (x0 + x1) / 2, (z0 + z1) / 2, 1.0, HEIGHT, FLOOR)
    v["components"][0]["size"] = [round(abs(x1 - x0), 3), HEIGHT, round(abs(z1 - z0), 3)]
    return v


def _ring(a, b, n):
    """The four sides of the square ring between half-sizes a and b, each
    cut into `n` pieces: (x0, z0, x1, z1)."""
    cuts = [-b + 2 * b * i / n for i in range(n + 1)]
    out = []
    # Neighbours overlap by a metre, so no way out slips through a seam.
    for lo, hi in zip(cuts, cuts[1:]):
        out.append((lo - 0.5, a, hi + 0.5, b))      # north
        out.append((lo - 0.5, -b, hi + 0.5, -a))    # south
    cuts = [-a + 2 * a * i / n for i in range(n + 1)]
    for lo, hi in zip(cuts, cuts[1:]):
        out.append((a, lo - 0.5, b, hi + 0.5))      # east
        out.append((-b, lo - 0.5, -a, hi + 0.5))    # west
    return out


def rings(lv):
    # Past the farthest goal breakable, and well clear of where the tornado starts.
    far = max([max(abs(x), abs(z)) for _, x, z in goal_breakables(lv)]
              + [max(abs(lv.start[0]), abs(lv.start[1])) + START_CLEAR - MARGIN])
    a = getattr(lv, "bounds", None) or max(far + MARGIN, _ground_half(lv) - INSIDE)
    own = _own_far_edges(lv)
    if own is not None:
        a = min(a, own - WIDTH - GAP)
    if a < far + MARGIN / 2 or (own is not None and a + WIDTH + GAP > own):
        raise SystemExit("LEVEL%d: the turn-back ring (%.0f to %.0f m out) lies too near the level's own far "
                         "edges (%.0f m out)" % (lv.n, a, a + WIDTH, own))
    for x0, z0, x1, z1 in _ring(a, a + WIDTH, PIECES):
        lv.deco(_strip(lv.name_for("Place MIDDLEofnoware"), "MIDDLEofnoware", x0, z0, x1, z1))
    if own is None:
        r = a + WIDTH + GAP
        for x0, z0, x1, z1 in _ring(r, r + WIDTH, 1):
            lv.deco(_strip(lv.name_for("Place LevelReset"), "LevelReset", x0, z0, x1, z1))
    lv.edge = a
