"""Aircraft: helicopters ("Heli") and attack planes ("AAPlane") that fly
straight along their right axis at a jittering speed and leave after 50 s
(MoveVehicle in its aircraft and camera-rig roles), break when the vortex's
high zone, a missile or the ground reaches them, and cast a shadow on the
ground (FlyShaddow) that a "DeleteShaddow" volume clears.

Helpers: helicopter() and attack_plane() place one aircraft with its shadow;
shadow_cut() places a "DeleteShaddow" volume."""
from lib.breakables import cleanup, piece, points
from lib.objects import mesh, obj
from lib.output import template
from features.traffic import heading, stagger

PALETTE = {
    "HeliOlive":     {"color": [0.30, 0.36, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "AircraftGrey":  {"color": [0.55, 0.58, 0.62, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RotorDark":     {"color": [0.10, 0.10, 0.11, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "ShadowDark":    {"color": [0.02, 0.02, 0.03, 0.45], "blend": "transparent", "lit": False, "emissive": 0},
}

# Aircraft are kinematic bodies moved by code, so their breaking volume meets
# the ground and the static volumes too.
KINEMATIC = {"type": "RigidBody", "is_kinematic": True, "use_gravity": False}


def _flight(low, high):
    return {"type": "MoveVehicle", "Plane": True, "IntroCam": True, "Speedlow": low, "SpeedHigh": high}


def _breaks(wall):
    return {"type": "Walldestroy", "planechopper": True, "Plane": "Body", "PlaneMain": ".", "Wall": [wall]}


def _helicopter():
    body = obj("Body", [0, 0, 0], comps=[{"type": "BoxCollider", "is_trigger": True, "size": [5.0, 2.6, 2.6]}],
               children=[mesh("Cabin", "sphere", "HeliOlive", [0.4, 0, 0], [4.6, 2.3, 2.3]),
                         mesh("Glass", "sphere", "WindowDark", [1.9, 0.2, 0], [1.6, 1.4, 1.7]),
                         mesh("Boom", "box", "HeliOlive", [-3.8, 0.3, 0], [4.6, 0.45, 0.45]),
                         mesh("Fin", "box", "HeliOlive", [-5.9, 1.0, 0], [0.9, 1.6, 0.15]),
                         mesh("SkidL", "box", "RotorDark", [0.2, -1.4, -0.9], [3.8, 0.1, 0.12]),
                         mesh("SkidR", "box", "RotorDark", [0.2, -1.4, 0.9], [3.8, 0.1, 0.12])])
    rotor = obj("Rotor", [0.2, 1.35, 0], comps=[{"type": "Fanrotate", "tank": True, "turnspeed": 900}],
                children=[mesh("Mast", "cylinder", "RotorDark", [0, -0.15, 0], [0.25, 0.3, 0.25]),
                          mesh("BladeA", "box", "RotorDark", [0, 0, 0], [10.0, 0.06, 0.45]),
                          mesh("BladeB", "box", "RotorDark", [0, 0, 0], [0.45, 0.06, 10.0])])
    tail = obj("TailRotor", [-6.0, 1.0, 0.2], comps=[{"type": "Fanrotate", "tank2": True, "turnspeed": 1400}],
               children=[mesh("Blade", "box", "RotorDark", [0, 0, 0], [0.18, 2.0, 0.05])])
    template("Helicopter", obj("Helicopter", [0, 0, 0], tag="Heli",
                               comps=[KINEMATIC, _flight(7, 10), _breaks("BrokenHelicopter")],
                               children=[body, rotor, tail]))
    # The rotor spins on where the helicopter broke, then falls free (Nullparent)
    # and is weighed down by the vortex like any loose body (GetHeavy).
    free_rotor = obj("Rotor", [0.2, 1.4, 0], comps=[
        {"type": "RigidBody", "mass": 1, "is_kinematic": True, "use_gravity": False, "drag": 0.3},
        {"type": "BoxCollider", "size": [10.0, 0.1, 0.5]},
        {"type": "Fanrotate", "tank": True, "turnspeed": 400},
        {"type": "Nullparent"}, {"type": "GetHeavy", "enabled": False}] + cleanup(16),
        children=[mesh("BladeA", "box", "RotorDark", [0, 0, 0], [10.0, 0.06, 0.45]),
                  mesh("BladeB", "box", "RotorDark", [0, 0, 0], [0.45, 0.06, 10.0])], layer="Debris")
    ps = [piece("Cabin", "box", "Burnt", [0.4, 0, 0], [4.2, 2.1, 2.2], [0, 0, 10], mass=4, life=22),
          piece("Boom", "box", "HeliOlive", [-3.8, 0.3, 0], [4.6, 0.45, 0.45], [0, 15, 0], mass=1, life=14),
          piece("Skid", "box", "RotorDark", [0.2, -1.4, 0.9], [3.8, 0.1, 0.12], mass=0.3, life=10),
          free_rotor]
    template("BrokenHelicopter", obj("BrokenHelicopter", [0, 0, 0],
                                     comps=[points("AirPlane", 80), {"type": "DeleteObjecttimer", "timerdel": 25}],
                                     children=ps))


def _attack_plane():
    body = obj("Body", [0, 0, 0], comps=[{"type": "BoxCollider", "is_trigger": True, "size": [8.0, 1.6, 9.0]}],
               children=[mesh("Fuselage", "box", "AircraftGrey", [0, 0, 0], [8.0, 1.0, 1.1]),
                         mesh("Nose", "cone", "AircraftGrey", [4.6, 0, 0], [1.0, 1.4, 1.0], [0, 0, -90]),
                         mesh("Canopy", "sphere", "WindowDark", [1.8, 0.55, 0], [2.0, 0.7, 0.8]),
                         mesh("Wings", "box", "AircraftGrey", [-0.4, -0.1, 0], [2.4, 0.16, 9.0]),
                         mesh("Tail", "box", "AircraftGrey", [-3.6, 0.1, 0], [1.2, 0.12, 3.6]),
                         mesh("Fin", "box", "AircraftGrey", [-3.6, 1.0, 0], [1.3, 1.8, 0.14])])
    template("AttackPlane", obj("AttackPlane", [0, 0, 0], tag="AAPlane",
                                comps=[KINEMATIC, _flight(22, 26), _breaks("BrokenAttackPlane")], children=[body]))
    ps = [piece("Fuselage", "box", "Burnt", [0, 0, 0], [7.5, 1.0, 1.1], [5, 0, 8], mass=4, life=22),
          piece("WingL", "box", "AircraftGrey", [-0.4, 0, -2.4], [2.4, 0.16, 4.2], [0, 20, 25], mass=1, life=14),
          piece("WingR", "box", "AircraftGrey", [-0.4, 0, 2.4], [2.4, 0.16, 4.2], [0, -10, -30], mass=1, life=14),
          piece("Fin", "box", "AircraftGrey", [-3.6, 1.0, 0], [1.3, 1.8, 0.14], mass=0.4, life=10)]
    template("BrokenAttackPlane", obj("BrokenAttackPlane", [0, 0, 0],
                                      comps=[points("AirPlane", 120), {"type": "DeleteObjecttimer", "timerdel": 25}],
                                      children=ps))


def _shadow():
    # The shadow's forward axis points up: its disc lies in its own x-y plane,
    # long along x (the aircraft's length), 0.8 below it, just over the ground.
    template("AircraftShadow", obj("AircraftShadow", [0, 0.9, 0], layer="Traffic", comps=[
        {"type": "FlyShaddow", "Findclosest": True, "turn": True},
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SphereCollider", "is_trigger": True, "radius": 1.5}],
        children=[mesh("Disc", "cylinder", "ShadowDark", [0, 0, -0.8], [7.0, 0.02, 3.2], [90, 0, 0], shadow=False)]))
    template("DeleteShaddow", obj("DeleteShaddow", [0, 0, 0], tag="DeleteShaddow", layer="Volumes",
                                  comps=[{"type": "BoxCollider", "is_trigger": True, "size": [10, 6, 10]}]))


def write_templates():
    _helicopter()
    _attack_plane()
    _shadow()


def _aircraft(lv, kind, a, b, height, shadow):
    o = lv.put(kind, a[0], a[1], heading(a, b), None, None, y=height)
    if not shadow:
        return [o]
    # The shadow follows its own aircraft by name, whatever flies nearer.
    s = lv.put("AircraftShadow", a[0], a[1], 0, {"FlyShaddow": {"Findclosest": False, "FollowParent": True,
                                                               "FollowT": o["name"]}})
    return [o, s]


def helicopter(lv, a, b, height=26.0, shadow=True):
    """A helicopter at `height` over `a`, flying towards `b` for its 50 s, with
    its shadow. Returns the placed entries (helicopter, shadow)."""
    return _aircraft(lv, "Helicopter", a, b, height, shadow)


def attack_plane(lv, a, b, height=40.0, shadow=True):
    """An attack plane ("AAPlane") at `height` over `a`, flying towards `b`,
    with its shadow. Returns the placed entries."""
    return _aircraft(lv, "AttackPlane", a, b, height, shadow)


def flights(lv, kind, a, b, starts, height=None, name="Flights"):
    """`kind` ("Helicopter" or "AttackPlane") taking off over `a` towards `b`
    at each of `starts` (seconds from the level's start), each with its shadow
    switched on with it."""
    place = helicopter if kind == "Helicopter" else attack_plane
    entries, times = [], []
    for t in starts:
        placed = place(lv, a, b, height) if height is not None else place(lv, a, b)
        entries += placed
        times += [t] * len(placed)
    return stagger(lv, name, entries, times)


def shadow_cut(lv, x, z, size=(10, 6, 10)):
    """A "DeleteShaddow" volume at (x, z): shadows that reach it are removed."""
    o = lv.put("DeleteShaddow", x, z)
    o["overrides"] = {"BoxCollider": {"size": list(size)}}
    return o
