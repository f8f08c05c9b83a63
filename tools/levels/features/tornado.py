"""The tornado: its four funnel stages F2 to F5, the volumes that wreck and
lift, the debris swirl, the ground marks, the cloud cap, the camera with the
four on-screen controls, and the other two camera views (side and rotating)
with controls of their own, switched by EnableDissable from the HUD's view
buttons. Every level starts it with Level.build."""
import math
import random

from features import view_turn
from lib.objects import mesh, mesh_comp, obj
from lib.output import template

PALETTE = {
    "ControlPad":    {"color": [0.05, 0.07, 0.12, 0.45], "blend": "transparent", "lit": False, "emissive": 1},
    "ControlArrow":  {"color": [0.96, 0.96, 0.92, 0.9], "blend": "transparent", "lit": False, "emissive": 1},
}


# The four stages, from a slim rope to a wide wedge under a broad wall cloud:
# height, radius at the ground and under the cloud, how late it flares, the
# rings and puffs of the column, the dust skirt, the debris ring and the wall
# cloud's radius and thickness.
STAGES = {
    "F2": dict(height=30, radius_bottom=1.2, radius_top=7.0, flare=2.4, rings=13, puffs_per_ring=7,
               skirt_radius=7, skirt_puffs=12, debris_radius=4.5, debris_count=24, cloud_radius=13,
               cloud_thickness=4.5, cloud_puffs=14),
    "F3": dict(height=35, radius_bottom=2.2, radius_top=10, flare=2.1, rings=14, puffs_per_ring=7,
               skirt_radius=9.5, skirt_puffs=14, debris_radius=6, debris_count=32, cloud_radius=18,
               cloud_thickness=5, cloud_puffs=16),
    "F4": dict(height=40, radius_bottom=3.8, radius_top=13.5, flare=1.8, rings=14, puffs_per_ring=7,
               skirt_radius=13, skirt_puffs=16, debris_radius=8, debris_count=40, cloud_radius=23,
               cloud_thickness=5.5, cloud_puffs=18),
    "F5": dict(height=46, radius_bottom=6.5, radius_top=18, flare=1.5, rings=14, puffs_per_ring=7,
               skirt_radius=17, skirt_puffs=18, debris_radius=11, debris_count=50, cloud_radius=30,
               cloud_thickness=6.5, cloud_puffs=18),
}


def funnel(shape, spin):
    """The FunnelCloud of a stage: condensation grey under the cloud, dust
    brown and darker at the ground."""
    c = {"type": "FunnelCloud", "spin": spin, "puff_size": 1.5, "sway": 1.5,
         "color_top": [0.64, 0.65, 0.69, 0.7], "color_bottom": [0.40, 0.34, 0.28, 0.9],
         "skirt_height": 3.0 + shape["skirt_radius"] * 0.12, "skirt_color": [0.62, 0.54, 0.43, 0.4],
         "debris_size": 0.6, "debris_color": [0.27, 0.22, 0.17, 1],
         "cloud_color": [0.33, 0.34, 0.38, 0.65], "shade": 0.45,
         # Once the next stage takes over it drifts off and ropes out.
         "rope_out": 24}
    c.update(shape)
    return c


def funnel_stage(name, dele, spin):
    """One intensity stage: the funnel, which retires (spins, drifts back and
    goes) once the next stage takes over."""
    return obj(name, [0, 0, 0],
               comps=[{"type": "Fanrotate", "TornadoDEL": True, dele: True, "turnspeed": 160,
                       "SinkSpeed1": 0.5, "enabled": False},
                      funnel(STAGES[name], spin)])


def control(name, tag, sx, sy, arrow_rot):
    """An on-screen control: a pad the pointer ray hits and an arrow on it.
    `sx`, `sy` are where it shows, -1..1 across the screen (y up), at 3 m in
    front of a camera with a 60 degree view on a 16:9 screen."""
    d = 3.0
    hh = d * math.tan(math.radians(30))
    hw = hh * 16.0 / 9.0
    pos = [sx * hw, sy * hh, d]
    # On other screen shapes it keeps its distance from the nearer side and
    # from the bottom edge, in pixels of a 720-pixel-high screen.
    px, py = (sx + 1) * 640, (1 - sy) * 360
    side = 1 if sx > 0 else 0
    anchor = {"type": "ScreenAnchor", "anchor": [side, 1, 0], "offset": [round(px - side * 1280, 2), round(py - 720, 2), 0],
              "distance": d}
    arrow = obj("Arrow", [0, 0, -0.02], [0, 0, arrow_rot], [0.22, 0.26, 0.02],
                [mesh_comp("cone", "ControlArrow", False)])
    stem = obj("Stem", [0, 0, -0.015], [0, 0, arrow_rot], None, children=[
        mesh("Bar", "box", "ControlArrow", [0, -0.16, 0], [0.07, 0.14, 0.02], shadow=False)])
    pad = mesh("Pad", "box", "ControlPad", [0, 0, 0], [0.5, 0.5, 0.01], shadow=False)
    return obj(name, pos, None, None,
               [{"type": "BoxCollider", "is_trigger": True, "size": [0.5, 0.5, 0.04]}, anchor],
               [pad, arrow, stem], tag=tag, layer="Controls")


def side_vortex_wind():
    """The stronger wind the side vortex brings ("SkyArmy"): a wind turbine
    whose rotor it reaches changes to its strong-wind mode and spins up to
    twice the speed. It comes with the side vortex, past 400 points."""
    return obj("SkyArmy", [-9, 0, -4], tag="SkyArmy", layer="Volumes",
               comps=[{"type": "CapsuleCollider", "is_trigger": True, "radius": 26, "height": 80,
                       "center": [0, 30, 0]}])


def write_templates():
    # The top view backs away as the storm grows, so the wider stages keep to
    # about the same share of the screen and what lies ahead stays in sight.
    cam = obj("Main Camera", [0, 80, -56], [52, 0, 0], None,
              [{"type": "Camera", "main": True, "fov": 60, "near": 0.3, "far": 1200},
               {"type": "StageView", "Stages": ["F3", "F4", "F5"], "Reach": [1.25, 1.5, 1.8], "Ease": 1.5}],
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
    stages = [funnel_stage("F2", "Dele25", 150), funnel_stage("F3", "Dele25", 135),
              funnel_stage("F4", "Dele35", 120), funnel_stage("F5", "Dele35", 105)]
    small = obj("Small Vortex", [9, 0, 4], comps=[{
        "type": "FunnelCloud", "height": 18, "radius_bottom": 0.7, "radius_top": 3, "flare": 1.8, "rings": 9,
        "puffs_per_ring": 6, "puff_size": 1.6, "spin": 200, "sway": 1.0,
        "color_top": [0.62, 0.63, 0.66, 0.4], "color_bottom": [0.33, 0.29, 0.25, 0.7],
        "skirt_radius": 4, "skirt_height": 2.5, "skirt_puffs": 8, "skirt_color": [0.52, 0.44, 0.34, 0.45],
        "debris_radius": 2.5, "debris_count": 10, "debris_size": 0.45, "cloud_puffs": 0, "shade": 0}],
        children=[side_vortex_wind()])
    marks = [
        obj("ParticalsGroundmarksF2", [0, 0.3, 0], comps=[
            {"type": "ParticleEmitter", "rate": 14, "lifetime": 1.8, "speed": 6, "spread": 85,
             "size": 1.6, "size_end": 4.0, "color": [0.55, 0.46, 0.35, 0.55], "color_end": [0.55, 0.46, 0.35, 0],
             "shape_radius": 4, "max_particles": 60, "style": "puff"}]),
        obj("ParticalsGroundmarksF4", [0, 0.3, 0], comps=[
            {"type": "ParticleEmitter", "rate": 18, "lifetime": 2.4, "speed": 9, "spread": 88,
             "size": 3.0, "size_end": 7.0, "color": [0.47, 0.39, 0.30, 0.6], "color_end": [0.47, 0.39, 0.30, 0],
             "shape_radius": 9, "max_particles": 90, "style": "puff"}]),
    ]
    # The cap: white-grey cloud masses in a ring high over the funnel, open in
    # the middle so the top view looks down into the vortex; each throws its
    # shadow on the ground.
    # Ahead and to the sides only: behind the tornado they would hang right
    # under the top view's camera.
    clouds = []
    rnd = random.Random(7)
    for i in range(7):
        a = math.radians(-15 + i * 35 + rnd.uniform(-8, 8))  # from the right, round the front, to the left
        r = rnd.uniform(46, 56)
        clouds.append(obj("Cloud%d" % i, [r * math.cos(a), 46 + rnd.uniform(-3, 3), r * math.sin(a)], comps=[
            {"type": "CloudMass", "radius": rnd.uniform(11, 15), "thickness": rnd.uniform(5, 7), "puffs": 12,
             "puff_size": 0.75, "color": [0.93, 0.94, 0.97, 0.8] if i % 3 else [0.80, 0.82, 0.86, 0.82],
             "shade": 0.3}]))
    cap = obj("TornadoUPPERclouds (2)", [0, 0, 0], children=clouds)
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
    # mode, so the camera-turn buttons shown with it turn it too.
    rotating = obj("RotateView", [0, 0, 0], active=False,
                   comps=[{"type": "Fanrotate", "tank": True, "turnspeed": ROTATING_CAMERA["turnspeed"]}],
                   children=[view_camera("RotateCamera", ROTATING_CAMERA["position"],
                                         ROTATING_CAMERA["rotation"], True), view_turn.buttons()])
    root["children"] += [side, rotating]
    root["components"].append({"type": "EnableDissable", **VIEWS})


# What EnableDissable switches, from the tornado's root; a level whose unit
# takes over a view overrides its pair (see features/jet.py).
VIEWS = {"Cam1": "Main Camera", "Cam2": "SideCamera", "Cam3": "RotateView",
         "Cav1": "Main Camera", "Cav2": "SideCamera", "Cav3": "RotateView/RotateCamera"}
