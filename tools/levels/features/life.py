"""What keeps a level alive between its breakables: busy roads whose
vehicles keep coming for the whole clock, vehicles parked by the road that
the tornado's "SkyRescue" volume sends driving, people strolling where no
"Ground" slab lies, and the "Ground" slabs themselves, trigger volumes on
open fields where people flung by the tornado vanish when they land.
Placement helpers only: the vehicles and people are the traffic and people
families' templates.

Every helper records what it laid on the level, and build() checks it: no
breakable that a vehicle would break stands in a lane, and no slab lies on a
road, a path or where people walk. On rolling ground vehicles keep to the
ground under them (GroundFollow)."""
import math

from features import traffic
from lib.objects import local_frame
from lib.output import written_template

# A driving vehicle's half width, and the room kept beyond it for a swerve.
LANE_HALF = 1.4
LANE_ROOM = 1.6
# How far a person walks from where it starts: out along its heading for
# 20 s at up to 1.2 m/s, then 10 s back and forth.
WALK_REACH = 25.0
# How far a slab keeps off the ways people and vehicles use, beyond their width.
SLAB_ROOM = 4.0
SLAB_HEIGHT = 1.0
PEOPLE = ("Villager", "Worker", "Soldier", "RunningVillager", "PoisonedVillager")


def _state(lv):
    if not hasattr(lv, "life"):
        lv.life = {"lanes": [], "ways": [], "slabs": []}
        lv.checks.append(_check)
    return lv.life


def way(lv, points, width):
    """Marks a road or path (polyline, full width) that slabs keep off."""
    _state(lv)["ways"].append((list(points), width / 2.0))


# --- roads -------------------------------------------------------------------------


def _lane(lv, name, a, b):
    """Records the lane a->b for the checks."""
    _state(lv)["lanes"].append((name, a, b))
    way(lv, [a, b], 2 * LANE_HALF)


# The extras switch of the menu ("PLUSSS" off) takes traffic and strollers
# out of the levels: they are life, never goals.
EXTRA = {"type": "PlusOnOfflook"}


def _extra(o):
    o["components"] = o.get("components", []) + [dict(EXTRA)]
    return o


def _on_hills(lv, vehicles):
    """On rolling ground a vehicle keeps to the ground under it (GroundFollow)
    and stands level rather than tilted along the chord of its lane."""
    if not lv.hills:
        return
    for o in vehicles:
        o.setdefault("overrides", {})["GroundFollow"] = {"enabled": True}
        o["rotation"] = [0, o["rotation"][1], 0]


def busy_road(lv, name, a, b, seconds, gap, kinds=("TrafficCar",)):
    """One lane of a straight road from `a` to `b` kept busy for `seconds`:
    vehicles already under way along it at the start, and one setting off
    from `a` every `gap` seconds after. Each covers what is left of the lane
    in its 30.8 s and is gone as it reaches `b`. Kinds are taken in turn."""
    return busy_route(lv, name, [a, b], seconds, gap, kinds)


def busy_route(lv, name, points, seconds, gap, kinds=("TrafficCar",), side=0.0):
    """A lane along the polyline `points`, `side` metres to the right of it,
    kept busy for `seconds`: each straight stretch is a lane of its own whose
    vehicles set off just as those of the stretch before reach its end and
    vanish, so a vehicle seems to drive on round the bend, one every `gap`
    seconds."""
    groups = []
    phase, turn = 0.0, 0
    for i, (p, q) in enumerate(zip(points, points[1:])):
        length = math.hypot(q[0] - p[0], q[1] - p[1])
        rx, rz = (q[1] - p[1]) / length * side, -(q[0] - p[0]) / length * side
        a, b = (p[0] + rx, p[1] + rz), (q[0] + rx, q[1] + rz)
        lane = name if len(points) == 2 else "%s%d" % (name, i)
        groups += _lane_traffic(lv, lane, a, b, seconds, gap, kinds, phase, turn)
        # The stretch's vehicles reach its end 30.8 s after they set off.
        arrive = phase + traffic.LIFE
        turn -= int(arrive // gap)
        phase = round(arrive % gap, 3)
    return groups


def _lane_traffic(lv, name, a, b, seconds, gap, kinds, phase, turn):
    """Vehicles setting off from `a` at `phase` and every `gap` seconds after
    (the m-th of kind kinds[m + turn]), and those that would have set off
    before the start, already under way, each slower by what it has driven."""
    _lane(lv, name, a, b)
    v = math.hypot(b[0] - a[0], b[1] - a[1]) / traffic.LIFE
    n = len(kinds)
    for i in range(1, int((traffic.LIFE + phase) / gap) + 1):
        f = (i * gap - phase) / traffic.LIFE
        if f <= 0:
            continue
        if f > 0.9:
            break
        p = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
        s = v * (1 - f)
        _on_hills(lv, [_extra(traffic.vehicle(lv, kinds[(turn - i) % n], p, b,
                                              speed=(round(s * 0.97, 2), round(s * 1.03, 2))))])
    starts = []
    t = phase
    while t <= max(0.0, seconds - 5):
        starts.append(round(t, 3))
        t += gap
    rotated = [kinds[(m + turn) % n] for m in range(n)]
    groups = traffic.stream(lv, rotated, a, b, starts, name)
    _on_hills(lv, [o for g in groups for o in g["children"]])
    for g in groups:
        _extra(g)
    return groups


def parked_to_go(lv, kind, a, b, color=None, speed=(3.0, 4.5)):
    """A vehicle standing at `a` facing `b`, switched off until the tornado's
    "SkyRescue" volume reaches it; then it drives off towards `b` (it must get
    no further than `b` in its 30.8 s)."""
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    if speed[1] * traffic.LIFE > length * 1.05:
        raise SystemExit("LEVEL%d: a %s leaving %s at up to %.1f m/s drives past %s" % (lv.n, kind, a, speed[1], b))
    _lane(lv, lv.name_for("WaitingLane"), a, b)
    o = traffic.vehicle(lv, kind, a, b, waiting=True, speed=speed, color=color)
    _on_hills(lv, [o])
    return o


# --- people ------------------------------------------------------------------------


def strollers(lv, rnd, x, z, n, radius, headings, kinds=("Villager",)):
    """`n` people within `radius` of (x, z), each walking along one of
    `headings` (degrees; a person walks along its +X, so 0 walks east, 90
    south) turned by up to 15 degrees, kinds taken in turn. They are extras:
    the menu's switch takes them out."""
    placed = []
    for i in range(n):
        px, pz = x + rnd.uniform(-radius, radius), z + rnd.uniform(-radius, radius)
        yaw = headings[i % len(headings)] + rnd.uniform(-15, 15)
        placed.append(_extra(lv.put(kinds[i % len(kinds)], px, pz, yaw)))
    return placed


# --- animals -----------------------------------------------------------------------

LIVING = {"Cow": "LivingCow", "Sheep": "LivingSheep"}


def come_alive(lv, x, z, radius, speed=None):
    """The grazing cows and sheep already placed within `radius` of (x, z)
    come alive where they stand: cows flee the tornado (they need
    animals.farmland() in the level), sheep walk towards it (`speed` m/s;
    negative: they face it and back away). Returns them."""
    alive = []
    for o in lv.objects:
        kind = LIVING.get(o.get("template"))
        if kind and math.hypot(o["position"][0] - x, o["position"][2] - z) <= radius:
            o["template"] = kind
            if kind == "LivingSheep" and speed is not None:
                o["overrides"] = {"ANIMALmove": {"MoveAnimal": speed}}
            alive.append(o)
    return alive


# --- "Ground" slabs ----------------------------------------------------------------


def slab(lv, x, z, w, d, yaw=0):
    """A "Ground" trigger slab of w x d metres on the ground at (x, z): people
    that land on it vanish (4 s later) and vehicles that drive onto it stop."""
    name = lv.name_for("GroundSlab")
    # On rolling ground the box reaches from below the lowest ground under it
    # to above the highest.
    y0 = lv.ground_y(x, z)
    low, high = y0, y0
    if lv.hills:
        at = local_frame(x, z, yaw)
        for i in range(9):
            for j in range(9):
                y = lv.ground_y(*at(w * (i / 8 - 0.5), d * (j / 8 - 0.5)))
                low, high = min(low, y), max(high, y)
    bottom, top = low - SLAB_HEIGHT / 2, high + SLAB_HEIGHT / 2
    o = {"name": name, "tag": "Ground", "position": [round(x, 3), round(y0, 3), round(z, 3)],
         "rotation": [0, round(yaw, 3), 0],
         "components": [{"type": "BoxCollider", "is_trigger": True,
                         "center": [0, round((bottom + top) / 2 - y0, 3), 0],
                         "size": [round(w, 3), round(top - bottom, 3), round(d, 3)]}]}
    lv.deco(o)
    _state(lv)["slabs"].append((name, x, z, w, d, yaw))
    return o


# --- checks ------------------------------------------------------------------------


def _segment_distance(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dz * dz
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / l2)) if l2 else 0.0
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dz))


def _components(root):
    for c in root.get("components", []):
        yield c


def _reach(template):
    """How far a template's root reaches across the ground: the half diagonal
    of its first box collider, else 1 m."""
    root = written_template(template) or {}
    for c in _components(root):
        if c.get("type") == "BoxCollider":
            cx, _, cz = c.get("center", [0, 0, 0])
            sx, _, sz = c.get("size", [1, 1, 1])
            return math.hypot(sx / 2, sz / 2) + math.hypot(cx, cz)
    return 1.0


def _vanishes_under_vehicles(template):
    """Whether a vehicle breaks the template's root on contact (DeleteSpawnT),
    other than the vehicles themselves."""
    root = written_template(template) or {}
    if root.get("tag") == "vehicle":
        return False
    return any(c.get("type") == "Walldestroy" and c.get("DeleteSpawnT") for c in _components(root))


def _placed(lv):
    """Every template instance placed on the level, bonus sets included, as
    (instance, where)."""
    def walk(o, where):
        if "template" in o:
            yield o, where
        for c in o.get("children", []):
            yield from walk(c, where)
    for o in lv.objects:
        yield from walk(o, "")
    for i, objs in lv.bonus.items():
        for o in objs:
            yield from walk(o, " (bonus set %d)" % i)


def _inside(px, pz, x, z, w, d, yaw, room):
    a = math.radians(yaw)
    lx = (px - x) * math.cos(a) - (pz - z) * math.sin(a)
    lz = (px - x) * math.sin(a) + (pz - z) * math.cos(a)
    return abs(lx) < w / 2 + room and abs(lz) < d / 2 + room


def _check(lv):
    life = lv.life
    out = []
    placed = list(_placed(lv))
    for name, a, b in life["lanes"]:
        for o, where in placed:
            if not _vanishes_under_vehicles(o["template"]):
                continue
            p = (o["position"][0], o["position"][2])
            if _segment_distance(p, a, b) < LANE_HALF + LANE_ROOM + _reach(o["template"]):
                out.append("LEVEL%d: %s%s stands in lane %s: a vehicle would break it" % (lv.n, o["name"], where, name))
    for name, x, z, w, d, yaw in life["slabs"]:
        for points, half in life["ways"]:
            for a, b in zip(points, points[1:]):
                n = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 2))
                for i in range(n + 1):
                    t = i / n
                    px, pz = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                    if _inside(px, pz, x, z, w, d, yaw, half + SLAB_ROOM):
                        out.append("LEVEL%d: %s lies on a road or path through %s" % (lv.n, name, (round(px), round(pz))))
                        break
                else:
                    continue
                break
        for o, where in placed:
            if o["template"] in PEOPLE and _inside(o["position"][0], o["position"][2], x, z, w, d, yaw, WALK_REACH):
                out.append("LEVEL%d: %s lies where %s%s walks" % (lv.n, name, o["name"], where))
    return out
