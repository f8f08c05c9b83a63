"""Smoking stacks: a brick chimney beside a farm's barn, a taller works stack
by the harbour's warehouses and a steel flue by the army camp's tents, each
smoking until the tornado's destruction volume brings it down (Walldestroy's
silo branch: it breaks into its ruin and is gone). The ruin plays SmokeStack's
collapse: sparks and the bare reinforcing bars at once, the two stay cables
left hanging from the top drop half a second later, and after 2.5 s the smoke
stops (what is in the air drifts off), the cables go and a last shower of
sparks falls. A ruin that lands in the sea is cleared 35 s after it first
touches the surface. The ruins score damage points only, no goal category.

    stacks.place(lv)     beside every barn, warehouse row and tent camp of
                         the level (called by Level.build before its checks)
"""
import math

from lib import effects
from lib.breakables import cleanup, piece, points
from lib.objects import local_frame, mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "StackSoot":     {"color": [0.10, 0.09, 0.09, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Rebar":         {"color": [0.38, 0.24, 0.16, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

# name: (material, height, width, ruin height, where it stands beside its kind)
KINDS = {
    "FarmChimney": ("BrickRed", 11.0, 1.6, 3.0),
    "WorksStack": ("Concrete", 22.0, 2.6, 5.0),
    "CampFlue": ("Metal", 9.0, 0.9, 2.0),
}
FOOTINGS = {k: Footing(v[2] / 2 + 0.5) for k, v in KINDS.items()}
SOUNDS = {"Ruin" + k: "house" for k in KINDS}

# Beside what each stands, in the frame of that thing: (local x, local z).
BESIDE = {"Barn": ("FarmChimney", (-9.0, -7.0)), "Warehouse": ("WorksStack", (0.0, -16.0)),
          "Tent": ("CampFlue", (5.0, 5.0))}


def _smoke(y, width, rate):
    return effects.emitter("Smoke", [0, y, 0], (0.30, 0.29, 0.28, 0.55), (0.55, 0.55, 0.55, 0.0), rate=rate,
                           size=width * 1.2, size_end=width * 5, speed=2.5, spread=10, lifetime=6.0,
                           gravity=-0.03, radius=width * 0.3)


def _stack(name, mat, h, w, ruin_h):
    kids = [mesh("Column", "cylinder", mat, [0, h / 2, 0], [w, h, w]),
            mesh("Crown", "cylinder", "Concrete", [0, h + 0.15, 0], [w * 1.15, 0.3, w * 1.15]),
            mesh("Soot", "cylinder", "StackSoot", [0, h + 0.32, 0], [w * 0.8, 0.06, w * 0.8], shadow=False),
            mesh("Footing", "box", "Concrete", [0, 0.2, 0], [w * 1.6, 0.4, w * 1.6]),
            _smoke(h + 0.5, w, 4.0)]
    for i, a in enumerate((45, 225)):
        # The two stay cables from the top down to the ground.
        x, z = math.sin(math.radians(a)) * h * 0.35, math.cos(math.radians(a)) * h * 0.35
        tilt = math.degrees(math.atan2(h * 0.35, h))
        kids.append(mesh("Stay%d" % i, "cylinder", "Metal", [x / 2, h / 2, z / 2], [0.06, h * 1.06, 0.06],
                         [0, a, tilt], shadow=False))
    template(name, obj(name, [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, h / 2, 0], "size": [w * 1.6, h, w * 1.6]},
        {"type": "Walldestroy", "Silo": True, "Wall": ["Ruin" + name]}], children=kids))
    # The ruin: the stump with its bars, the top lying where it fell, the
    # cables hanging from where the top was until they drop.
    ruin = "Ruin" + name
    ropes = []
    for i, side in enumerate((-1, 1)):
        ropes.append(obj("Rope%d" % i, [side * w * 0.6, ruin_h + 2.0, 0], [0, 0, side * 8], [0.08, 4.0, 0.08],
                         [{"type": "MeshRenderer", "mesh": "cylinder", "material": "Metal"},
                          {"type": "RigidBody", "mass": 0.3, "is_kinematic": True, "use_gravity": False,
                           "drag": 0.4},
                          {"type": "BoxCollider"}] + cleanup(6), layer="Debris"))
    bars = obj("Rebar", [0, ruin_h, 0], active=False, children=[
        mesh("Bar%d" % i, "cylinder", "Rebar", [math.cos(i * 1.3) * w * 0.35, 0.6 + 0.15 * (i % 3),
                                                math.sin(i * 1.3) * w * 0.35],
             [0.05, 1.2 + 0.3 * (i % 3), 0.05], [10 * ((i % 3) - 1), 0, 12 * ((i % 2) * 2 - 1)], shadow=False)
        for i in range(6)])
    sparks = effects.sparks([0, ruin_h, 0], w, count=26)
    sparks["active"] = False
    sparks2 = effects.sparks([0, ruin_h + 1.0, 0], w * 1.2, count=18, name="Sparks2")
    sparks2["active"] = False
    pieces = [piece("Top", "cylinder", mat, [w * 1.5, 1.0, 0], [w, (h - ruin_h) * 0.5, w], [0, 20, 80],
                    mass=6, life=24),
              piece("Chunk", "box", mat, [-w, 0.8, w * 0.5], [w * 0.8, w * 0.6, w * 0.8], [15, 40, 0], mass=2, life=16),
              effects.dust_burst([0, 1.0, 0], w * 2, count=18)]
    template(ruin, obj(ruin, [0, 0, 0], comps=[
        points(None, 15),
        # Kinematic, so that its trigger meets the sea's.
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SmokeStack", "emit": "Smoke", "rope": "Rope0", "rope2": "Rope1", "sparks": "Sparks",
         "sparks2": "Sparks2", "Reebar": "Rebar"},
        {"type": "BoxCollider", "is_trigger": True, "center": [0, ruin_h / 2, 0], "size": [w, ruin_h, w]},
        {"type": "DeleteObjecttimer", "timerdel": 30}],
        children=[mesh("Stump", "cylinder", mat, [0, ruin_h / 2, 0], [w, ruin_h, w]),
                  mesh("Scorch", "cylinder", "StackSoot", [0, ruin_h + 0.02, 0], [w * 0.9, 0.05, w * 0.9],
                       shadow=False),
                  _smoke(ruin_h + 0.3, w, 6.0), bars, sparks, sparks2] + ropes + pieces))


def write_templates():
    for name, (mat, h, w, ruin_h) in KINDS.items():
        _stack(name, mat, h, w, ruin_h)


def placed(objects):
    """(template, x, z, yaw) of every instance among `objects`, at any depth."""
    def walk(o, x0, z0, yaw0):
        p = o.get("position", [0, 0, 0])
        a = math.radians(yaw0)
        x = x0 + p[0] * math.cos(a) + p[2] * math.sin(a)
        z = z0 - p[0] * math.sin(a) + p[2] * math.cos(a)
        yaw = yaw0 + (o.get("rotation") or [0, 0, 0])[1]
        if "template" in o and o.get("active", True):
            yield o["template"], x, z, yaw
        for c in o.get("children", []):
            yield from walk(c, x, z, yaw)
    for o in objects:
        yield from walk(o, 0.0, 0.0, 0.0)


def place(lv):
    """A stack beside each barn, one by each row of warehouses, one in each
    tent camp: at most one stack within 40 m of another."""
    done = []
    for kind, x, z, yaw in list(placed(lv.objects)):
        if kind not in BESIDE:
            continue
        stack, (lx, lz) = BESIDE[kind]
        sx, sz = local_frame(x, z, yaw)(lx, lz)
        if any(math.hypot(sx - dx, sz - dz) < 40 for dx, dz in done):
            continue
        done.append((sx, sz))
        lv.put(stack, round(sx, 3), round(sz, 3), yaw)
