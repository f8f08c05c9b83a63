"""Road vehicles: a car (body, glass cabin, roof, wheels with hubs, lights and
bumpers) and a bus, which burn out at random into a shell and scattered
parts, a car flipped on its roof or one crushed flat; car() parks a car of
a given colour."""
from lib import effects
from lib.breakables import piece, simple_break
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "WindowDark":    {"color": [0.18, 0.24, 0.32, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarRed":        {"color": [0.80, 0.16, 0.14, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarBlue":       {"color": [0.16, 0.34, 0.72, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarYellow":     {"color": [0.95, 0.78, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarWhite":      {"color": [0.92, 0.92, 0.94, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CarGreen":      {"color": [0.20, 0.55, 0.35, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Tyre":          {"color": [0.08, 0.08, 0.09, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "BusYellow":     {"color": [0.98, 0.72, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Headlight":     {"color": [1.00, 0.97, 0.85, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "TailLight":     {"color": [0.85, 0.08, 0.08, 1], "blend": "opaque", "lit": True, "emissive": 0.5},
    "Bumper":        {"color": [0.16, 0.16, 0.17, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Hubcap":        {"color": [0.78, 0.79, 0.81, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "SignLit":       {"color": [1.00, 0.62, 0.12, 1], "blend": "opaque", "lit": False, "emissive": 1},
}

FOOTINGS = {"Car": Footing(2.0), "Bus": Footing(4.0)}

# The parts of a car body that take its colour.
COLOURED = ("Body", "Roof", "Pillar")
CAR_WHEELS = [(-0.92, 1.3), (0.92, 1.3), (-0.92, -1.3), (0.92, -1.3)]


def write_templates():
    car_template()
    bus_template()
    broken_cars()
    broken_buses()


def wheel(name, x, y, z, d, w, kids):
    kids.append(mesh(name, "cylinder", "Tyre", [x, y, z], [d, w, d], [0, 0, 90]))
    kids.append(mesh(name + "Hub", "cylinder", "Hubcap", [x, y, z], [d * 0.55, w + 0.03, d * 0.55], [0, 0, 90],
                     shadow=False))


def car_template():
    # The body is solid, so that an air attack strikes it and scorches it
    # (MaterialChange).
    kids = [mesh("Body", "box", "CarRed", [0, 0.72, 0], [1.86, 0.62, 4.2], comps=[
                {"type": "BoxCollider"}, {"type": "MaterialChange", "car": True, "mytexture": "Burnt"}]),
            mesh("Cabin", "box", "WindowDark", [0, 1.28, -0.25], [1.62, 0.55, 2.05]),
            mesh("Roof", "box", "CarRed", [0, 1.59, -0.3], [1.66, 0.09, 1.85]),
            mesh("Pillar", "box", "CarRed", [0, 1.28, -0.3], [1.65, 0.52, 0.16], shadow=False),
            mesh("Windscreen", "box", "WindowDark", [0, 1.26, 0.83], [1.56, 0.62, 0.06], [-38, 0, 0]),
            mesh("RearWindow", "box", "WindowDark", [0, 1.26, -1.38], [1.56, 0.56, 0.06], [34, 0, 0]),
            mesh("BumperF", "box", "Bumper", [0, 0.5, 2.12], [1.9, 0.2, 0.14], shadow=False),
            mesh("BumperR", "box", "Bumper", [0, 0.5, -2.12], [1.9, 0.2, 0.14], shadow=False),
            mesh("Grille", "box", "Bumper", [0, 0.76, 2.11], [0.8, 0.16, 0.03], shadow=False)]
    for i, s in enumerate((-1, 1)):
        kids.append(mesh("Headlight%d" % i, "box", "Headlight", [s * 0.62, 0.82, 2.11], [0.36, 0.15, 0.04], shadow=False))
        kids.append(mesh("TailLight%d" % i, "box", "TailLight", [s * 0.66, 0.84, -2.11], [0.34, 0.14, 0.04],
                         shadow=False))
    for i, (x, z) in enumerate(CAR_WHEELS):
        wheel("Wheel%d" % i, x, 0.36, z, 0.72, 0.28, kids)
    template("Car", obj("Car", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.9, 0], "size": [2.0, 1.8, 4.3]},
        {"type": "Walldestroy", "DeleteSpawnT": True,
         "WindowExp": ["BrokenCar", "BrokenCarFlipped", "BrokenCarCrushed"]}], children=kids))


def bus_template():
    kids = [mesh("Body", "box", "BusYellow", [0, 1.7, 0], [2.5, 2.8, 11]),
            mesh("Windows", "box", "WindowDark", [0, 2.3, -0.3], [2.55, 0.9, 9.4]),
            mesh("Front", "box", "WindowDark", [0, 2.05, 5.52], [2.2, 1.5, 0.05]),
            mesh("RoofTop", "box", "CarWhite", [0, 3.12, 0], [2.4, 0.1, 10.8]),
            mesh("Stripe", "box", "Bumper", [0, 1.15, 0], [2.54, 0.18, 11.02], shadow=False),
            mesh("Sign", "box", "SignLit", [0, 2.95, 5.53], [1.6, 0.26, 0.04], shadow=False),
            mesh("Door", "box", "WindowDark", [1.27, 1.6, 4.3], [0.04, 2.2, 1.1], shadow=False),
            mesh("BumperF", "box", "Bumper", [0, 0.55, 5.55], [2.5, 0.3, 0.14], shadow=False),
            mesh("BumperR", "box", "Bumper", [0, 0.55, -5.55], [2.5, 0.3, 0.14], shadow=False)]
    for i in range(5):
        kids.append(mesh("Post%d" % i, "box", "BusYellow", [0, 2.3, -4.4 + i * 2.0], [2.57, 0.9, 0.14], shadow=False))
    for i, s in enumerate((-1, 1)):
        kids.append(mesh("Headlight%d" % i, "box", "Headlight", [s * 0.9, 0.9, 5.52], [0.4, 0.2, 0.04], shadow=False))
        kids.append(mesh("TailLight%d" % i, "box", "TailLight", [s * 1.0, 1.0, -5.52], [0.3, 0.3, 0.04], shadow=False))
    for i, (x, z) in enumerate([(-1.2, 3.6), (1.2, 3.6), (-1.2, -3.4), (1.2, -3.4)]):
        wheel("Wheel%d" % i, x, 0.5, z, 1.0, 0.35, kids)
    template("Bus", obj("Bus", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.8, 0], "size": [2.6, 3.6, 11.2]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenBus", "BrokenBusToppled"]}],
        children=kids))


def burnt_shell(scale):
    """What is left of a car's cabin on its burnt chassis, as the chassis'
    children (in its units)."""
    sx, sy, sz = scale
    y = (sy / 2 + 0.24) / sy  # sitting on the chassis
    return [mesh("ShellCabin", "box", "CharWood", [0, y, -0.25 / sz], [1.6 / sx, 0.5 / sy, 2.0 / sz]),
            mesh("ShellGlass", "box", "WindowHole", [0, y, -0.25 / sz], [1.64 / sx, 0.34 / sy, 1.6 / sz],
                 shadow=False),
            mesh("ShellRust", "box", "MetalRust", [0.2 / sx, 0.5 + 0.01 / sy, 1.4 / sz], [1.0 / sx, 0.02 / sy, 0.9 / sz],
                 shadow=False)]


def car_fx(y=1.0):
    return [effects.glass_burst([0, y, 0], 1.5, count=16), effects.sparks([0, 0.6, 0], 1.2),
            effects.smoke([0, y, 0], 0.8, rate=2.5, duration=10), effects.fire([0, 0.9, 0.8], 0.6, rate=12, duration=4),
            effects.dust_burst([0, 0.2, 0], 2.2, count=8)]


def broken_cars():
    chassis = [1.9, 0.8, 4.2]
    ps = [piece("Chassis", "box", "Burnt", [0, 0.9, 0], chassis, [10, 0, 8], mass=6, life=20,
                children=burnt_shell(chassis)),
          piece("Roof", "box", "CarWhite", [0.3, 2.0, 0], [1.6, 0.1, 2.0], [0, 20, 30], mass=1, life=12),
          piece("Door", "box", "MetalRust", [1.3, 1.0, 0.2], [0.08, 0.8, 1.2], mass=0.8, life=12)]
    for i in range(3):
        ps.append(piece("Wheel%d" % i, "cylinder", "Tyre", [(-1) ** i * 1.1, 0.5, -1.2 + i * 1.2], [0.76, 0.3, 0.76],
                        [0, 0, 90], mass=0.6, life=12))
    simple_break("Car", "BrokenCar", "Car", 30, ps + car_fx())

    # On its roof, wheels up.
    ps = [piece("Chassis", "box", "Burnt", [0, 1.1, 0], chassis, [0, 25, 172], mass=6, life=20,
                children=burnt_shell(chassis)),
          piece("Hood", "box", "MetalRust", [0.4, 2.1, 1.6], [1.7, 0.08, 1.3], [25, 10, 15], mass=1, life=12),
          piece("Door0", "box", "MetalRust", [1.3, 1.0, 0.4], [0.08, 0.8, 1.2], [0, 15, 20], mass=0.8, life=12),
          piece("Door1", "box", "Burnt", [-1.3, 1.2, -0.6], [0.08, 0.8, 1.1], [0, -10, -25], mass=0.8, life=12)]
    for i in range(2):
        ps.append(piece("Wheel%d" % i, "cylinder", "Tyre", [(-1) ** i * 1.2, 0.6, 1.4 - i * 2.6], [0.76, 0.3, 0.76],
                        [0, 30 * i, 90], mass=0.6, life=12))
    simple_break("Car", "BrokenCarFlipped", "Car", 30, ps + car_fx(1.4))

    # Crushed flat, the parts it shed around it.
    flat = [1.95, 0.5, 4.0]
    ps = [piece("Chassis", "box", "Burnt", [0, 0.6, 0], flat, [4, 12, -5], mass=6, life=20,
                children=[mesh("Crumple", "box", "CharWood", [0, 0.6, -0.05], [0.84, 0.3, 0.5])]),
          piece("Roof", "box", "MetalRust", [-0.2, 1.6, -0.4], [1.6, 0.1, 1.9], [12, 40, -20], mass=1, life=12),
          piece("Door", "box", "Burnt", [1.4, 0.9, 0.6], [0.08, 0.8, 1.2], [0, 30, 40], mass=0.8, life=12),
          piece("Bumper", "box", "Bumper", [0.2, 0.8, 2.4], [1.9, 0.2, 0.16], [0, 20, 10], mass=0.8, life=12)]
    for i in range(2):
        ps.append(piece("Wheel%d" % i, "cylinder", "Tyre", [(-1) ** i * 1.3, 0.5, 0.5 - i * 1.5], [0.76, 0.3, 0.76],
                        [10, 0, 90], mass=0.6, life=12))
    simple_break("Car", "BrokenCarCrushed", "Car", 30, ps + car_fx(0.8))


def broken_buses():
    fx = [effects.glass_burst([0, 2.3, 0], 4.0, count=24), effects.smoke([0, 2.5, 0], 2.5, rate=3, duration=12),
          effects.fire([0, 2.0, 2.0], 1.2, rate=14, duration=5), effects.dust_burst([0, 0.5, 0], 4.0, count=12)]
    ps = [piece("Shell", "box", "Burnt", [0, 1.7, 0], [2.5, 2.6, 10], [5, 0, 12], mass=10, life=20,
                children=[mesh("Windows", "box", "WindowHole", [0, 0.22, 0], [1.02, 0.3, 0.96], shadow=False)]),
          piece("Side", "box", "BusYellow", [1.8, 2.0, 1], [0.1, 2.0, 4], [0, 10, 20], mass=2, life=14),
          piece("Seat0", "box", "CarBlue", [0, 3.2, 2], [0.9, 0.9, 0.5], mass=0.5, life=10),
          piece("Seat1", "box", "CarBlue", [0.5, 3.5, -2], [0.9, 0.9, 0.5], mass=0.5, life=10)]
    simple_break("Bus", "BrokenBus", "Bus", 60, ps + fx)
    # Toppled onto its side, its roof torn off.
    ps = [piece("Shell", "box", "Burnt", [0.6, 1.4, 0], [2.5, 2.6, 10], [0, 8, 84], mass=10, life=20,
                children=[mesh("Stripe", "box", "BusYellow", [0, -0.3, 0], [1.01, 0.2, 1.0], shadow=False)]),
          piece("RoofTop", "box", "CarWhite", [-2.0, 3.4, -1], [2.3, 0.1, 5.0], [10, 15, -30], mass=2, life=14),
          piece("Seat0", "box", "CarBlue", [-1.0, 3.0, 2.5], [0.9, 0.9, 0.5], [0, 40, 20], mass=0.5, life=10),
          piece("Seat1", "box", "CarBlue", [0.8, 3.6, -2.5], [0.9, 0.9, 0.5], [30, 0, 0], mass=0.5, life=10)]
    simple_break("Bus", "BrokenBusToppled", "Bus", 60, ps + fx)


def car(lv, x, z, yaw=0, color="CarRed", into=None):
    """A parked car in `lv`, its body in `color`."""
    ov = {"%s/MeshRenderer" % part: {"material": color} for part in COLOURED} if color != "CarRed" else None
    return lv.put("Car", x, z, yaw, ov, into)
