"""What sails on the sea (features/coast.py lays the sea itself, its
"SeaSurface" volume and its solid "Ocean"): a liner that sails a wide circle
until it strikes an iceberg, then launches its lifeboats and goes down by the
sinking mode of Fanrotate, the lifeboats in their three forms, and icebergs.

A liner is a pivot turned by Fanrotate's tank mode, carrying the ship (a
kinematic body) at its rim, so the ship sails a circle round the
pivot. The iceberg that stops it switches on the pivot's "Sinking" ship,
which hands over from the sailing one, drops its boats and goes down."""
import math
import random

from features.coast import SEA_LEVEL
from lib.objects import inst, mesh, obj
from lib.output import template

PALETTE = {
    "LinerHull":     {"color": [0.10, 0.10, 0.12, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "LinerRed":      {"color": [0.62, 0.12, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "LinerWhite":    {"color": [0.95, 0.94, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "LinerDeck":     {"color": [0.78, 0.66, 0.48, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "LinerFunnel":   {"color": [0.88, 0.62, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "LifeboatOrange": {"color": [1.00, 0.45, 0.08, 1], "blend": "opaque", "lit": True, "emissive": 0.15},
    "Ice":           {"color": [0.92, 0.97, 1.00, 1], "blend": "opaque", "lit": True, "emissive": 0.08},
    "IceBlue":       {"color": [0.62, 0.84, 0.95, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
}

WATER_Y = SEA_LEVEL  # the water's drawn surface
LINER_LENGTH = 60.0
DROPS = ((-16, 1), (-6, -1), (6, 1), (16, -1))  # (x along the ship, side) of each lifeboat
DECK_Y = 6.0


def write_templates():
    lifeboat_templates()
    liner_template()
    iceberg_template()


def boat_art(people=0):
    kids = [mesh("Keel", "box", "LifeboatOrange", [0, 0.25, 0], [4.6, 0.6, 1.8]),
            mesh("Bow", "prism", "LifeboatOrange", [2.6, 0.35, 0], [0.8, 0.6, 1.8], [0, 0, 90]),
            mesh("Gunwale", "box", "LinerWhite", [0, 0.58, 0], [4.7, 0.08, 1.9]),
            mesh("Canopy", "box", "LinerWhite", [-0.8, 0.8, 0], [1.6, 0.4, 1.5])]
    for i in range(people):
        kids.append(mesh("Rower%d" % i, "sphere", "Skin" if i % 2 else "HiVis",
                         [1.2 - i * 0.8, 0.8, 0.45 * (-1) ** i], [0.35, 0.4, 0.35]))
    return kids


def lifeboat_templates():
    # The sailing boat: pushed along its own x (its length) and turning off
    # to the left, floating where it landed; its height is locked after 10 s.
    # It comes where the falling boat met the top of the sea's volume, about
    # half a metre over the water: its hull sits that much lower.
    low = -0.55
    template("SailingLifeboat", obj("SailingLifeboat", [0, 0, 0], comps=[
        {"type": "RigidBody", "mass": 1, "drag": 0.6, "angular_drag": 2, "use_gravity": False,
         "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "BoxCollider", "center": [0, 0.4 + low, 0], "size": [5, 0.9, 2]},
        {"type": "lifeboat", "OnWater": True, "Neg": True, "TurnS": 6, "Speed2": 1.2, "Boat": "."},
        {"type": "DeleteObjecttimer", "timerdel": 150}],
        children=[obj("Hull", [0, low, 0], comps=[{"type": "Animator", "state": "BoatBob"}],
                      children=boat_art(4))]))


def hanging_boat(i, x, side):
    return obj("Davit%d" % i, [x, DECK_Y + 0.4, side * 5.3], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.4, 0], "size": [4.8, 0.9, 1.9]},
        {"type": "lifeboat", "LBoriginal": True}], children=boat_art())


def falling_boat(i, x, side):
    """Switched on at its davit: it takes the hanging boat's place and drops."""
    return obj("Drop%d" % i, [x, DECK_Y + 0.4, side * 5.3], tag="LifeBoat", active=False, comps=[
        {"type": "RigidBody", "mass": 1,
         "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.4, 0], "size": [4.8, 0.9, 1.9]},
        {"type": "lifeboat", "lifeboatdeploy": True, "lifeboataway": ["SailingLifeboat"]}],
        children=boat_art(4))


def hull_art(hanging):
    """The liner along its own +x: black hull over a red bottom, white decks,
    four buff funnels, and its lifeboats at the davits."""
    L = LINER_LENGTH
    kids = [mesh("Bottom", "box", "LinerRed", [0, -2.5, 0], [L - 2, 3, 9]),
            mesh("Hull", "box", "LinerHull", [0, 1.8, 0], [L, 5.6, 9.6]),
            mesh("Prow", "prism", "LinerHull", [L / 2 + 2.5, 1.8, 0], [5, 5.6, 9.6], [0, 0, -90]),
            mesh("Stern", "cylinder", "LinerHull", [-L / 2, 1.8, 0], [3, 5.6, 9.6]),
            mesh("Deck", "box", "LinerDeck", [0, 4.65, 0], [L - 1, 0.1, 9.4]),
            mesh("Deckhouse", "box", "LinerWhite", [-2, 5.8, 0], [L - 16, 2.2, 7.4]),
            mesh("Bridge", "box", "LinerWhite", [L / 2 - 12, 6.6, 0], [4, 1.6, 8.6])]
    for i in range(4):
        x = 14 - i * 9.5
        kids.append(mesh("Funnel%d" % i, "cylinder", "LinerFunnel", [x, 10, 0], [3.2, 6.5, 3.2], [0, 0, 6]))
        kids.append(mesh("FunnelTop%d" % i, "cylinder", "LinerHull", [x + 0.35, 13.2, 0], [3.3, 1.0, 3.3], [0, 0, 6]))
    kids.append(mesh("MastFore", "box", "WoodDark", [L / 2 - 4, 11, 0], [0.3, 13, 0.3]))
    kids.append(mesh("MastAft", "box", "WoodDark", [-L / 2 + 5, 10, 0], [0.3, 11, 0.3]))
    for i, (x, side) in enumerate(DROPS):
        if hanging:
            kids.append(hanging_boat(i + 1, x, side))
        else:
            kids.append(obj("Davit%d" % (i + 1), [x, DECK_Y + 0.4, side * 5.3], children=boat_art()))
    return kids


def foam(name, rate, seconds, radius, active=False, pos=(0, 0, 0)):
    return obj(name, list(pos), active=active, comps=[
        {"type": "ParticleEmitter", "rate": rate, "lifetime": 2.5, "speed": 2.5, "spread": 80, "size": 1.5,
         "size_end": 4.5, "color": [0.95, 0.97, 1.0, 0.85], "color_end": [0.85, 0.92, 1.0, 0],
         "gravity": 0.3, "shape_radius": radius, "duration": seconds, "max_particles": 600}])


def liner_template(radius=90.0, turn=1.8):
    """The liner template: a pivot turning at `turn` degrees per second with
    the ship `radius` metres out, sailing along its +x."""
    # Each ship has a kinematic body of its own, so icebergs hear it. (One
    # body on the pivot, with the hull 90 m out, is met late by triggers
    # while it turns.)
    hull_body = {"type": "RigidBody", "is_kinematic": True, "use_gravity": False}
    hull_box = {"type": "BoxCollider", "center": [2, 1, 0], "size": [LINER_LENGTH + 5, 10, 9.6]}
    afloat = obj("Afloat", [0, WATER_Y, radius], tag="Ship", comps=[hull_body, hull_box],
                 children=hull_art(False))
    drops = [falling_boat(i + 1, x, side) for i, (x, side) in enumerate(DROPS)]
    launch = {"type": "EnableTimer", "timerEN1": 0.6, "timerEN2": 0.6, "timerEN3": 0.6, "timerEN4": 0.6}
    for i in range(4):
        launch["enablesomething%d" % (i + 1)] = "Sinking/Drop%d" % (i + 1)
    sinking = obj("Sinking", [0, WATER_Y, radius], tag="Ship", active=False, comps=[
        hull_body, hull_box,
        # Bow down, stern rising ever faster, sliding under.
        {"type": "Fanrotate", "TitanicBack": True, "SinkSpeed1": -1.2, "turnspeed": 0},
        launch], children=hull_art(True) + drops + [
        # The sailing ship goes a few frames after this one came, where it stood.
        obj("Handover", comps=[{"type": "EnableTimer", "Disableomething": "Afloat"}]),
        # Foam where it goes down, then it is gone.
        obj("Finale", comps=[{"type": "EnableTimer", "enablesomething1": "Whirlpool", "timerEN1": 8.5,
                              "timerEN2": 0.5, "timerEN3": 0.5, "timerEN4": 0.5, "Disableomething": "Sinking"}]),
        foam("Breach", 40, 9, 2.5, True, (LINER_LENGTH / 2, 0, 0))])
    template("Liner", obj("Liner", [0, 0, 0], comps=[{"type": "Fanrotate", "tank": True, "turnspeed": turn}],
        children=[afloat, sinking, foam("Whirlpool", 90, 7, 14, False, (0, WATER_Y, radius))]))


def iceberg_template():
    rnd = random.Random(5401)
    chunks = [mesh("Base", "cylinder", "IceBlue", [0, -1.0, 0], [16, 2.6, 14], shadow=False)]
    for i in range(7):
        a = i * 51 + rnd.uniform(-10, 10)
        r = rnd.uniform(0, 4.5)
        h = rnd.uniform(3, 9)
        chunks.append(mesh("Chunk%d" % i, rnd.choice(["box", "prism", "cone"]), rnd.choice(["Ice", "Ice", "IceBlue"]),
                           [r * math.cos(math.radians(a)), h / 2, r * math.sin(math.radians(a))],
                           [rnd.uniform(3, 6), h, rnd.uniform(3, 6)], [rnd.uniform(-12, 12), a, rnd.uniform(-12, 12)]))
    template("Iceberg", obj("Iceberg", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 2, 0], "size": [14, 10, 12]},
        {"type": "IceBurgTrigger", "BrakeWater": "BrokenWater"}],
        children=chunks + [foam("BrokenWater", 50, 10, 6, False, (0, WATER_Y, 0))]))


# --- placement helpers --------------------------------------------------------------


def liner(lv, cx, cz, start=0.0, y=0.0):
    """A liner sailing its circle round (cx, cz), starting `start` degrees
    round from the pivot's +z (clockwise seen from above). Returns the
    instance; its name is what icebergs refer to."""
    o = inst("Liner", lv.name_for("Liner"), [cx, y, cz], [0, start, 0])
    lv.deco(o)
    return o


def iceberg(lv, x, z, brake_water=None, y=0.0):
    """An iceberg; `brake_water` is the scene path of what its first ship
    switches on (its own foam when left out)."""
    over = {"IceBurgTrigger": {"BrakeWater": brake_water}} if brake_water else None
    o = inst("Iceberg", lv.name_for("Iceberg"), [x, y, z], [0, 0, 0], None, over)
    lv.deco(o)
    return o


HULL = ((-LINER_LENGTH / 2 - 0.5, -4.8), (LINER_LENGTH / 2 + 4.5, 4.8))  # the hull's box across the water
ICEBERG = (7.0, 6.0)  # half sizes of the iceberg's volume across the water


def _hull_meets(theta, radius, ix, iz):
    """Whether the hull, its pivot turned `theta` degrees, overlaps the
    iceberg at pivot-relative (ix, iz): separating axes of a turned box and an
    upright one."""
    a = math.radians(theta)
    c, s = math.cos(a), math.sin(a)
    # The ship's own +x and +z in the world (a turn right about up).
    ux, uz = (c, -s), (s, c)
    (x0, z0), (x1, z1) = HULL
    mx, mz = (x0 + x1) / 2, radius + (z0 + z1) / 2
    centre = (mx * ux[0] + mz * uz[0], mx * ux[1] + mz * uz[1])
    hx, hz = (x1 - x0) / 2, (z1 - z0) / 2
    d = (ix - centre[0], iz - centre[1])
    for axis in ((1, 0), (0, 1), ux, uz):
        reach_hull = hx * abs(ux[0] * axis[0] + ux[1] * axis[1]) + hz * abs(uz[0] * axis[0] + uz[1] * axis[1])
        reach_ice = ICEBERG[0] * abs(axis[0]) + ICEBERG[1] * abs(axis[1])
        if abs(d[0] * axis[0] + d[1] * axis[1]) > reach_hull + reach_ice:
            return False
    return True


def iceberg_ahead(lv, liner_inst, after, radius=90.0, turn=1.8):
    """An iceberg on the liner's circle that the ship first touches about
    `after` seconds in, sinking it."""
    cx, _, cz = liner_inst["position"]
    start = liner_inst["rotation"][1]
    hit = start + turn * after

    def first_touch(phi):
        ix, iz = radius * math.sin(math.radians(phi)), radius * math.cos(math.radians(phi))
        theta = start
        while not _hull_meets(theta, radius, ix, iz):
            theta += 0.01
        return theta

    lo, hi = hit, hit + 60.0  # the iceberg's angle round the circle
    for _ in range(40):
        mid = (lo + hi) / 2
        if first_touch(mid) < hit:
            lo = mid
        else:
            hi = mid
    a = math.radians(round(hi, 3))
    return iceberg(lv, cx + radius * math.sin(a), cz + radius * math.cos(a), "%s/Sinking" % liner_inst["name"])
