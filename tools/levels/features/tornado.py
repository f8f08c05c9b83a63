"""The tornado: its four funnel stages F2 to F5, the volumes that wreck and
lift, the debris swirl, the ground marks, the cloud cap, the camera with the
four on-screen controls, and the other two camera views (side and rotating)
with controls of their own, switched by EnableDissable from the HUD's view
buttons. Every level starts it with Level.build."""
import math
import random

from lib.objects import mesh, mesh_comp, obj
from lib.output import template

PALETTE = {
    "Dust":          {"color": [0.55, 0.45, 0.33, 0.45], "blend": "transparent", "lit": True, "emissive": 0},
    "DustDark":      {"color": [0.36, 0.31, 0.26, 0.55], "blend": "transparent", "lit": True, "emissive": 0},
    "TornadoInner":  {"color": [0.30, 0.30, 0.33, 0.85], "blend": "transparent", "lit": True, "emissive": 0},
    "TornadoHaze":   {"color": [0.70, 0.70, 0.72, 0.22], "blend": "transparent", "lit": True, "emissive": 0.1},
    "ControlPad":    {"color": [0.05, 0.07, 0.12, 0.45], "blend": "transparent", "lit": False, "emissive": 1},
    "ControlArrow":  {"color": [0.96, 0.96, 0.92, 0.9], "blend": "transparent", "lit": False, "emissive": 1},
    "CloudCap":      {"color": [0.80, 0.81, 0.85, 0.16], "blend": "transparent", "lit": True, "emissive": 0.1},
    "CloudCapDark":  {"color": [0.45, 0.46, 0.50, 0.20], "blend": "transparent", "lit": True, "emissive": 0},
}


def funnel_stage(name, s, dele, spin):
    """One intensity stage: layered inverted cones around the vortex axis, a
    dust skirt at the ground and a few swirling chunks that show the spin."""
    h = 28.0 * s
    cones = [
        mesh("Core", "cone", "TornadoInner", [0, h * 0.5, 0], [3.5 * s, h, 3.5 * s], [180, 0, 0], shadow=False),
        mesh("Wall", "cone", "TornadoCore", [0, h * 0.55, 0], [6.5 * s, h * 1.05, 6.5 * s], [180, 0, 0], shadow=False),
        mesh("Outer", "cone", "TornadoOuter", [0, h * 0.62, 0], [12.0 * s, h * 0.95, 12.0 * s], [180, 0, 0]),
        mesh("Haze", "cone", "TornadoHaze", [0, h * 0.72, 0], [18.0 * s, h * 0.7, 18.0 * s], [180, 0, 0], shadow=False),
        mesh("Skirt", "sphere", "Dust", [0, 1.2 * s, 0], [11.0 * s, 3.0 * s, 11.0 * s], shadow=False),
        mesh("SkirtDark", "sphere", "DustDark", [0, 0.6 * s, 0], [6.0 * s, 1.8 * s, 6.0 * s], shadow=False),
    ]
    rnd = random.Random(sum(map(ord, name)))
    chunks = []
    for i in range(10):
        a = i * 36 + rnd.uniform(-10, 10)
        y = rnd.uniform(2, h * 0.8)
        rad = (1.5 + y / h * 4.0) * s
        mat = rnd.choice(["DebrisWood", "DebrisPaper", "DebrisPlastic", "DustDark"])
        sz = rnd.uniform(0.4, 0.9) * s
        chunks.append(mesh("Bit%d" % i, "box", mat,
                           [rad * math.cos(math.radians(a)), y, rad * math.sin(math.radians(a))],
                           [sz, sz * 0.6, sz * 1.3], [rnd.uniform(0, 90), a, 0]))
    swirl = obj("Swirl", [0, 0, 0], comps=[{"type": "Fanrotate", "tank": True, "turnspeed": spin}],
                children=chunks + [cones[2], cones[3]])
    return obj(name, [0, 0, 0],
               comps=[{"type": "Fanrotate", "TornadoDEL": True, dele: True, "turnspeed": 160,
                       "SinkSpeed1": 0.5, "enabled": False}],
               children=[cones[0], cones[1], cones[4], cones[5], swirl])


def control(name, tag, sx, sy, arrow_rot):
    """An on-screen control: a pad the pointer ray hits and an arrow on it.
    `sx`, `sy` are where it shows, -1..1 across the screen (y up), at 3 m in
    front of a camera with a 60 degree view on a 16:9 screen."""
    d = 3.0
    hh = d * math.tan(math.radians(30))
    hw = hh * 16.0 / 9.0
    pos = [sx * hw, sy * hh, d]
    arrow = obj("Arrow", [0, 0, -0.02], [0, 0, arrow_rot], [0.22, 0.26, 0.02],
                [mesh_comp("cone", "ControlArrow", False)])
    stem = obj("Stem", [0, 0, -0.015], [0, 0, arrow_rot], None, children=[
        mesh("Bar", "box", "ControlArrow", [0, -0.16, 0], [0.07, 0.14, 0.02], shadow=False)])
    pad = mesh("Pad", "box", "ControlPad", [0, 0, 0], [0.5, 0.5, 0.01], shadow=False)
    return obj(name, pos, None, None,
               [{"type": "BoxCollider", "is_trigger": True, "size": [0.5, 0.5, 0.04]}],
               [pad, arrow, stem], tag=tag, layer="Controls")


def write_templates():
    cam = obj("Main Camera", [0, 80, -56], [52, 0, 0], None,
              [{"type": "Camera", "main": True, "fov": 60, "near": 0.3, "far": 1200}],
              screen_controls())
    volumes = [
        obj("EXPLODE", [0, 0, 0], tag="EXPLODE", layer="Volumes",
            comps=[{"type": "CapsuleCollider", "is_trigger": True, "radius": 6.5, "height": 36,
                    "center": [0, 16, 0]}]),
        obj("SkySpecialforces", [0, 0, 0], tag="SkySpecialforces", layer="Volumes",
            comps=[{"type": "CapsuleCollider", "is_trigger": True, "radius": 18, "height": 70,
                    "center": [0, 26, 0]}]),
        obj("high", [0, 25, 0], tag="high", layer="Volumes",
            comps=[{"type": "SphereCollider", "is_trigger": True, "radius": 6}]),
        # Turbine blades torn loose and carried up break apart here.
        obj("Shredder", [0, 18, 0], tag="Gen1", layer="Volumes",
            comps=[{"type": "SphereCollider", "is_trigger": True, "radius": 7}]),
        obj("DebrisSwirl", [0, 0, 0],
            comps=[{"type": "ForceField", "radius": 24, "pull": 16, "swirl": 9, "lift": 14,
                    "top": 28, "layers": ["Debris"]}]),
    ]
    stages = [funnel_stage("F2", 1.0, "Dele25", 260), funnel_stage("F3", 1.25, "Dele25", 240),
              funnel_stage("F4", 1.5, "Dele35", 220), funnel_stage("F5", 1.8, "Dele35", 200)]
    small = obj("Small Vortex", [9, 0, 4], children=[
        mesh("Core", "cone", "TornadoCore", [0, 7, 0], [2.5, 14, 2.5], [180, 0, 0], shadow=False),
        mesh("Outer", "cone", "TornadoOuter", [0, 8, 0], [5, 13, 5], [180, 0, 0]),
        mesh("Skirt", "sphere", "Dust", [0, 0.8, 0], [6, 1.6, 6], shadow=False)])
    marks = [
        obj("ParticalsGroundmarksF2", [0, 0.3, 0], comps=[
            {"type": "ParticleEmitter", "rate": 40, "lifetime": 1.6, "speed": 6, "spread": 85,
             "size": 1.2, "size_end": 3.2, "color": [0.55, 0.45, 0.33, 0.8], "color_end": [0.55, 0.45, 0.33, 0],
             "shape_radius": 4, "max_particles": 300}]),
        obj("ParticalsGroundmarksF4", [0, 0.3, 0], comps=[
            {"type": "ParticleEmitter", "rate": 80, "lifetime": 2.2, "speed": 9, "spread": 88,
             "size": 2.0, "size_end": 5.0, "color": [0.45, 0.37, 0.28, 0.85], "color_end": [0.45, 0.37, 0.28, 0],
             "shape_radius": 8, "max_particles": 500}]),
    ]
    # The cap rings the top of the funnel, open in the middle so the top view
    # looks down into the vortex.
    clouds = []
    rnd = random.Random(7)
    # Thin and light, so the ground and what is left to wreck show through.
    for i in range(18):
        a = math.radians(i * 20 + rnd.uniform(-6, 6))
        r = rnd.uniform(27, 35)
        clouds.append(mesh("Puff%d" % i, "sphere", "CloudCapDark" if i % 4 == 0 else "CloudCap",
                           [r * math.cos(a), 29 + rnd.uniform(-1.5, 1.5), r * math.sin(a)],
                           [rnd.uniform(7, 10), rnd.uniform(2, 3), rnd.uniform(7, 10)], shadow=False))
    cap = obj("TornadoUPPERclouds (2)", [0, 0, 0],
              comps=[{"type": "Fanrotate", "tank": True, "turnspeed": 12}], children=clouds)
    root = obj("Tornado", [0, 0, 0], comps=[
        {"type": "RigidBody", "mass": 20, "drag": 1.0, "angular_drag": 8, "use_gravity": False,
         "freeze_position_y": True, "freeze_rotation_x": True, "freeze_rotation_z": True},
        {"type": "UserControl", "Maskedlayers": ["Controls"], "Alwaysmove": 0},
        # Its height is frozen for the physics; this keeps it on the ground over hills.
        {"type": "GroundFollow", "ground": ["Terrain"], "probe": 30}],
        children=volumes + stages + [small] + marks + [cap, cam])
    add_camera_views(root)
    template("Tornado", root)


# The camera views: the top view is "Main Camera" with the four controls
# hanging under it; the side view looks at the funnel's profile from its left,
# level with its middle; the rotating view circles it from above. Each view's
# controls hang under its camera, so only the shown view's controls are live
# (the keys steer through the first live control of each tag).
SIDE_CAMERA = dict(position=[-78, 22, 4], rotation=[2, 90, 0])
ROTATING_CAMERA = dict(position=[0, 58, -92], rotation=[30, 0, 0], turnspeed=9)


def screen_controls(layer="Controls"):
    """The four on-screen controls of a view, on `layer`: the tornado's views
    use "Controls", which its UserControl sees; a unit steered in a view of
    its own (the jet) has its set on a layer of its own, "UnitControls"."""
    controls = [control("FORWARD", "FORWARD", 0.80, -0.42, 0),
                control("BACK", "BACK", 0.80, -0.80, 180),
                control("LEFT", "LEFT", -0.86, -0.66, 90),
                control("RIGHT", "RIGHT", -0.60, -0.66, -90)]
    for c in controls:
        c["layer"] = layer
    return controls


def view_camera(name, position, rotation, active, layer="Controls"):
    """A view's camera with its four controls under it."""
    return obj(name, position, rotation, None,
               [{"type": "Camera", "fov": 60, "near": 0.3, "far": 1200}], screen_controls(layer), active=active)


def add_camera_views(root):
    """Adds the side and rotating views to the tornado `root` (its top view is
    its "Main Camera") and the EnableDissable that switches the three. Each
    view's control set is the camera object its controls hang under."""
    side = view_camera("SideCamera", SIDE_CAMERA["position"], SIDE_CAMERA["rotation"], False)
    # The rotating view turns about the tornado on a pivot that spins in tank
    # mode, so the camera-turn buttons could turn it too.
    rotating = obj("RotateView", [0, 0, 0], active=False,
                   comps=[{"type": "Fanrotate", "tank": True, "turnspeed": ROTATING_CAMERA["turnspeed"]}],
                   children=[view_camera("RotateCamera", ROTATING_CAMERA["position"],
                                         ROTATING_CAMERA["rotation"], True)])
    root["children"] += [side, rotating]
    root["components"].append({"type": "EnableDissable", **VIEWS})


# What EnableDissable switches, from the tornado's root; a level whose unit
# takes over a view overrides its pair (see features/jet.py).
VIEWS = {"Cam1": "Main Camera", "Cam2": "SideCamera", "Cam3": "RotateView",
         "Cav1": "Main Camera", "Cav2": "SideCamera", "Cav3": "RotateView/RotateCamera"}
