"""The sky over a level: the `weather` object with its rain (a wide sheet of
streaks that follows the tornado, darkening the light and swelling its sound
with the rate) and the tornado's wind bed; the lightning strikes the HUD's
lightning button brings from "SunBeams"; and "CloudShaddows", soft cloud
shadows drifting over the ground.

Placement helpers for level modules:

    weather.place(lv)                    the "Weather" object (rain, wind bed)
    weather.sun_beams(lv)                "SunBeams", where lightning strikes from
    weather.cloud_shadows(lv, extent)    "CloudShaddows" over the map
    weather.sky(lv)                      all three
"""
import math
import random

from lib.objects import inst, mesh, obj
from lib.output import template

PALETTE = {
    "LightningBolt":  {"color": [0.92, 0.95, 1.00, 1], "blend": "additive", "lit": False, "emissive": 1},
    "LightningGlow":  {"color": [0.55, 0.62, 1.00, 0.35], "blend": "additive", "lit": False, "emissive": 1},
}

# The lightning templates the HUD's button chooses from (panels.py binds them).
LIGHTNING = ["Lightning1", "Lightning2", "Lightning3"]

# How high above the tornado strikes start, and how far ahead of it they land,
# so they fall in front of the default top view.
STRIKE_HEIGHT = 90.0
STRIKE_AHEAD = (18.0, 26.0)


def rain():
    """The rain emitter: streaks falling from a wide box 50 m up, each particle
    a cell of streaks, so the weather's few particles a second read as rain."""
    return obj("Rain", [0, 50, 20], [0, 0, 172], comps=[
        {"type": "ParticleEmitter", "rate": 0, "lifetime": 2.6, "speed": 24, "spread": 2,
         "size": 0.14, "size_end": 0.14, "color": [0.78, 0.83, 0.92, 0.55], "color_end": [0.78, 0.83, 0.92, 0.35],
         "shape_box": [190, 8, 170], "streak": 0.075, "cluster": 48, "cluster_radius": 7,
         "max_particles": 2000},
        {"type": "Follow", "Offset": [0, 50, 20]},
        {"type": "RainMood", "Rain": "Rain", "Sound": "rain_bed", "FullRate": 60, "Darkest": 0.8, "Volume": 0.75}])


def weather_template():
    root = obj("Weather", [0, 0, 0], comps=[
        {"type": "weather", "Particals1": "Rain"},
        {"type": "WindBed", "Sound": "wind_bed"}],
        children=[rain()])
    template("Weather", root)


def segment_rotation(a, b):
    """Euler degrees (pitch, yaw, roll) turning a box's +Y from point a to b."""
    d = [b[i] - a[i] for i in range(3)]
    n = math.sqrt(sum(x * x for x in d))
    d = [x / n for x in d]
    if d[1] < 0:
        d = [-x for x in d]
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    return [pitch, yaw, 0]


def bolt_points(rnd, height, steps, wander):
    pts = [(0.0, 0.0, 0.0)]
    for i in range(1, steps + 1):
        y = -height * i / steps
        x, _, z = pts[-1]
        pts.append((x + rnd.uniform(-wander, wander), y, z + rnd.uniform(-wander, wander)))
    return pts


def bolt_meshes(prefix, pts, width, mat="LightningBolt"):
    out = []
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        length = math.sqrt(sum((b[k] - a[k]) ** 2 for k in range(3)))
        out.append(mesh("%s%d" % (prefix, i), "box", mat, mid, [width, length * 1.04, width],
                        segment_rotation(a, b), shadow=False))
    return out


def lightning_template(name, seed):
    """A strike: a jagged bolt with a branch or two and a glow where it lands,
    shown for a moment; the scene lit for two frames; the crack at once and
    the roll of thunder a moment later."""
    rnd = random.Random(seed)
    main = bolt_points(rnd, STRIKE_HEIGHT, 14, 4.5)
    parts = bolt_meshes("Seg", main, 0.4)
    for bi in range(rnd.randint(1, 2)):
        start = main[rnd.randint(3, 8)]
        branch = bolt_points(rnd, rnd.uniform(18, 30), 5, 4.0)
        branch = [(start[0] + x * 1.4, start[1] + y, start[2] + z * 1.4) for x, y, z in branch]
        parts += bolt_meshes("Branch%d_" % bi, branch, 0.22)
    end = main[-1]
    parts.append(mesh("Glow", "sphere", "LightningGlow", [end[0], end[1] + 1.5, end[2]], [10, 5, 10], shadow=False))
    bolt = obj("Bolt", [0, 0, 0], comps=[{"type": "desable", "settime": 0.18}], children=parts)
    root = obj(name, [0, 0, 0], comps=[
        {"type": "LightningFlash", "Frames": 2, "Strength": 1},
        {"type": "PlaySoundAwake", "DestructionSound": True, "RandomizeTime": True, "Random1": 0.6,
         "Random2": 2.2, "Volume": 1.0, "Volume2": 0.9, "playsoundclip": ["thunder_crack", "thunder_roll"]},
        # The roll comes up to 2.2 s after the crack; the strike goes once it has.
        {"type": "DeleteObjecttimer", "timerdel": 8}],
        children=[bolt])
    template(name, root)


def cloud_shadows_template():
    """Soft round shadows of passing clouds, turning slowly about the middle
    of the map so they sweep over it. Each is a cloud mass with no puffs of
    its own (the cloud is out of sight above): only its shade on the ground,
    darkest in the middle, which the renderer lays into its shade map
    rather than drawing see-through discs over the view."""
    rnd = random.Random(1402)
    kids = []
    for i in range(14):
        a = math.radians(i * (360 / 14) + rnd.uniform(-10, 10))
        r = rnd.uniform(60, 260)
        d = rnd.uniform(45, 90)
        x, z = r * math.cos(a), r * math.sin(a)
        rnd.uniform(0.7, 1.0)  # the stretch the discs had: drawn so the others stay as they were
        kids.append(obj("Cloud%d" % i, [x, 0.25, z], [0, rnd.uniform(0, 180), 0], comps=[
            {"type": "CloudMass", "radius": round(d * 0.5 / 0.9, 2), "thickness": 1, "puffs": 0,
             "shade": 0.3, "billow": 0}]))
    root = obj("CloudShaddows", [0, 0, 0], comps=[
        {"type": "Fanrotate", "tank": True, "turnspeed": 1.2},
        # An extra: left out while the extras switch is off.
        {"type": "PlusOnOfflook"}], children=kids)
    template("CloudShaddows", root)


def sun_beams_template():
    root = obj("SunBeams", [0, 0, 0], comps=[
        {"type": "Follow", "Offset": [STRIKE_AHEAD[0], STRIKE_HEIGHT, STRIKE_AHEAD[1]]}])
    template("SunBeams", root)


def write_templates():
    weather_template()
    for i, name in enumerate(LIGHTNING):
        lightning_template(name, 1401 + i * 17)
    cloud_shadows_template()
    sun_beams_template()


def place(lv, tornado="Tornado"):
    """The level's weather: its presets on the rain, which follows `tornado`,
    and the tornado's wind bed."""
    lv.deco(inst("Weather", "Weather", [0, 0, 0], overrides={"Rain/Follow": {"Target": tornado}}))


def sun_beams(lv, tornado="Tornado"):
    """"SunBeams": the place lightning strikes from, high above and ahead of `tornado`."""
    lv.deco(inst("SunBeams", "SunBeams", [0, STRIKE_HEIGHT, 0], overrides={"Follow": {"Target": tornado}}))


def cloud_shadows(lv, centre=(0, 0)):
    """"CloudShaddows" turning about `centre` (x, z) of the map."""
    lv.deco(inst("CloudShaddows", "CloudShaddows", [centre[0], 0, centre[1]]))


def sky(lv, tornado="Tornado", centre=(0, 0)):
    """Everything of the sky a level holds: weather, "SunBeams" and "CloudShaddows"."""
    place(lv, tornado)
    sun_beams(lv, tornado)
    cloud_shadows(lv, centre)
