#!/usr/bin/env python3
"""Writes the tornado, the breakables with their broken versions, and the
level scenes LEVEL1 ... LEVEL4 as content JSON.

The game reads only the JSON this script writes (content/templates/*.json,
content/scenes/LEVEL*.json, new palette entries in content/materials.json);
run it again after changing a level here and commit both.

    python3 tools/levels/gen_levels.py

Every map is laid out on a ground square, flat or rolling (LEVEL4, where
everything stands at the terrain height under it); positions are metres, +X
right (east), +Z forward (north), +Y up. Art is composed of the engine's
unit primitives (box, cylinder, cone, sphere, plane, quad, prism), each of
size 1 centred on its object.
"""
import json
import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------- palette

# Added to content/materials.json when missing; entries already there win.
PALETTE = {
    "Dust":          {"color": [0.55, 0.45, 0.33, 0.45], "blend": "transparent", "lit": True, "emissive": 0},
    "DustDark":      {"color": [0.36, 0.31, 0.26, 0.55], "blend": "transparent", "lit": True, "emissive": 0},
    "TornadoInner":  {"color": [0.30, 0.30, 0.33, 0.85], "blend": "transparent", "lit": True, "emissive": 0},
    "TornadoHaze":   {"color": [0.70, 0.70, 0.72, 0.22], "blend": "transparent", "lit": True, "emissive": 0.1},
    "ControlPad":    {"color": [0.05, 0.07, 0.12, 0.45], "blend": "transparent", "lit": False, "emissive": 1},
    "ControlArrow":  {"color": [0.96, 0.96, 0.92, 0.9], "blend": "transparent", "lit": False, "emissive": 1},
    "WallCream":     {"color": [0.93, 0.88, 0.74, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallBlue":      {"color": [0.60, 0.72, 0.82, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallYellow":    {"color": [0.92, 0.80, 0.45, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WallGreen":     {"color": [0.62, 0.78, 0.60, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WindowDark":    {"color": [0.18, 0.24, 0.32, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "DoorGreen":     {"color": [0.20, 0.40, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarRed":        {"color": [0.80, 0.16, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarBlue":       {"color": [0.16, 0.34, 0.72, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarYellow":     {"color": [0.95, 0.78, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarWhite":      {"color": [0.92, 0.92, 0.94, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarGreen":      {"color": [0.20, 0.55, 0.35, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Tyre":          {"color": [0.08, 0.08, 0.09, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "TurbineWhite":  {"color": [0.95, 0.96, 0.97, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Straw":         {"color": [0.90, 0.78, 0.40, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowWhite":      {"color": [0.95, 0.94, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CowBlack":      {"color": [0.12, 0.11, 0.11, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Pavement":      {"color": [0.58, 0.57, 0.55, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FieldGreen":    {"color": [0.45, 0.66, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FieldPlowed":   {"color": [0.42, 0.30, 0.20, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FuelRed":       {"color": [0.85, 0.12, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "BusYellow":     {"color": [0.98, 0.72, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HillGreen":     {"color": [0.40, 0.58, 0.30, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FinishFlag":    {"color": [0.95, 0.20, 0.20, 1], "blend": "opaque", "lit": False, "emissive": 0.6},
    "CloudCap":      {"color": [0.80, 0.81, 0.85, 0.16], "blend": "transparent", "lit": True, "emissive": 0.1},
    "CloudCapDark":  {"color": [0.45, 0.46, 0.50, 0.20], "blend": "transparent", "lit": True, "emissive": 0},
    "HudTick":       {"color": [0.35, 0.90, 0.40, 1], "blend": "opaque", "lit": False, "emissive": 1},
}


def add_palette():
    path = os.path.join(CONTENT, "materials.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    have = json.loads(text)
    missing = [k for k in PALETTE if k not in have]
    if not missing:
        return
    # Append as text before the closing brace, leaving the lines others wrote as they are.
    end = text.rstrip().rfind("}")
    body = text[:end].rstrip()
    lines = []
    for k in missing:
        lines.append("  %-16s %s" % (json.dumps(k) + ":", json.dumps(PALETTE[k])))
    sep = ",\n" if body.strip() != "{" else "\n"
    text = body + sep + ",\n".join(lines) + "\n}\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------- building blocks

def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(scale, 3)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh_comp(kind, mat, shadow=True):
    c = {"type": "MeshRenderer", "mesh": kind, "material": mat}
    if not shadow:
        c["casts_shadow"] = False
    return c


def mesh(name, kind, mat, pos, scale, rot=None, comps=None, children=None, layer=None, shadow=True):
    return obj(name, pos, rot, scale, [mesh_comp(kind, mat, shadow)] + (comps or []), children, layer=layer)


def inst(template, name, pos, rot=None, scale=None, overrides=None, children=None):
    o = {"template": template, "name": name, "position": r3(pos)}
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def cleanup(life):
    """The clean-up trio every broken piece carries, so the scene empties itself:
    removed after `life` seconds, sunk through the ground after 24 s at the
    latest, faded if it lands in the sea."""
    return [{"type": "DeleteObjecttimer", "timerdel": round(life, 2)},
            {"type": "FadeOut", "FadeTime": 6},
            {"type": "Sinkobjects"}]


def piece(name, kind, mat, pos, size, rot=None, mass=1.0, life=14.0, extra=None):
    """A debris piece: a body with a box collider on the debris layer."""
    comps = [mesh_comp(kind, mat),
             {"type": "RigidBody", "mass": mass, "drag": 0.5, "angular_drag": 0.2},
             {"type": "BoxCollider"}] + cleanup(life) + (extra or [])
    return obj(name, pos, rot, size, comps, layer="Debris")


def points(flag=None, value=0):
    c = {"type": "AddPoints", "PointVALUE": value}
    if flag:
        c[flag] = True
    return c


def write(sub, name, data):
    path = os.path.join(CONTENT, sub, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def template(name, root):
    write("templates", name, root)


# ---------------------------------------------------------------- the tornado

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


def tornado_template():
    cam = obj("Main Camera", [0, 80, -56], [52, 0, 0], None,
              [{"type": "Camera", "main": True, "fov": 60, "near": 0.3, "far": 1200}],
              [control("FORWARD", "FORWARD", 0.80, -0.42, 0),
               control("BACK", "BACK", 0.80, -0.80, 180),
               control("LEFT", "LEFT", -0.86, -0.66, 90),
               control("RIGHT", "RIGHT", -0.60, -0.66, -90)])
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
    template("Tornado", root)


# ---------------------------------------------------------------- breakables

def house_templates():
    # The walls are the root's own mesh (the burst windows re-dress it), so the
    # root carries the house's size; children are in units of that size.
    W, H, D = 8.0, 5.0, 6.0
    def u(x, y, z):  # metres to the root's units
        return [x / W, y / H, z / D]
    kids = [mesh("Roof", "prism", "RoofTile", u(0, 3.6, 0), u(8.8, 2.4, 6.8)),
            mesh("Chimney", "box", "BrickRed", u(2.2, 4.4, 1.2), u(0.8, 1.8, 0.8)),
            mesh("Door", "box", "DoorGreen", u(0, -1.3, -3.02), u(1.2, 2.2, 0.1))]
    for i, x in enumerate([-2.6, 2.6]):
        kids.append(mesh("WindowF%d" % i, "box", "Glass", u(x, 0.6, -3.03), u(1.4, 1.2, 0.1)))
        kids.append(mesh("WindowB%d" % i, "box", "Glass", u(x, 0.6, 3.03), u(1.4, 1.2, 0.1)))
    for i, z in enumerate([-1.4, 1.4]):
        kids.append(mesh("WindowS%d" % i, "box", "Glass", u(4.03, 0.6, z), u(0.1, 1.2, 1.2)))
    root = obj("House", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WallCream"),
                {"type": "BoxCollider", "is_trigger": True},
                {"type": "Walldestroy", "WindowHouse": True, "WindowExp": ["BrokenHouse"], "mytexture": "Burnt"}],
               kids)
    template("House", root)

    rnd = random.Random(11)
    pieces = []
    for i in range(8):
        a = i * 45 + rnd.uniform(-12, 12)
        x, z = 5.2 * math.cos(math.radians(a)), 4.2 * math.sin(math.radians(a))
        mat = rnd.choice(["WallCream", "WoodDark", "BrickRed", "Wood"])
        pieces.append(piece("Chunk%d" % i, "box", mat, [x, rnd.uniform(-1, 2), z],
                            [rnd.uniform(0.8, 1.6), rnd.uniform(0.5, 1.0), 0.25], [0, a, 0],
                            mass=2, life=rnd.uniform(12, 18)))
    for i in range(6):
        a = rnd.uniform(0, 360)
        pieces.append(piece("Glass%d" % i, "box", "Glass",
                            [4.6 * math.cos(math.radians(a)), rnd.uniform(0, 1.5), 3.6 * math.sin(math.radians(a))],
                            [0.5, 0.4, 0.05], [rnd.uniform(0, 90), a, 0], mass=0.3, life=8))
    for i in range(3):
        pieces.append(obj("Tile%d" % i, [rnd.uniform(-3, 3), 4.5 + i * 0.6, rnd.uniform(-2, 2)],
                          [0, rnd.uniform(0, 180), 20], [1.4, 0.15, 0.9],
                          [mesh_comp("box", "RoofTile"),
                           {"type": "RigidBody", "mass": 1, "drag": 0.2},
                           {"type": "BoxCollider"},
                           {"type": "Walldestroy", "Rooftile": True, "Wall": ["TileShards"]}] + cleanup(20),
                          layer="Debris"))
    root = obj("BrokenHouse", [0, 0, 0], comps=[points("House", 40), {"type": "DeleteObjecttimer", "timerdel": 30}],
               children=pieces)
    template("BrokenHouse", root)

    shards = [piece("Shard%d" % i, "box", "RoofTile", [0.4 * (i - 1), 0.2, 0.3 * ((i * 7) % 3 - 1)],
                    [0.5, 0.1, 0.4], [0, i * 50, 0], mass=0.3, life=6) for i in range(3)]
    template("TileShards", obj("TileShards", [0, 0, 0], comps=[points(None, 2), {"type": "DeleteObjecttimer", "timerdel": 8}],
                               children=shards))


def simple_break(name, broken, flag, value, pieces, life=25):
    template(broken, obj(broken, [0, 0, 0], comps=[points(flag, value), {"type": "DeleteObjecttimer", "timerdel": life}],
                         children=pieces))


def shed_templates():
    kids = [mesh("Walls", "box", "Wood", [0, 1.5, 0], [4, 3, 4]),
            mesh("Roof", "prism", "RoofSlate", [0, 3.6, 0], [4.6, 1.2, 4.6]),
            mesh("Door", "box", "WoodDark", [0, 1.1, -2.02], [1.6, 2.2, 0.08])]
    template("Shed", obj("Shed", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 2, 0], "size": [4.4, 4, 4.4]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenShed"]}], children=kids))
    rnd = random.Random(12)
    planks = [piece("Plank%d" % i, "box", rnd.choice(["Wood", "WoodDark", "DebrisWood"]),
                    [rnd.uniform(-2, 2), rnd.uniform(0.5, 3.5), rnd.uniform(-2, 2)],
                    [0.3, 0.12, rnd.uniform(1.5, 2.8)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                    mass=1, life=rnd.uniform(10, 16)) for i in range(7)]
    planks += [piece("RoofSheet%d" % i, "box", "RoofSlate", [(-1) ** i * 1.2, 3.8, 0], [2.4, 0.1, 4.2], [0, 0, (-1) ** i * 25],
                     mass=2, life=14) for i in range(2)]
    planks.append(mesh("Floor", "box", "WoodDark", [0, 0.05, 0], [4, 0.1, 4]))
    simple_break("Shed", "BrokenShed", "Shed", 25, planks)


def barn_templates():
    kids = [mesh("Walls", "box", "BarnRed", [0, 3, 0], [10, 6, 14]),
            mesh("Roof", "prism", "RoofSlate", [0, 7.5, 0], [11, 3, 14.6]),
            mesh("DoorL", "box", "WhitePaint", [-1.2, 2.2, -7.02], [2.2, 4.4, 0.1]),
            mesh("DoorR", "box", "WhitePaint", [1.2, 2.2, -7.02], [2.2, 4.4, 0.1]),
            mesh("Loft", "box", "WhitePaint", [0, 6.6, -7.3], [1.8, 1.2, 0.1])]
    template("Barn", obj("Barn", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [10.5, 8, 14.5]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenBarn"]}], children=kids))
    rnd = random.Random(13)
    ps = [piece("Board%d" % i, "box", rnd.choice(["BarnRed", "BarnRed", "WhitePaint", "RoofSlate"]),
                [rnd.uniform(-5, 5), rnd.uniform(0.5, 7), rnd.uniform(-7, 7)],
                [rnd.uniform(1.5, 3), 0.2, rnd.uniform(0.8, 2)], [rnd.uniform(0, 90), rnd.uniform(0, 180), 0],
                mass=2, life=rnd.uniform(12, 18)) for i in range(10)]
    ps.append(mesh("Floor", "box", "Dirt", [0, 0.05, 0], [10, 0.1, 14]))
    simple_break("Barn", "BrokenBarn", "Barn", 50, ps)


def silo_templates():
    kids = [mesh("Body", "cylinder", "Metal", [0, 5, 0], [3.6, 10, 3.6]),
            mesh("Dome", "sphere", "Metal", [0, 10, 0], [3.6, 2.2, 3.6]),
            mesh("Band0", "cylinder", "MetalRust", [0, 3, 0], [3.7, 0.3, 3.7]),
            mesh("Band1", "cylinder", "MetalRust", [0, 7, 0], [3.7, 0.3, 3.7])]
    template("Silo", obj("Silo", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 5.5, 0], "size": [3.8, 11, 3.8]},
        {"type": "Walldestroy", "Silo": True, "Wall": ["BrokenSilo"]}], children=kids))
    # The silo falls apart into rings that crumple on landing.
    rings = []
    for i in range(4):
        rings.append(obj("Ring%d" % i, [0.3 * (i % 2), 1.5 + i * 2.4, -0.3 * (i % 2)], [i * 8, i * 30, 0],
                         [3.6, 2.2, 3.6],
                         [mesh_comp("cylinder", "Metal" if i % 2 else "MetalRust"),
                          {"type": "RigidBody", "mass": 4, "drag": 0.1},
                          {"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                          {"type": "Walldestroy", "SiloSub": True, "Wall": ["SiloScrap"]}] + cleanup(22),
                         layer="Debris"))
    rings.append(mesh("Stump", "cylinder", "MetalRust", [0, 0.4, 0], [3.6, 0.8, 3.6]))
    template("BrokenSilo", obj("BrokenSilo", [0, 0, 0], comps=[points("Shed", 30), {"type": "DeleteObjecttimer", "timerdel": 30}],
                               children=rings))
    scrap = [piece("Scrap%d" % i, "box", "Metal", [0.6 * (i - 1), 0.4, 0.4 * ((i * 5) % 3 - 1)], [1.2, 0.08, 0.8],
                   [0, i * 40, 10 * i], mass=0.6, life=8) for i in range(3)]
    template("SiloScrap", obj("SiloScrap", [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 10}],
                              children=scrap))


def tree_templates():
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


def car_templates():
    kids = [mesh("Body", "box", "CarRed", [0, 0.75, 0], [1.9, 0.8, 4.2]),
            mesh("Cabin", "box", "CarWhite", [0, 1.45, -0.2], [1.7, 0.65, 2.2]),
            mesh("Windscreen", "box", "WindowDark", [0, 1.45, 0.92], [1.6, 0.55, 0.05], [-20, 0, 0])]
    for i, (x, z) in enumerate([(-0.95, 1.3), (0.95, 1.3), (-0.95, -1.3), (0.95, -1.3)]):
        kids.append(mesh("Wheel%d" % i, "cylinder", "Tyre", [x, 0.38, z], [0.76, 0.3, 0.76], [0, 0, 90]))
    template("Car", obj("Car", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.9, 0], "size": [2.0, 1.8, 4.3]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenCar"]}], children=kids))
    ps = [piece("Chassis", "box", "Burnt", [0, 0.9, 0], [1.9, 0.8, 4.2], [10, 0, 8], mass=6, life=20),
          piece("Roof", "box", "CarWhite", [0.3, 2.0, 0], [1.6, 0.1, 2.0], [0, 20, 30], mass=1, life=12),
          piece("Door", "box", "MetalRust", [1.3, 1.0, 0.2], [0.08, 0.8, 1.2], mass=0.8, life=12)]
    for i in range(3):
        ps.append(piece("Wheel%d" % i, "cylinder", "Tyre", [(-1) ** i * 1.1, 0.5, -1.2 + i * 1.2], [0.76, 0.3, 0.76],
                        [0, 0, 90], mass=0.6, life=12))
    simple_break("Car", "BrokenCar", "Car", 30, ps)

    kids = [mesh("Body", "box", "BusYellow", [0, 1.7, 0], [2.5, 2.8, 11]),
            mesh("Windows", "box", "WindowDark", [0, 2.3, 0], [2.55, 0.9, 9.8]),
            mesh("Front", "box", "WindowDark", [0, 2.2, 5.52], [2.2, 1.2, 0.05])]
    for i, (x, z) in enumerate([(-1.2, 3.6), (1.2, 3.6), (-1.2, -3.4), (1.2, -3.4)]):
        kids.append(mesh("Wheel%d" % i, "cylinder", "Tyre", [x, 0.5, z], [1.0, 0.35, 1.0], [0, 0, 90]))
    template("Bus", obj("Bus", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.8, 0], "size": [2.6, 3.6, 11.2]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenBus"]}], children=kids))
    ps = [piece("Shell", "box", "Burnt", [0, 1.7, 0], [2.5, 2.6, 10], [5, 0, 12], mass=10, life=20),
          piece("Side", "box", "BusYellow", [1.8, 2.0, 1], [0.1, 2.0, 4], [0, 10, 20], mass=2, life=14),
          piece("Seat0", "box", "CarBlue", [0, 3.2, 2], [0.9, 0.9, 0.5], mass=0.5, life=10),
          piece("Seat1", "box", "CarBlue", [0.5, 3.5, -2], [0.9, 0.9, 0.5], mass=0.5, life=10)]
    simple_break("Bus", "BrokenBus", "Bus", 60, ps)


def fuel_station_templates():
    # The shop is the root's own mesh: a burst station stays standing, burnt.
    W, H, D = 9.0, 4.0, 6.0
    def u(x, y, z):
        return [x / W, y / H, z / D]
    kids = [mesh("Sign", "box", "FuelRed", u(0, 2.6, -3.05), u(7, 1.0, 0.1)),
            mesh("Window", "box", "Glass", u(-1.5, -0.3, -3.04), u(4, 1.8, 0.1)),
            mesh("Canopy", "box", "WhitePaint", u(0, 3.0, -11), u(14, 0.6, 8)),
            mesh("CanopyEdge", "box", "FuelRed", u(0, 2.6, -11), u(14.2, 0.3, 8.2))]
    for i, x in enumerate([-4, 0, 4]):
        kids.append(mesh("Post%d" % i, "box", "Metal", u(x, 0.6, -11), u(0.4, 5.2, 0.4)))
        kids.append(mesh("Pump%d" % i, "box", "FuelRed", u(x, -1.2, -9.5), u(0.9, 1.6, 0.6)))
    root = obj("FuelStation", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WhitePaint"),
                {"type": "BoxCollider", "is_trigger": True, "center": [0, 0, -0.8], "size": [1.6, 1.2, 2.8]},
                {"type": "Walldestroy", "FuelStation": True, "WindowExp": ["BrokenFuelStation"], "mytexture": "Burnt"}],
               kids)
    template("FuelStation", root)
    rnd = random.Random(15)
    ps = [obj("Fire", [0, 0, -8], comps=[
              {"type": "ParticleEmitter", "rate": 40, "duration": 10, "lifetime": 1.5, "speed": 5, "spread": 25,
               "size": 2.0, "size_end": 0.5, "color": [1, 0.6, 0.15, 1], "color_end": [1, 0.2, 0, 0],
               "shape_radius": 3, "max_particles": 200}]),
          obj("Smoke", [0, 3, -8], comps=[
              {"type": "ParticleEmitter", "rate": 20, "duration": 16, "lifetime": 5, "speed": 4, "spread": 15,
               "size": 2.5, "size_end": 7, "color": [0.2, 0.2, 0.2, 0.7], "color_end": [0.3, 0.3, 0.3, 0],
               "shape_radius": 3, "max_particles": 200}])]
    for i in range(6):
        ps.append(piece("Panel%d" % i, "box", rnd.choice(["WhitePaint", "FuelRed", "Metal"]),
                        [rnd.uniform(-5, 5), 4 + rnd.uniform(0, 2), -8 + rnd.uniform(-3, 3)],
                        [rnd.uniform(1.5, 2.5), 0.15, rnd.uniform(1, 2)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                        mass=1.5, life=rnd.uniform(12, 18)))
    simple_break("FuelStation", "BrokenFuelStation", "fuelstation", 60, ps, life=30)


def turbine_templates():
    blades = []
    for i in range(3):
        a = i * 120
        p = [-9 * math.sin(math.radians(a)), 9 * math.cos(math.radians(a)), -0.6]
        blades.append(obj("Blade%d" % i, p, [0, 0, a], [0.9, 18, 0.3],
                          [mesh_comp("box", "TurbineWhite"),
                           {"type": "RigidBody", "mass": 1, "is_kinematic": True, "use_gravity": False},
                           {"type": "BoxCollider"},
                           # Torn loose by the tornado: broken by "Gen1" up in the funnel, or
                           # on landing like a roof tile, so no blade is left lying about.
                           {"type": "Walldestroy", "WindTurbine": True, "WindowExp": ["BladeShards"],
                            "Rooftile": True, "Wall": ["BladeShards"]}],
                          layer="Debris"))
    rotor = obj("Rotor", [0, 34, -2.6], None, None,
                [{"type": "Fanrotate", "Windturbine": True},
                 {"type": "SphereCollider", "is_trigger": True, "radius": 3}],
                [mesh("Hub", "sphere", "TurbineWhite", [0, 0, -0.4], [1.6, 1.6, 2.2])] + blades, layer="Volumes")
    kids = [mesh("Tower", "cylinder", "TurbineWhite", [0, 17, 0], [1.6, 34, 1.6]),
            mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4]),
            mesh("Nacelle", "box", "TurbineWhite", [0, 34.2, 0.6], [1.8, 1.8, 4.4]),
            rotor]
    template("Windturbine", obj("Windturbine", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 8, 0], "size": [3, 16, 3]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenWindturbine"]}], children=kids))
    ps = [mesh("Stump", "cylinder", "TurbineWhite", [0, 3, 0], [1.6, 6, 1.6]),
          mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4])]
    for i in range(3):
        ps.append(piece("Segment%d" % i, "cylinder", "TurbineWhite", [0.5 * i, 10 + i * 8, 0.3 * i], [1.6, 7, 1.6],
                        [10 + 20 * i, i * 50, 0], mass=5, life=18))
    ps.append(piece("Nacelle", "box", "TurbineWhite", [0, 33, 0.6], [1.8, 1.8, 4.4], [15, 0, 0], mass=6, life=18))
    ps.append(piece("Blade", "box", "TurbineWhite", [2, 30, -2], [0.9, 16, 0.3], [0, 0, 50], mass=2, life=18))
    simple_break("Windturbine", "BrokenWindturbine", "Windturbine", 80, ps)
    shards = [piece("Shard%d" % i, "box", "TurbineWhite", [0, i * 2.0 - 2, 0], [0.8, 3, 0.25], [0, i * 60, i * 30],
                    mass=0.5, life=10) for i in range(3)]
    template("BladeShards", obj("BladeShards", [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 12}],
                                children=shards))


def farm_props():
    # A cow of a grazing herd: carried off whole by the tornado.
    kids = [mesh("Body", "box", "CowWhite", [0, 1.1, 0], [0.9, 0.9, 1.8]),
            mesh("Patch", "box", "CowBlack", [0.2, 1.35, 0.2], [0.95, 0.5, 0.7]),
            mesh("Head", "box", "CowBlack", [0, 1.4, 1.05], [0.5, 0.5, 0.6])]
    for i, (x, z) in enumerate([(-0.3, 0.6), (0.3, 0.6), (-0.3, -0.6), (0.3, -0.6)]):
        kids.append(mesh("Leg%d" % i, "box", "CowWhite", [x, 0.35, z], [0.18, 0.7, 0.18]))
    template("Cow", obj("Cow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1, 0], "size": [1, 2, 2]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenCow"]}], children=kids))
    ps = [piece("Cow", "box", "CowWhite", [0, 1.5, 0], [0.9, 0.9, 1.8], [0, 0, 40], mass=3, life=12),
          piece("Head", "box", "CowBlack", [0, 2.0, 1.2], [0.5, 0.5, 0.6], mass=0.5, life=12)]
    simple_break("Cow", "BrokenCow", "Cows", 10, ps)

    kids = [mesh("Pole", "box", "WoodDark", [0, 1.2, 0], [0.15, 2.4, 0.15]),
            mesh("Arms", "box", "WoodDark", [0, 1.8, 0], [1.8, 0.12, 0.12]),
            mesh("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.35]),
            mesh("Head", "sphere", "Straw", [0, 2.3, 0], [0.45, 0.5, 0.45]),
            mesh("Hat", "cone", "Straw", [0, 2.65, 0], [0.8, 0.35, 0.8])]
    template("Scarecrow", obj("Scarecrow", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.3, 0], "size": [1.8, 2.6, 0.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenScarecrow"]}], children=kids))
    ps = [piece("Straw%d" % i, "box", "Straw", [0.3 * i - 0.3, 1.5 + 0.3 * i, 0], [0.3, 0.15, 0.6], [0, 60 * i, 0],
                mass=0.2, life=8) for i in range(3)]
    ps.append(piece("Coat", "box", "CarBlue", [0, 1.6, 0], [0.7, 0.8, 0.2], mass=0.3, life=10))
    simple_break("Scarecrow", "BrokenScarecrow", None, 5, ps, life=12)

    template("HayBale", obj("HayBale", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.7, 0], "size": [1.6, 1.4, 1.6]},
        {"type": "Walldestroy", "Trees": True, "WindowExp": ["BrokenHayBale"]}],
        children=[mesh("Bale", "cylinder", "Straw", [0, 0.7, 0], [1.5, 1.4, 1.5], [0, 0, 90])]))
    ps = [piece("Straw%d" % i, "box", "Straw", [0.4 * i - 0.6, 0.8 + 0.2 * i, 0.2 * i], [0.5, 0.2, 0.4], [0, 45 * i, 0],
                mass=0.2, life=8) for i in range(4)]
    simple_break("HayBale", "BrokenHayBale", None, 2, ps, life=10)


def plastic_paper_template():
    em = lambda n, col: obj(n, [0, 4, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "lifetime": 6, "speed": 10, "spread": 70, "size": 0.35,
         "size_end": 0.3, "color": col, "color_end": col[:3] + [0], "gravity": 0.15, "shape_radius": 6,
         "max_particles": 400}])
    root = obj("PlasticPaper", [0, 0, 0], comps=[
        {"type": "particalstart", "Particals1": "Plastic", "Particals2": "Paper"}],
        children=[em("Plastic", [0.85, 0.3, 0.3, 1]), em("Paper", [0.95, 0.94, 0.88, 1])])
    template("PlasticPaper", root)


# ---------------------------------------------------------------- the HUD

CATEGORY = {
    # goal counter: (HUD line object, show flag, suffix field, tick object, word)
    "House": ("HouseText", "Housetextbool", "HouseEnterCopy", "TickAnimation1", "houses"),
    "Barn": ("BarnText", "Barntextbool", "BarnEnterCopy", "TickAnimation2", "barns"),
    "Windturbine": ("Windtext", "Windturbinetextbool", "WindTurbineEnterCopy", "TickAnimation3", "turbines"),
    "SolarPanel": ("solarText", "SolarPaneltextbool", "SolarEnterCopy", "TickAnimation4", "solar panels"),
    "Car": ("CarText", "Cartextbool", "CarEnterCopy", "TickAnimation5", "cars"),
    "PowerLine": ("powerText", "PowerLinetextbool", "PowerlineEnterCopy", "TickAnimation6", "power lines"),
    "fuelstation": ("FuelText", "fuelstationtextbool", "fuelstationEnterCopy", "TickAnimation7", "fuel stations"),
    "Shed": ("siloText", "Shedtextbool", "ShedEnterCopy", "TickAnimation8", "sheds"),
}


def ui(name, anchor, pivot, offset, size, comps=None, children=None, active=None, order=None):
    rect = {"type": "ScreenRect", "anchor": [anchor[0], anchor[1], 0], "pivot": [pivot[0], pivot[1], 0],
            "offset": [offset[0], offset[1], 0], "size": [size[0], size[1], 0]}
    if order is not None:
        rect["order"] = order
    return obj(name, layer="UI", comps=[rect] + (comps or []), children=children, active=active)


def label(text, size, color=(1, 1, 1, 1), align="left"):
    return {"type": "Label", "text": text, "font_size": size, "color": list(color), "align": align}


def hud(goals, countdown):
    """The level's HUD: clock, score, one line and tick per goal, the pop-ups."""
    lines, ticks = [], []
    shown = set()
    for i, (cat, n) in enumerate(goals):
        line, _, _, tick, _ = CATEGORY[cat]
        shown.add(cat)
        y = 44 + i * 34
        lines.append(ui(line, (0, 0), (0, 0), (42, y), (240, 30), [label("0", 24)]))
        ticks.append((tick, y))
    used_ticks = {t for t, _ in ticks}
    for cat, (line, _, _, tick, _) in CATEGORY.items():
        if tick not in used_ticks:
            ticks.append((tick, -100))  # never shown in this level: no goal of its kind
    tick_objs = []
    for tick, y in sorted(ticks):
        tick_objs.append(ui(tick, (0, 0), (0, 0), (10, y + 3), (24, 24),
                            [{"type": "Image", "color": [0.35, 0.9, 0.4, 1]}],
                            [ui("Mark", (0.5, 0.5), (0.5, 0.5), (0, -1), (24, 24),
                                [label("√", 22, (0.05, 0.2, 0.05, 1), "center")])]))
    panel_h = 52 + len(goals) * 34
    goal_panel = ui("GOALholder", (0, 0), (0, 0), (16, 84), (300, panel_h),
                    [{"type": "Image", "color": [0.05, 0.07, 0.12, 0.55]}],
                    [ui("GoalsTitle", (0, 0), (0, 0), (12, 8), (270, 28), [label("Goals", 22, (1, 0.85, 0.3, 1))])]
                    + lines + tick_objs)
    kids = [
        goal_panel,
        ui("ClockPanel", (0.5, 0), (0.5, 0), (0, 12), (220, 70), [{"type": "Image", "color": [0.05, 0.07, 0.12, 0.55]}],
           [ui("Timer", (0.5, 0.5), (0.5, 0.5), (0, 0), (200, 64), [label("00", 52, (1, 1, 1, 1), "center")])]),
        ui("SCORE", (0, 0), (0, 0), (18, 18), (340, 56), [label("EF2: 0", 44, (1, 0.85, 0.3, 1)), {"type": "Animator"}]),
        ui("CountdownText", (1, 0), (1, 0), (-18, 22), (260, 34), [label("", 26, (0.85, 0.9, 1, 1), "right")],
           active=True),
        ui("DesplayTextBIG", (0.5, 0.5), (0.5, 0.5), (0, -120), (800, 120),
           [label("", 96, (1, 0.92, 0.6, 1), "center"), {"type": "Animator"},
            {"type": "TextPopUpBig", "Distext1": "HUD/DesplayTextBIG"}]),
        ui("DesplayTextSMALL", (0.5, 0.5), (0.5, 0.5), (0, 10), (800, 70),
           [label("", 56, (1, 1, 1, 1), "center"), {"type": "Animator"},
            {"type": "TextPopUpSmall", "Distext1": "HUD/DesplayTextSMALL"}]),
        ui("DesplayTextSMALL2", (0.5, 0), (0.5, 0), (0, 96), (700, 50), [label("", 36, (1, 0.6, 0.2, 1), "center")]),
        ui("ControlHint", (0.5, 1), (0.5, 1), (0, -12), (700, 26),
           [label("hold the arrows to steer", 18, (1, 1, 1, 0.55), "center")]),
    ]
    return obj("HUD", layer="UI", comps=[{"type": "ScreenRect", "stretch": True}], children=kids)


def countdown_component(level, goals, countdown, seconds):
    c = {"type": "Countdown", "L%d" % level: True}
    if countdown:
        c["CountDOWNtimer"] = True
        c["SetTIMEtogo"] = seconds
        c["CountEnterCopy"] = " s left"
    else:
        c["Normaltimer"] = True
    for cat, n in goals:
        _, flag, suffix, _, word = CATEGORY[cat]
        c[flag] = True
        c[suffix] = "/%d %s" % (n, word)
    return c


# ---------------------------------------------------------------- map pieces

def ground(material, size=700):
    return obj("Ground", [0, 0, 0], tag="Ground", layer="Terrain",
               comps=[{"type": "TerrainCollider", "size": size, "resolution": 32}],
               children=[mesh("Surface", "plane", material, [0, 0, 0], [size, 1, size])])


class Hills:
    """The ground of a TerrainCollider, computed as the engine computes it
    (TerrainCollider::height_at: two crossed waves, phases from the seed), so
    what stands on it is placed at the height the tornado and the debris meet."""

    def __init__(self, hills, hill_length, seed, size=700, resolution=128, origin=(0.0, 0.0, 0.0)):
        self.hills, self.hill_length, self.seed = hills, hill_length, seed
        self.size, self.resolution, self.origin = size, resolution, origin

    def height_at(self, x, z):
        """Height above the ground object at its local (x, z)."""
        if self.hills == 0 or not self.hill_length > 0:
            return 0.0
        h = (self.seed & 0xFFFFFFFF) * 2654435761 & 0xFFFFFFFF
        p1 = float(h % 6283) * 0.001
        p2 = float((h >> 13) % 6283) * 0.001
        k = 6.2831853 / self.hill_length
        return self.hills * 0.5 * (math.sin(k * x + p1) * math.cos(k * 0.83 * z + p2)
                                   + math.sin(k * 0.61 * (x + z) + p2))

    def y(self, x, z, radius=0.0):
        """World height of the ground at world (x, z); with a radius, the lowest
        point of the footprint, so a house on a slope digs into the hill
        rather than hanging over the valley side."""
        ox, oy, oz = self.origin
        lx, lz = x - ox, z - oz
        y = self.height_at(lx, lz)
        if radius > 0:
            for i in range(8):
                a = i * math.pi / 4
                y = min(y, self.height_at(lx + radius * math.cos(a), lz + radius * math.sin(a)))
        return oy + y

    def ground(self, material):
        return obj("Ground", list(self.origin), tag="Ground", layer="Terrain",
                   comps=[{"type": "TerrainCollider", "size": self.size, "resolution": self.resolution,
                           "hills": self.hills, "hill_length": self.hill_length, "seed": self.seed},
                          {"type": "TerrainRenderer", "material": material}])

    def path(self, name, mat, points, width, lift=0.15, step=6.0):
        """A road draped over the hills: short strips, each at the ground under
        it, pitched along the slope and banked across it."""
        kids = []
        for (ax, az), (bx, bz) in zip(points, points[1:]):
            n = max(1, int(math.ceil(math.hypot(bx - ax, bz - az) / step)))
            for i in range(n):
                x0, z0 = ax + (bx - ax) * i / n, az + (bz - az) * i / n
                x1, z1 = ax + (bx - ax) * (i + 1) / n, az + (bz - az) * (i + 1) / n
                y0, y1 = self.y(x0, z0), self.y(x1, z1)
                length = math.hypot(x1 - x0, z1 - z0)
                yaw = math.atan2(x1 - x0, z1 - z0)
                pitch = -math.degrees(math.atan2(y1 - y0, length))
                # The strip's right-hand side (its +X) is (cos yaw, 0, -sin yaw).
                mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
                rx, rz = math.cos(yaw) * width / 2, -math.sin(yaw) * width / 2
                bank = math.degrees(math.atan2(self.y(mx + rx, mz + rz) - self.y(mx - rx, mz - rz), width))
                kids.append(mesh("%s%d" % (name, len(kids)), "plane", mat,
                                 [mx, (y0 + y1) / 2 + lift, mz],
                                 [width, 1, length + 1.0], [pitch, math.degrees(yaw), bank], shadow=False))
        return obj(name, [0, 0, 0], children=kids)


# How far below its centre a kind's footprint reaches (metres), for Hills.y.
FOOTPRINT = {"House": 5.0, "Barn": 6.0, "Shed": 2.5, "Silo": 2.0, "Windturbine": 2.0, "Car": 2.0, "Bus": 4.0,
             "FuelStation": 5.0, "HayBale": 1.0, "Cow": 1.0, "Scarecrow": 0.3, "Tree": 0.5, "Pine": 0.5}


def patch(name, mat, x, z, w, d, rot=0, y=0.03):
    return mesh(name, "plane", mat, [x, y, z], [w, 1, d], [0, rot, 0])


def strip(name, mat, a, b, width, y=0.05):
    """A flat strip (road, river) from point a to point b."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return mesh(name, "plane", mat, [(a[0] + b[0]) / 2, y, (a[1] + b[1]) / 2], [width, 1, length + width * 0.5],
                [0, yaw, 0], shadow=False)


def path(name, mat, points, width, y=0.05):
    return obj(name, [0, 0, 0], children=[strip("%s%d" % (name, i), mat, points[i], points[i + 1], width, y)
                                           for i in range(len(points) - 1)])


def fence(name, a, b, posts=8):
    kids = []
    for i in range(posts + 1):
        t = i / posts
        kids.append(mesh("Post%d" % i, "box", "Wood", [a[0] + (b[0] - a[0]) * t, 0.6, a[1] + (b[1] - a[1]) * t],
                         [0.15, 1.2, 0.15]))
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
    kids.append(mesh("Rail", "box", "Wood", [(a[0] + b[0]) / 2, 0.9, (a[1] + b[1]) / 2], [0.08, 0.12, length], [0, yaw, 0]))
    return obj(name, [0, 0, 0], children=kids)



class Level:
    def __init__(self, number, mood, goals, countdown, seconds, alwaysmove, start, heading):
        self.n = number
        self.mood = mood
        self.goals = goals
        self.countdown = countdown
        self.seconds = seconds
        self.alwaysmove = alwaysmove
        self.start = start
        self.heading = heading
        self.objects = []
        self.counter = {}
        self.bonus = {i: [] for i in range(1, 6)}
        self.hills = None  # a Hills when the ground rolls

    def ground_y(self, x, z, radius=0.0):
        return self.hills.y(x, z, radius) if self.hills else 0.0

    def name_for(self, kind):
        k = self.counter.get(kind, 0)
        self.counter[kind] = k + 1
        return kind if k == 0 else "%s (%d)" % (kind, k)

    def put(self, kind, x, z, yaw=0, overrides=None, into=None, y=0.0, scale=None):
        base_y = {"House": 2.5, "FuelStation": 2.0}.get(kind, 0.0)
        base_y += self.ground_y(x, z, FOOTPRINT.get(kind, 1.0) * (scale or 1.0))
        o = inst(kind, self.name_for(kind), [x, base_y + y, z], [0, yaw, 0], scale, overrides)
        (self.bonus[into] if into else self.objects).append(o)
        return o

    def house(self, x, z, yaw=0, wall="WallCream", roof="RoofTile", into=None):
        ov = {}
        if wall != "WallCream":
            ov["MeshRenderer"] = {"material": wall}
        if roof != "RoofTile":
            ov["Roof/MeshRenderer"] = {"material": roof}
        return self.put("House", x, z, yaw, ov or None, into)

    def car(self, x, z, yaw=0, color="CarRed", into=None):
        ov = {"Body/MeshRenderer": {"material": color}} if color != "CarRed" else None
        return self.put("Car", x, z, yaw, ov, into)

    def deco(self, o):
        self.objects.append(o)

    def build(self):
        # The tornado's height is frozen: it keeps the ground height of its start.
        tornado = inst("Tornado", "Tornado", [self.start[0], self.ground_y(*self.start), self.start[1]],
                       [0, self.heading, 0],
                       overrides={"UserControl": {"L%d" % self.n: True, "Alwaysmove": self.alwaysmove}},
                       children=[
                           # The mission controller rides with the tornado so that its
                           # trigger meets the finish line of a timed run.
                           obj("COUNTDOWNcontrol", [0, 1, 0], layer="Volumes",
                               comps=[countdown_component(self.n, self.goals, self.countdown, self.seconds),
                                      {"type": "SphereCollider", "is_trigger": True, "radius": 3}]),
                           inst("PlasticPaper", "PlasticPaper", [0, 0, 0])])
        sets = []
        for i in range(1, 6):
            sets.append(obj("STUFFHOLER1 (%d)" % i, [0, 0, 0], children=self.bonus[i]))
        scene = {
            "description": self.mood["description"],
            "environment": self.mood["environment"],
            "objects": [tornado, obj("LevelShell", comps=[{"type": "LevelShell"}])] + self.objects + sets
                       + [hud(self.goals, self.countdown)],
        }
        write("scenes", "LEVEL%d" % self.n, scene)


# ---------------------------------------------------------------- the levels

def bonus_sets(lv, spots, rnd):
    """The five bonus sets, each a different handful of extras at its own spot."""
    (x, z) = spots[0]  # a second farm
    lv.house(x, z, 90, "WallYellow", into=1)
    lv.put("Shed", x + 14, z + 6, 0, into=1)
    lv.put("Barn", x - 4, z + 22, 90, into=1)
    lv.put("HayBale", x + 8, z - 10, into=1)
    (x, z) = spots[1]  # a parked bus and its passengers' cars
    lv.put("Bus", x, z, 90, into=2)
    lv.car(x + 10, z + 5, 0, "CarBlue", into=2)
    lv.car(x - 10, z + 5, 0, "CarWhite", into=2)
    (x, z) = spots[2]  # a herd
    for i in range(6):
        lv.put("Cow", x + rnd.uniform(-12, 12), z + rnd.uniform(-10, 10), rnd.uniform(0, 360), into=3)
    lv.put("Shed", x + 16, z, 0, into=3)
    (x, z) = spots[3]  # a silo row
    for i in range(3):
        lv.put("Silo", x + i * 6, z, into=4)
    lv.put("Barn", x + 6, z + 14, 0, into=4)
    (x, z) = spots[4]  # a scarecrow field
    if not lv.hills:  # a flat field would cut through rolling ground
        lv.bonus[5].append(patch("CornField", "FieldGreen", x, z, 40, 30, y=0.04))
    for i in range(5):
        lv.put("Scarecrow", x + rnd.uniform(-16, 16), z + rnd.uniform(-12, 12), rnd.uniform(0, 360), into=5)
    lv.house(x + 26, z, 0, "WallBlue", into=5)


def near_path(x, z, points, half_width):
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        if math.hypot(x - (ax + t * dx), z - (az + t * dz)) < half_width:
            return True
    return False


def trees(lv, rnd, area, count, kinds=("Tree", "Pine"), avoid=(), paths=()):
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


def level1():
    mood = {"description": "A single farm in open fields on a spring morning: a dirt road, a pond, "
                           "farmhouses and sheds scattered so the tornado must travel.",
            "environment": {"sun_direction": [0.55, -0.45, 0.35], "sun_color": [1.0, 0.86, 0.68, 1],
                            "ambient": [0.42, 0.42, 0.48, 1], "sky_top": [0.38, 0.58, 0.88, 1],
                            "sky_horizon": [0.98, 0.82, 0.70, 1], "fog_color": [0.92, 0.84, 0.78, 1],
                            "fog_start": 160, "fog_end": 650}}
    lv = Level(1, mood, [("House", 3), ("Shed", 2)], True, 120, 0, (0, -150), 0)
    rnd = random.Random(101)
    lv.deco(ground("Grass"))
    lv.deco(patch("FieldWheat", "Field", -110, 40, 120, 90, 5))
    lv.deco(patch("FieldPlowed", "FieldPlowed", 120, -40, 100, 110, -8))
    lv.deco(patch("FieldGreen", "FieldGreen", 100, 140, 130, 70, 3))
    lv.deco(patch("Meadow", "GrassDry", -120, -130, 110, 80, 0))
    road = [(-300, -60), (-120, -40), (-20, 0), (40, 40), (120, 70), (300, 90)]
    track = [(-20, 0), (-10, 60), (-30, 130)]
    lv.deco(path("DirtRoad", "Dirt", road, 7))
    lv.deco(path("FarmTrack", "Dirt", track, 4, 0.06))
    lv.deco(mesh("Pond", "cylinder", "Water", [50, 0.02, -70], [46, 0.1, 30], shadow=False))
    lv.deco(mesh("PondBank", "cylinder", "Sand", [50, 0.01, -70], [52, 0.08, 36], shadow=False))
    lv.deco(fence("FenceNorth", (-60, 20), (20, 28), 12))
    lv.deco(fence("FenceField", (60, 10), (160, 20), 14))
    # The farm in the middle, and outlying houses and sheds.
    lv.house(-10, 20, 0)
    lv.put("Barn", -34, 34, 90)
    lv.put("Shed", 8, 36, 10)
    lv.put("Silo", -44, 54)
    lv.house(130, 80, 90, "WallBlue")
    lv.put("Shed", 150, 62, 0)
    lv.house(-140, -30, 0, "WallYellow", "RoofSlate")
    lv.put("Shed", -160, -50, 30)
    lv.house(-40, 150, 180, "WallGreen")
    lv.house(160, -120, 270, "WallCream", "RoofSlate")
    lv.put("Shed", 20, -110, 0)
    for i in range(6):
        lv.put("HayBale", -100 + i * 9, 60 + (i % 2) * 6)
    trees(lv, rnd, (-260, -240, 260, 240), 40, avoid=[(-10, 20, 40), (130, 80, 20), (-140, -30, 20), (50, -70, 35),
                                                        (0, -150, 30), (-40, 150, 20), (160, -120, 20), (20, -110, 16)],
          paths=[(road, 7), (track, 5)])
    bonus_sets(lv, [(-170, 120), (200, 0), (80, -180), (-200, -150), (40, 210)], rnd)
    lv.build()


def level2():
    mood = {"description": "A village on a river in the late afternoon: the road follows the river "
                           "to its mouth, where the finish line of the timed run waits.",
            "environment": {"sun_direction": [-0.6, -0.5, -0.3], "sun_color": [1.0, 0.9, 0.75, 1],
                            "ambient": [0.40, 0.43, 0.50, 1], "sky_top": [0.30, 0.50, 0.82, 1],
                            "sky_horizon": [0.85, 0.88, 0.90, 1], "fog_color": [0.80, 0.86, 0.90, 1],
                            "fog_start": 180, "fog_end": 700}}
    lv = Level(2, mood, [("House", 5), ("Shed", 4)], False, 0, 0, (-220, 200), 135)
    rnd = random.Random(202)
    river = [(-300, 230), (-200, 170), (-120, 120), (-40, 60), (20, 0), (90, -60), (170, -140), (250, -220)]
    lv.deco(ground("GrassDark"))
    lv.deco(path("River", "Water", river, 24, 0.04))
    lv.deco(path("RiverBank", "Sand", river, 32, 0.03))
    lv.deco(mesh("Estuary", "cylinder", "Sea", [280, 0.05, -250], [160, 0.1, 120], shadow=False))
    road = [(x + 30, z + 24) for x, z in river[:-1]] + [(230, -170)]
    lv.deco(path("RiverRoad", "Road", road, 8, 0.06))
    lv.deco(mesh("Bridge", "box", "Concrete", [-10, 0.6, 25], [10, 1.2, 44], [0, -45, 0]))
    lv.deco(patch("Fields", "Field", -160, -80, 130, 100, 10))
    lv.deco(patch("Pasture", "Grass", 120, 110, 150, 110, -5))
    # The finish line across the road at the river mouth.
    lv.deco(obj("FinishLine", [226, 0, -176], [0, 45, 0], tag="timer",
                comps=[{"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [40, 8, 3]}],
                children=[mesh("Banner", "box", "FinishFlag", [0, 7, 0], [30, 1.2, 0.3]),
                          mesh("PoleL", "cylinder", "Metal", [-15, 3.5, 0], [0.4, 7, 0.4]),
                          mesh("PoleR", "cylinder", "Metal", [15, 3.5, 0], [0.4, 7, 0.4]),
                          mesh("Stripe", "plane", "RoadLine", [0, 0.08, 0], [30, 1, 1.2], shadow=False)]))
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen"]
    village = [(-90, 150, 30), (-60, 130, 120), (-20, 110, 210), (-120, 60, 90), (-70, 40, 0), (10, 80, 45),
               (40, 40, 130), (60, -10, 220), (-20, -30, 60), (100, 10, 0)]
    for i, (x, z, yaw) in enumerate(village):
        lv.house(x, z, yaw, walls[i % 4], "RoofSlate" if i % 3 == 0 else "RoofTile")
    for (x, z) in [(-140, 100), (-40, 170), (30, 120), (80, 60), (-60, -10), (130, -40), (0, -70)]:
        lv.put("Shed", x, z, rnd.uniform(0, 90))
    lv.put("Barn", -150, -60, 20)
    trees(lv, rnd, (-280, -260, 280, 260), 50, avoid=[(x, z, 14) for x, z, _ in village] + [(-220, 200, 30), (226, -176, 30)],
          paths=[(river, 20), (road, 7)])
    bonus_sets(lv, [(-200, -150), (160, 140), (-200, 20), (150, -100), (60, 200)], rnd)
    lv.build()


def level3():
    mood = {"description": "A small town at noon: a grid of streets, parked cars and a fuel station "
                           "at the edge of town.",
            "environment": {"sun_direction": [0.15, -0.95, 0.2], "sun_color": [1.0, 0.98, 0.92, 1],
                            "ambient": [0.45, 0.47, 0.52, 1], "sky_top": [0.22, 0.48, 0.92, 1],
                            "sky_horizon": [0.78, 0.88, 0.98, 1], "fog_color": [0.82, 0.88, 0.96, 1],
                            "fog_start": 220, "fog_end": 800}}
    lv = Level(3, mood, [("House", 6), ("Car", 4)], True, 150, 0, (-10, -200), 0)
    rnd = random.Random(303)
    lv.deco(ground("Grass"))
    lv.deco(patch("TownGround", "Pavement", 0, 20, 260, 240, 0, 0.02))
    streets_x = [-100, -30, 40, 110]
    streets_z = [-80, -10, 60, 130]
    for i, x in enumerate(streets_x):
        lv.deco(strip("AvenueNS%d" % i, "Road", (x, -110), (x, 150), 10, 0.05))
    for i, z in enumerate(streets_z):
        lv.deco(strip("StreetEW%d" % i, "Road", (-130, z), (140, z), 10, 0.055))
    lv.deco(path("Highway", "Road", [(-10, -300), (-10, -110)], 12))
    lv.deco(strip("CentreLine", "RoadLine", (-10, -300), (-10, -115), 0.5, 0.07))
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen", "BrickRed"]
    k = 0
    for bx in range(3):
        for bz in range(3):
            cx = (streets_x[bx] + streets_x[bx + 1]) / 2
            cz = (streets_z[bz] + streets_z[bz + 1]) / 2
            if (bx, bz) == (1, 1):
                lv.deco(patch("TownSquare", "GrassDark", cx, cz, 50, 50, 0, 0.04))
                lv.put("Tree", cx - 12, cz - 12)
                lv.put("Tree", cx + 12, cz + 12)
                continue
            if (bx + bz) % 2 == 0:
                lv.house(cx - 14, cz, 90, walls[k % 5], "RoofSlate" if k % 2 else "RoofTile")
                lv.house(cx + 14, cz, 270, walls[(k + 2) % 5])
            else:
                lv.house(cx, cz - 14, 0, walls[k % 5])
                lv.put("Shed", cx + 14, cz + 14)
            k += 1
    colors = ["CarBlue", "CarYellow", "CarWhite", "CarGreen", "CarRed"]
    spots = [(-96, -40, 0), (-26, 20, 180), (44, -50, 0), (106, 30, 180), (-60, 64, 90), (10, 126, 270),
             (76, 134, 90), (-100, 100, 0), (116, -70, 180)]
    for i, (x, z, yaw) in enumerate(spots):
        lv.car(x, z, yaw, colors[i % 5])
    lv.put("FuelStation", 30, -150, 180)
    lv.car(22, -165, 90, "CarWhite")
    trees(lv, rnd, (-280, -280, 280, 280), 45, avoid=[(0, 20, 150), (-10, -200, 30), (30, -150, 30)],
          paths=[([(-10, -300), (-10, -110)], 9)])
    bonus_sets(lv, [(-200, -120), (190, 80), (180, -160), (-210, 130), (0, 230)], rnd)
    lv.build()


LEVEL4_HILLS = 4.5  # amplitude: ground from 4.5 m below to 4.5 m above the ground object
LEVEL4_SEED = 181  # the start lies in a hollow: nothing stands more than a metre below it


def level4():
    mood = {"description": "A wind farm on rolling hills on a windy, overcast day: a hamlet, "
                           "a ring road with parked cars, and turbines on the ridges.",
            "environment": {"sun_direction": [-0.3, -0.7, 0.6], "sun_color": [0.86, 0.88, 0.92, 1],
                            "ambient": [0.42, 0.45, 0.50, 1], "sky_top": [0.45, 0.52, 0.62, 1],
                            "sky_horizon": [0.74, 0.78, 0.82, 1], "fog_color": [0.70, 0.74, 0.78, 1],
                            "fog_start": 120, "fog_end": 520}}
    lv = Level(4, mood, [("House", 6), ("Car", 6), ("Windturbine", 6)], True, 180, 2500, (0, -60), 0)
    rnd = random.Random(404)
    # Hills a few metres high: the tornado keeps the height of its start, and
    # its EXPLODE capsule (2 m below to 34 m above it) still meets what stands
    # in the valleys. The seed puts the start low, so nothing is out of reach.
    lv.hills = Hills(LEVEL4_HILLS, 90, LEVEL4_SEED)
    lv.deco(lv.hills.ground("GrassDry"))
    ring = [(110 * math.sin(math.radians(a)), 110 * math.cos(math.radians(a))) for a in range(0, 361, 10)]
    lv.deco(lv.hills.path("RingRoad", "Road", ring, 9))
    # The turbines stand just outside the ring road, so one lap of the ring
    # passes every turbine and every parked car.
    turbines = [(150 * math.sin(math.radians(a)), 150 * math.cos(math.radians(a)))
                for a in range(8, 360, 33)]
    for i, (x, z) in enumerate(turbines):
        lv.put("Windturbine", x, z, 0)
    hamlet = [(-20, 20, 0), (14, 24, 90), (-30, -14, 180), (24, -20, 270), (-2, 48, 0), (40, 4, 90)]
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen", "BrickRed", "WallCream"]
    for i, (x, z, yaw) in enumerate(hamlet):
        lv.house(x, z, yaw, walls[i], "RoofSlate" if i % 2 else "RoofTile")
    for (x, z, yaw) in [(-90, 100, 0), (140, -30, 90), (-120, -120, 45)]:
        lv.house(x, z, yaw, "WallCream", "RoofSlate")
    lv.put("Shed", 5, -40)
    colors = ["CarBlue", "CarYellow", "CarWhite", "CarGreen", "CarRed"]
    for i, deg in enumerate(range(15, 360, 36)):
        a = math.radians(deg)
        x, z = 116 * math.sin(a), 116 * math.cos(a)
        lv.car(x, z, deg + 90, colors[i % 5])
    trees(lv, rnd, (-280, -280, 280, 280), 30, kinds=("Pine",),
          avoid=[(x, z, 24) for x, z in turbines] + [(0, 0, 70), (0, -60, 30)], paths=[(ring, 9)])
    bonus_sets(lv, [(-90, 60), (80, 80), (90, -90), (-100, -60), (-240, 120)], rnd)
    lv.build()


def main():
    add_palette()
    tornado_template()
    house_templates()
    shed_templates()
    barn_templates()
    silo_templates()
    tree_templates()
    car_templates()
    fuel_station_templates()
    turbine_templates()
    farm_props()
    plastic_paper_template()
    level1()
    level2()
    level3()
    level4()


if __name__ == "__main__":
    main()
