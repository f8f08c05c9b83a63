"""The airfield under fire (LEVEL10), round the player's jet:

- "Health" crates hanging at the jet's height over the field, spinning,
  which mend the jet (Heathbar) each time it flies through one;
- besides the anti-aircraft guns (tracers "AAbullet") and the SAM sites
  (rockets "Missile"), machine-gun nests firing rounds tagged "Bullet", rocket
  pods firing small rockets ("ICBMsmall") and a heavy launcher firing big ones
  ("ICBMBig"): guns built as the AA gun is (the pan follows a "Player", the
  barrel fires at an "Enemy" in range, each shot bursts where it hits and is
  gone in 2 s), each with its own shell;
- attack planes ("AAPlane") crossing the field at the jet's height;
- "Scud" missiles from a launcher east of the field, flying low along the
  runway: they break the helicopters parked on their pad (Walldestroy's
  aircraft branch) and a catcher net west of the pad (Walldestroy's
  `particaltrigger`) takes every one out of the air;
- an air attack: bombs tagged "AAplane" dropped on the fuel tanks, the
  general's limousine and the soldiers' drill ground, scorching the tanks and
  cars they strike (MaterialChange) and blowing up the people their blast
  reaches (moveforward's "AAplane" death).

    strike.place(lv)     the pieces of LEVEL10 (nothing elsewhere)
"""
import copy

from features import aircraft
from features.traffic import stagger
from lib import effects
from lib.objects import mesh, obj
from lib.output import template, written_template
from lib.terrain import Footing

PALETTE = {
    "HealthWhite":   {"color": [0.95, 0.96, 0.95, 1], "blend": "opaque", "lit": False, "emissive": 0.6},
    "HealthRed":     {"color": [0.90, 0.10, 0.10, 1], "blend": "opaque", "lit": False, "emissive": 0.8},
    "ScudGreen":     {"color": [0.32, 0.38, 0.24, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "NetGlow":       {"color": [0.55, 0.85, 1.00, 0.35], "blend": "transparent", "lit": False, "emissive": 1},
}

FOOTINGS = {"MGNest": Footing(2.5), "RocketPod": Footing(2.5), "HeavyLauncher": Footing(3.0),
            "ScudLauncher": Footing(4.0), "ScudNet": Footing(1.0)}
SOUNDS = {"StrikeBlast": "explosion", "Scud": "missile"}

JET_HEIGHT = 30.0  # the jet's hover height over its stand (features/jet.py)
SCUD_HEIGHT = 1.6  # the Scuds fly at the parked helicopters' height

# Gun kind: (shell, its tag, speed m/s, cool-down s, range m, burst, shell mesh scale)
GUNS = {
    "MGNest": ("MGRound", "Bullet", 60.0, 0.25, 50.0, "AAFlak", [0.15, 0.15, 0.5]),
    "RocketPod": ("PodRocket", "ICBMsmall", 35.0, 2.5, 60.0, "SAMBlast", [0.3, 0.3, 1.4]),
    "HeavyLauncher": ("HeavyRocket", "ICBMBig", 28.0, 7.0, 60.0, "SAMBlast", [0.55, 0.55, 2.4]),
}


def _guns():
    """Each gun a copy of the AA gun with its own shell in the barrel."""
    gun, shell = written_template("AAGun"), written_template("AAShell")
    if gun is None or shell is None:
        raise SystemExit("strike: the AA gun's templates are not written yet")
    for name, (round_, tag, speed, cool, reach, blast, size) in GUNS.items():
        g = copy.deepcopy(gun)
        g["name"] = name
        g["components"][1]["radius"] = reach
        barrel = g["children"][1]["children"][-1]
        fire = barrel["components"][0]
        fire.update({"projectile": round_, "projectileSpeed": speed, "coolDown": cool})
        barrel["components"][1]["radius"] = reach
        template(name, g)
        s = copy.deepcopy(shell)
        s["name"], s["tag"] = round_, tag
        for c in s["components"]:
            if c["type"] == "AAbullets":
                c["Explosion"] = blast
        s["children"][0]["scale"] = size
        s["children"][0]["components"][0]["material"] = "TracerGlow" if tag == "Bullet" else "RocketWhite"
        template(round_, s)


def _health():
    # Hangs still at the jet's height; turns slowly so that it catches the eye.
    template("HealthCrate", obj("HealthCrate", [0, 0, 0], tag="Health", comps=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SphereCollider", "is_trigger": True, "radius": 3.0},
        {"type": "Fanrotate", "tank": True, "turnspeed": 45}],
        children=[mesh("Crate", "box", "HealthWhite", [0, 0, 0], [2.4, 2.4, 2.4]),
                  mesh("CrossA", "box", "HealthRed", [0, 0, 0], [2.5, 0.6, 1.8], shadow=False),
                  mesh("CrossB", "box", "HealthRed", [0, 0, 0], [2.5, 1.8, 0.6], shadow=False),
                  mesh("CrossC", "box", "HealthRed", [0, 0, 0], [0.6, 2.5, 1.8], shadow=False),
                  mesh("CrossD", "box", "HealthRed", [0, 0, 0], [1.8, 2.5, 0.6], shadow=False)]))


def _scud():
    # Flies straight along its right axis (the aircraft's mover) and is gone in 50 s.
    template("Scud", obj("Scud", [0, 0, 0], tag="Scud", layer="Shells", comps=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SphereCollider", "is_trigger": True, "radius": 0.9},
        {"type": "MoveVehicle", "Plane": True, "IntroCam": True, "Speedlow": 24, "SpeedHigh": 26}],
        children=[mesh("Body", "cylinder", "ScudGreen", [0, 0, 0], [0.8, 6.0, 0.8], [0, 0, 90]),
                  mesh("Nose", "cone", "ScudGreen", [3.5, 0, 0], [0.8, 1.2, 0.8], [0, 0, -90]),
                  mesh("Fins", "box", "Military", [-2.8, 0, 0], [0.6, 1.6, 0.06]),
                  mesh("Fins2", "box", "Military", [-2.8, 0, 0], [0.6, 0.06, 1.6]),
                  effects.emitter("Exhaust", [-3.2, 0, 0], (1.0, 0.8, 0.5, 0.9), (0.7, 0.7, 0.7, 0.0), rate=30,
                                  size=0.6, size_end=2.0, speed=1.0, spread=12, lifetime=1.5,
                                  rot=[0, 0, 90])]))
    template("ScudLauncher", obj("ScudLauncher", [0, 0, 0], layer="Defences", children=[
        mesh("Truck", "box", "ScudGreen", [0, 0.8, 0], [7.0, 1.6, 2.8]),
        mesh("Cab", "box", "ScudGreen", [3.9, 1.4, 0], [1.6, 1.6, 2.6]),
        mesh("Erector", "box", "Military", [-0.6, 2.0, 0], [6.0, 0.3, 1.0], [0, 0, 12])]))
    # The catcher: a net of light across the Scuds' way that takes them out.
    template("ScudNet", obj("ScudNet", [0, 0, 0], layer="Volumes", comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 6, 0], "size": [2, 12, 40]},
        {"type": "Walldestroy", "particaltrigger": True}],
        children=[mesh("MastN", "cylinder", "Metal", [0, 6, 20], [0.4, 12, 0.4]),
                  mesh("MastS", "cylinder", "Metal", [0, 6, -20], [0.4, 12, 0.4]),
                  mesh("Net", "box", "NetGlow", [0, 6, 0], [0.05, 11, 40], shadow=False)]))


def _air_attack():
    # Dropped from low over its target: bursts at whatever it strikes first.
    template("StrikeBomb", obj("StrikeBomb", [0, 0, 0], tag="AAplane", layer="Shells", comps=[
        {"type": "RigidBody", "mass": 2.0, "drag": 0.05},
        {"type": "SphereCollider", "radius": 0.45},
        {"type": "AAbullets", "Explosion": "StrikeBlast"}],
        children=[mesh("Casing", "sphere", "Military", [0, 0, 0], [0.7, 1.2, 0.7]),
                  mesh("Tail", "box", "Metal", [0, 0.7, 0], [0.7, 0.3, 0.06], shadow=False)]))
    blast = copy.deepcopy(written_template("SAMBlast"))
    blast["name"], blast["tag"] = "StrikeBlast", "AAplane"
    # Its blast blows up the people it reaches.
    blast["components"] = [{"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
                           {"type": "SphereCollider", "is_trigger": True, "radius": 7.0}] + blast["components"]
    template("StrikeBlast", blast)


def write_templates():
    _guns()
    _health()
    _scud()
    _air_attack()


# LEVEL10's pieces, in the airfield's frame (runway along x at z 0, the
# apron and hangars north of it, the jet's stand at (-60, 100)).
CRATES = [(-60, 170), (40, 40), (-170, 10), (130, -50), (200, 190)]
GUN_SPOTS = [("MGNest", -215, 95, 90), ("MGNest", 100, 78, 0), ("MGNest", 20, -60, 180),
             ("RocketPod", -210, 190, 135), ("RocketPod", 150, -100, 300), ("HeavyLauncher", 272, 110, 270)]
HELIPAD = [(205, 28), (190, 28)]
SCUD_START, SCUD_NET = (285, 28), (-110, 28)
SCUD_TIMES = [25.0, 80.0, 135.0]
ATTACK_PLANES = ((320, 160), (-320, 60), [50.0, 120.0])
# (x, z, seconds, what it strikes): the fuel tanks, the limousine, the drill ground.
DROPS = [(214, 144, 40.0), (228, 130, 41.0), (-200, -120, 70.0), (-150, 60, 100.0), (-150, 108, 101.0),
         (200, 130, 150.0)]
DROP_HEIGHT = 14.0


def place(lv):
    if lv.n != 10:
        return
    for x, z in CRATES:
        lv.put("HealthCrate", x, z, y=JET_HEIGHT)
    for kind, x, z, yaw in GUN_SPOTS:
        lv.put(kind, x, z, yaw)
    # Helicopters parked on their pad, rotors still, waiting for nothing.
    for x, z in HELIPAD:
        lv.put("Helicopter", x, z, 180, {"MoveVehicle": {"enabled": False}, "Rotor/Fanrotate": {"turnspeed": 0},
                                         "TailRotor/Fanrotate": {"turnspeed": 0}}, y=SCUD_HEIGHT)
    lv.put("ScudLauncher", SCUD_START[0] + 6, SCUD_START[1] + 6, 180)
    lv.put("ScudNet", *SCUD_NET)
    # Heading west (yaw 180 turns the right axis to -x) along the pad's row.
    scuds = [lv.put("Scud", SCUD_START[0], SCUD_START[1], 180, y=SCUD_HEIGHT) for _ in SCUD_TIMES]
    stagger(lv, "ScudLaunches", scuds, SCUD_TIMES)
    a, b, starts = ATTACK_PLANES
    aircraft.flights(lv, "AttackPlane", a, b, starts, height=JET_HEIGHT, name="AttackRuns")
    bombs = [lv.put("StrikeBomb", x, z, y=DROP_HEIGHT) for x, z, _ in DROPS]
    stagger(lv, "AirAttack", bombs, [t for _, _, t in DROPS])

