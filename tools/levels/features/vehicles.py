"""Road vehicles: cars and the bus, which burn out into a shell and scattered
parts; car() parks a car of a given colour."""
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
}

FOOTINGS = {"Car": Footing(2.0), "Bus": Footing(4.0)}


def write_templates():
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


def car(lv, x, z, yaw=0, color="CarRed", into=None):
    """A parked car in `lv`, its body in `color`."""
    ov = {"Body/MeshRenderer": {"material": color}} if color != "CarRed" else None
    return lv.put("Car", x, z, yaw, ov, into)
