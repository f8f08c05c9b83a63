"""The power network: pylons carrying the lines, which vanish when the tornado
reaches them and leave a fallen mast whose cut cables arc, flicker and die;
substation transformers that burst the same way; and the substation's live
yard, where touching the busbars cuts the clock to two seconds.
line() strings pylons with their cables along a route, substation() lays out
the yard."""
import math
import random

from lib import effects
from lib.breakables import piece, points, vanishing
from lib.objects import local_frame, mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "PylonSteel":    {"color": [0.55, 0.57, 0.60, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Cable":         {"color": [0.12, 0.12, 0.13, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Insulator":     {"color": [0.70, 0.45, 0.30, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WarningLamp":   {"color": [1.00, 0.15, 0.10, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "LampDead":      {"color": [0.25, 0.08, 0.08, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Arc":           {"color": [0.70, 0.85, 1.00, 0.9], "blend": "additive", "lit": False, "emissive": 1},
    "TransformerGrey": {"color": [0.46, 0.50, 0.48, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HazardYellow":  {"color": [0.98, 0.80, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0.15},
    "HazardGround":  {"color": [0.55, 0.20, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0.1},
}

FOOTINGS = {"Pylon": Footing(2.5), "Transformer": Footing(2.0)}

# Where the cables hang from a pylon, in its own frame (x across the line, y up):
# two under the lower arm, two under the upper one.
CABLES = [(-4.6, 16.2), (4.6, 16.2), (-3.2, 19.8), (3.2, 19.8)]
SAG = 1.6  # metres the cables hang down mid-span
SPACING = 40.0  # metres between pylons


def write_templates():
    pylon_templates()
    transformer_templates()


def _lamps(name, mat, y):
    return mesh(name, "sphere", mat, [0, y, 0], [0.6, 0.6, 0.6], shadow=False)


def pylon_templates():
    kids = [mesh("Mast", "box", "PylonSteel", [0, 11, 0], [0.9, 22, 0.9]),
            mesh("Base", "cone", "PylonSteel", [0, 3.5, 0], [3.2, 7, 3.2]),
            mesh("Footing", "box", "Concrete", [0, 0.2, 0], [3.6, 0.4, 3.6]),
            mesh("ArmLow", "box", "PylonSteel", [0, 17.0, 0], [10.0, 0.45, 0.5]),
            mesh("ArmHigh", "box", "PylonSteel", [0, 20.6, 0], [7.2, 0.4, 0.45]),
            mesh("Peak", "cone", "PylonSteel", [0, 22.8, 0], [0.9, 1.6, 0.9])]
    for i, (x, y) in enumerate(CABLES):
        kids.append(mesh("Insulator%d" % i, "cylinder", "Insulator", [x, y + 0.4, 0], [0.25, 0.8, 0.25]))
    # The warning lamp on the peak; an "IronCannon" hit breaks the pylon too.
    kids.append(_lamps("Lamp", "WarningLamp", 23.8))
    vanishing("Pylon", "BrokenPylon", [0, 9, 0], [3.4, 18, 3.4], kids, extra=[
        {"type": "PowerON", "LightsON": True, "WindowExp": ["BrokenPylon"], "LightON": "Lamp"}])

    rnd = random.Random(41)
    ps = [mesh("Stump", "box", "PylonSteel", [0, 3, 0], [0.9, 6, 0.9]),
          mesh("Base", "cone", "PylonSteel", [0, 3.0, 0], [3.2, 6, 3.2]),
          mesh("Footing", "box", "Concrete", [0, 0.2, 0], [3.6, 0.4, 3.6]),
          piece("MastTop", "box", "PylonSteel", [0.6, 13, 0.3], [0.9, 8, 0.9], [18, 0, 24], mass=4, life=16),
          piece("MastMid", "box", "PylonSteel", [0.3, 8, 0], [0.9, 5, 0.9], [8, 30, 10], mass=3, life=16),
          piece("ArmLow", "box", "PylonSteel", [1.0, 16.5, 0.5], [9.0, 0.45, 0.5], [0, 20, 30], mass=2, life=14),
          piece("ArmHigh", "box", "PylonSteel", [-0.5, 20, -0.4], [6.5, 0.4, 0.45], [0, -15, -20], mass=1.5,
                life=14)]
    for i in range(4):
        ps.append(piece("Cable%d" % i, "box", "Cable", [rnd.uniform(-4, 4), rnd.uniform(12, 18), rnd.uniform(-3, 3)],
                        [0.08, 0.08, rnd.uniform(6, 9)], [rnd.uniform(-40, 40), rnd.uniform(0, 180), 0],
                        mass=0.3, life=rnd.uniform(10, 14)))
    # The cut cables arc at the stump, flicker and die (PowerON's flicker).
    glow = obj("Arcs", [0, 0, 0], children=[
        mesh("Arc%d" % i, "sphere", "Arc", [(-1) ** i * 0.7, 5.6 + 0.3 * i, 0.3 * (i - 1)], [0.9, 0.9, 0.9],
             shadow=False) for i in range(3)] + [_lamps("Lamp", "WarningLamp", 6.4)])
    dead = obj("Dead", [0, 0, 0], children=[_lamps("Lamp", "LampDead", 6.4)])
    sparks = obj("Sparks", [0, 6, 0], comps=[
        {"type": "ParticleEmitter", "rate": 60, "duration": 1.2, "remove_when_finished": True, "lifetime": 0.8,
         "speed": 9, "spread": 80, "size": 0.25, "size_end": 0.05, "color": [0.8, 0.9, 1.0, 1],
         "color_end": [1.0, 0.7, 0.2, 0], "gravity": 1.0, "max_particles": 90}])
    ps += [glow, dead, sparks]
    template("BrokenPylon", obj("BrokenPylon", [0, 0, 0], comps=[
        points("PowerLine", 35), {"type": "DeleteObjecttimer", "timerdel": 24},
        {"type": "PowerON", "BLINK": True, "LightON": "Arcs", "LightOFF": "Dead"}], children=ps))


def sparking_bushing_template():
    """A tall bushing on a transformer's terminal box, standing on its own in
    the substation (not under the transformer, which takes what hangs under it
    when it vanishes): the destruction volume tears it loose (Walldestroy's
    turbine-part release); where it lands it arcs, is scorched and is gone a
    second later (its sparks branch); the tornado's shredder ("Gen1") breaks
    it on the way."""
    name = "SparkingBushing"
    sparks = obj("ArcSparks", [0, 0, 0], active=False, comps=[
        {"type": "ParticleEmitter", "rate": 60, "lifetime": 0.5, "speed": 6, "spread": 80, "size": 0.25,
         "size_end": 0.05, "color": [0.75, 0.9, 1.0, 1], "color_end": [1.0, 0.7, 0.2, 0], "gravity": 1.0,
         "max_particles": 40}])
    bushing = obj("Bushing", [0, 0, 0], None, [0.4, 1.8, 0.4], [
        mesh_comp("cylinder", "Insulator"),
        {"type": "RigidBody", "mass": 0.4, "is_kinematic": True, "use_gravity": False, "drag": 0.3},
        {"type": "BoxCollider"},
        {"type": "SphereCollider", "is_trigger": True, "radius": 0.5},
        {"type": "Walldestroy", "WindTurbine": True, "Sparks": True, "SparksIT": "Bushing/ArcSparks",
         "Vehicle": "Bushing", "mytexture": "Burnt", "WindowExp": ["BushingScrap"]}],
        children=[sparks], layer="Debris")
    template(name, obj(name, [0, 0, 0], children=[bushing]))


def transformer_templates():
    kids = [mesh("Tank", "box", "TransformerGrey", [0, 1.8, 0], [4.0, 3.2, 2.6]),
            mesh("FinsL", "box", "TransformerGrey", [-2.3, 1.6, 0], [0.5, 2.6, 2.2]),
            mesh("FinsR", "box", "TransformerGrey", [2.3, 1.6, 0], [0.5, 2.6, 2.2]),
            mesh("Plinth", "box", "Concrete", [0, 0.1, 0], [5.2, 0.2, 3.4])]
    for i, x in enumerate([-1.2, 0, 1.2]):
        kids.append(mesh("Bushing%d" % i, "cylinder", "Insulator", [x, 4.0, 0], [0.35, 1.4, 0.35]))
    kids.append(obj("Lights", [0, 0, 0], children=[_lamps("Lamp", "WarningLamp", 3.6)]))
    vanishing("Transformer", "BrokenTransformer", [0, 2.2, 0], [5.4, 4.4, 3.2], kids, extra=[
        {"type": "PowerON", "LightsON": True, "WindowExp": ["BrokenTransformer"], "LightON": "Lights"}])
    rnd = random.Random(42)
    ps = [mesh("Plinth", "box", "Concrete", [0, 0.1, 0], [5.2, 0.2, 3.4]),
          piece("Tank", "box", "Burnt", [0, 1.6, 0], [3.8, 2.8, 2.4], [6, 10, 4], mass=8, life=20)]
    for i in range(3):
        ps.append(piece("Bushing%d" % i, "cylinder", "Insulator", [rnd.uniform(-2, 2), 4 + i, rnd.uniform(-1, 1)],
                        [0.35, 1.4, 0.35], [rnd.uniform(0, 90), 0, rnd.uniform(0, 90)], mass=0.4, life=10))
    ps.append(obj("Arcs", [0, 0, 0], children=[
        mesh("Arc%d" % i, "sphere", "Arc", [(-1) ** i * 1.0, 3.4, 0.4 * i], [1.2, 1.2, 1.2], shadow=False)
        for i in range(2)]))
    ps.append(obj("Smoke", [0, 3, 0], comps=[
        {"type": "ParticleEmitter", "rate": 14, "duration": 12, "remove_when_finished": True, "lifetime": 4,
         "speed": 3, "spread": 15, "size": 1.5, "size_end": 5, "color": [0.15, 0.15, 0.15, 0.7],
         "color_end": [0.3, 0.3, 0.3, 0], "shape_radius": 1.5, "max_particles": 80}]))
    scrap = [piece("Shard%d" % i, "box", "Insulator", [0.2 * i, 0.2 * i, 0], [0.2, 0.4, 0.2], [30 * i, 0, 40 * i],
                   mass=0.1, life=6) for i in range(3)]
    sparking_bushing_template()
    template("BushingScrap", obj("BushingScrap", [0, 0, 0], comps=[
        points(None, 2), {"type": "DeleteObjecttimer", "timerdel": 8}],
        children=scrap + [effects.sparks([0, 0, 0], 0.5, count=14)]))
    template("BrokenTransformer", obj("BrokenTransformer", [0, 0, 0], comps=[
        points("PowerLine", 45), {"type": "DeleteObjecttimer", "timerdel": 26},
        {"type": "PowerON", "BLINK": True, "LightON": "Arcs"}], children=ps))


def _cables(length, rise):
    """The cables of one span, from the pylon at the origin to the next one
    `length` metres ahead along its +Z, `rise` metres higher: each cable two
    straight halves sagging to the middle."""
    kids = []
    for i, (x, y) in enumerate(CABLES):
        for h in range(2):
            z0, z1 = (0.0, length / 2) if h == 0 else (length / 2, length)
            y0 = y + (rise * z0 / length) - (SAG if h == 1 else 0)
            y1 = y + (rise * z1 / length) - (SAG if h == 0 else 0)
            seg = z1 - z0
            pitch = -math.degrees(math.atan2(y1 - y0, seg))
            kids.append(mesh("Cable%d%s" % (i, "ab"[h]), "box", "Cable", [x, (y0 + y1) / 2, (z0 + z1) / 2],
                             [0.07, 0.07, math.hypot(seg, y1 - y0)], [pitch, 0, 0], shadow=False))
    return obj("Span", [0, 0, 0], children=kids)


def line(lv, route, spacing=SPACING, into=None, skip_ends=False):
    """Pylons every `spacing` metres along the polyline `route` [(x, z), ...],
    each carrying the cables of its span to the next; the last carries none.
    Returns the pylons placed."""
    spots = []
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        n = max(1, int(round(math.hypot(bx - ax, bz - az) / spacing)))
        for i in range(n):
            spots.append((ax + (bx - ax) * i / n, az + (bz - az) * i / n))
    spots.append(route[-1])
    placed = []
    for i, (x, z) in enumerate(spots):
        if i + 1 < len(spots):
            nx, nz = spots[i + 1]
        else:
            px, pz = spots[i - 1]
            nx, nz = 2 * x - px, 2 * z - pz
        yaw = math.degrees(math.atan2(nx - x, nz - z))
        if skip_ends and i in (0, len(spots) - 1):
            continue
        o = lv.put("Pylon", x, z, yaw, into=into)
        if i + 1 < len(spots):
            rise = lv.ground_y(nx, nz, 2.5) - lv.ground_y(x, z, 2.5)
            o["children"] = [_cables(math.hypot(nx - x, nz - z), rise)]
        placed.append(o)
    return placed


def substation(lv, x, z, yaw=0, transformers=((-16, -24), (0, -26), (16, -24)), core=(26, 14)):
    """A substation at (x, z): a fenced yard whose live busbar core (`core`,
    width by depth, behind the transformers) cuts the clock to two seconds
    when the tornado touches it; the transformers stand in a row in front.
    Returns the live volume's object."""
    at = local_frame(x, z, yaw)
    for (lx, lz) in transformers:
        tx, tz = at(lx, lz)
        lv.put("Transformer", tx, tz, yaw)
        # A terminal box with its tall bushing beside each, which sparks when torn off.
        bx, bz = at(lx + 4.2, lz)
        lv.put("SparkingBushing", bx, bz, yaw, y=2.6)
        lv.deco(mesh(lv.name_for("TerminalBox"), "box", "TransformerGrey", [bx, lv.ground_y(bx, bz) + 0.85, bz],
                     [1.2, 1.7, 1.2], [0, yaw, 0]))
    w, d = core
    cx, cz = at(0, 8)
    gy = lv.ground_y(cx, cz, max(w, d) / 2)
    kids = [mesh("Gravel", "plane", "HazardGround", [0, 0.06, 0], [w, 1, d], shadow=False)]
    # Busbar gantries over the live yard.
    for i in range(3):
        gx = (i - 1) * w / 3
        kids += [mesh("GantryL%d" % i, "box", "PylonSteel", [gx, 4, -d / 2 + 1], [0.4, 8, 0.4]),
                 mesh("GantryR%d" % i, "box", "PylonSteel", [gx, 4, d / 2 - 1], [0.4, 8, 0.4]),
                 mesh("Beam%d" % i, "box", "PylonSteel", [gx, 8, 0], [0.4, 0.4, d - 2])]
    for i in range(3):
        kids.append(mesh("Busbar%d" % i, "box", "Cable", [0, 7.2 - i * 0.01, (i - 1) * 2.5], [w * 0.8, 0.12, 0.12],
                         shadow=False))
    # A yellow fence with red lamps round the live yard, so it reads as danger.
    for side in (-1, 1):
        kids.append(mesh("FenceN%d" % side, "box", "HazardYellow", [0, 1.0, side * d / 2], [w, 2.0, 0.15]))
        kids.append(mesh("FenceE%d" % side, "box", "HazardYellow", [side * w / 2, 1.0, 0], [0.15, 2.0, d]))
        kids.append(mesh("Beacon%d" % side, "sphere", "WarningLamp", [side * w / 2, 2.6, -d / 2], [0.7, 0.7, 0.7],
                         shadow=False))
    live = obj("SubstationLive", [cx, gy, cz], [0, yaw, 0], layer="Volumes",
               comps=[{"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [w, 8, d]},
                      {"type": "TimerTo2"}],
               children=kids)
    lv.deco(live)
    return live
