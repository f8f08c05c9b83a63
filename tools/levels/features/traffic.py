"""Road traffic: cars, buses and trucks that drive straight along their own
right axis (MoveVehicle), swerve when they run into each other, stop on
"Ground" slabs and leave the level 30.8 s after they start. The car, the bus and
the truck are the parked ones of vehicles.py and trucks.py turned to face
along their right axis. Every vehicle also carries GetHeavy, so a "SkyRescue"
volume wakes one that waits switched off.

Helpers: vehicle() places one vehicle heading from a point towards another;
stream() lets vehicles set off one after another down a straight road
segment, each covering it in its 30.8 s; stagger() switches any placed
objects on at given times."""
import math

from lib.breakables import piece
from lib.objects import mesh, obj, r3
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "CrateWood":     {"color": [0.66, 0.50, 0.30, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"TrafficCar": Footing(2.2), "TrafficBus": Footing(5.5), "TrafficTruck": Footing(5.0)}

# How long a vehicle drives: it is removed 30.8 s after it starts.
LIFE = 30.8
# Driving speeds (m/s) when a stream does not set them from its road's length.
SPEEDS = {"TrafficCar": (4.0, 6.0), "TrafficBus": (3.0, 4.0), "TrafficTruck": (3.5, 4.5)}

# The body every vehicle drives on: pushed about by collisions, never tipped,
# never falling (its height is what the road gives it).
BODY = {"type": "RigidBody", "mass": 2, "drag": 2, "angular_drag": 2, "use_gravity": False,
        "freeze_position_y": True, "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True}


def _driving(speed, hull_center, hull_size, broken):
    """A driving vehicle's own components. The solid hull comes first: it is
    the collider that goes off before the vehicle vanishes, and every contact
    reaches the vehicle through it. Vehicles carry no trigger of their own, so
    two that meet bump and swerve instead of running each other over; a
    parked breakable's trigger still breaks under them."""
    return [{"type": "BoxCollider", "center": hull_center, "size": hull_size},
            {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": [broken]},
            BODY,
            {"type": "MoveVehicle", "Vehicle": True, "Speedlow": speed[0], "SpeedHigh": speed[1]},
            {"type": "GetHeavy"},
            # Switched on where the ground rolls, so the vehicle keeps to it.
            {"type": "GroundFollow", "enabled": False, "probe": 20}]


def _turned(kind, broken, parked, speed, hull_center, hull_size, wreck_extra=None):
    """`kind` drawn by the parked template `parked`, turned a quarter right so
    that its length lies along the right axis it drives on. The parked copy's
    own break and trigger are switched off: the driving root breaks instead."""
    model = {"template": parked, "name": "Model", "position": [0, 0, 0], "rotation": [0, 90, 0],
             "overrides": {"Walldestroy": {"enabled": False, "WindowExp": []},
                           "BoxCollider": {"enabled": False}}}
    template(kind, obj(kind, [0, 0, 0], tag="vehicle", layer="Traffic",
                       comps=_driving(speed, hull_center, hull_size, broken), children=[model]))
    # The wreck lies as the vehicle did; the parked one's wreck inside it
    # carries the points and its own clean-up.
    template(broken, obj(broken, [0, 0, 0], comps=[{"type": "DeleteObjecttimer", "timerdel": 31}],
                         children=[{"template": "Broken" + parked, "name": "Wreck", "position": [0, 0, 0],
                                    "rotation": [0, 90, 0]}] + (wreck_extra or [])))


def _load():
    """A driving truck's load: crates kicked up out of the burst box, drifting
    aside as they rise (AddforceUpdate), then cleared like any debris."""
    kick = {"type": "AddforceUpdate", "powermin": 10, "powermax": 13, "Right": 3, "Left": 3, "speed": 60}
    return [piece("Crate%d" % i, "box", "CrateWood", [-3.0 + i * 1.3, 2.2, (-1) ** i * 0.5], [1.0, 1.0, 1.0],
                  [0, 20 * i, 0], mass=0.8, life=12, extra=[kick]) for i in range(4)]


def write_templates():
    _turned("TrafficCar", "BrokenTrafficCar", "Car", SPEEDS["TrafficCar"], [0, 0.9, 0], [4.3, 1.8, 2.0])
    _turned("TrafficBus", "BrokenTrafficBus", "Bus", SPEEDS["TrafficBus"], [0, 1.8, 0], [11.2, 3.6, 2.6])
    _turned("TrafficTruck", "BrokenTrafficTruck", "Truck", SPEEDS["TrafficTruck"], [0, 1.9, 0], [9.8, 3.8, 2.7],
            _load())


def heading(a, b):
    """The yaw (degrees) that points a vehicle's right axis from `a` to `b` (x, z)."""
    return math.degrees(math.atan2(-(b[1] - a[1]), b[0] - a[0]))


def vehicle(lv, kind, a, b, waiting=False, speed=None, color=None, into=None):
    """A `kind` ("TrafficCar", "TrafficBus", "TrafficTruck") standing at `a`, heading
    for `b`, tilted along the ground's slope from a to b. `waiting`: it stands
    switched off until a "SkyRescue" volume reaches it; `speed`: (low, high)
    m/s; `color`: the car's body material. Returns the placed entry."""
    rise = lv.ground_y(*b) - lv.ground_y(*a)
    tilt = math.degrees(math.atan2(rise, math.hypot(b[0] - a[0], b[1] - a[1])))
    ov = {}
    mv = {}
    if waiting:
        mv["enabled"] = False
    if speed:
        mv["Speedlow"], mv["SpeedHigh"] = speed
    if mv:
        ov["MoveVehicle"] = mv
    if color and kind == "TrafficCar":
        ov["Model/Body/MeshRenderer"] = {"material": color}
    o = lv.put(kind, a[0], a[1], heading(a, b), ov or None, into)
    if abs(tilt) > 0.01:
        o["rotation"] = r3([0, heading(a, b), tilt])
    return o


def _repoint(node, old, new):
    """Rewrites every reference field equal to the path `old` into `new`."""
    if isinstance(node, dict):
        for k, v in node.items():
            if v == old and k not in ("name", "template"):
                node[k] = new
            else:
                _repoint(v, old, new)
    elif isinstance(node, list):
        for i, v in enumerate(node):
            if v == old:
                node[i] = new
            else:
                _repoint(v, old, new)


def stagger(lv, name, entries, starts):
    """Switches the placed `entries` (top-level objects of `lv`) on at
    `starts` (seconds from the level's start, rising): they are moved under
    groups of four, each with an EnableTimer, and references to them follow.
    Returns the groups."""
    if len(entries) != len(starts):
        raise SystemExit("%s: %d objects but %d start times" % (name, len(entries), len(starts)))
    groups = []
    for g in range(0, len(entries), 4):
        group_name = lv.name_for(name)
        chunk = entries[g:g + 4]
        timer = {"type": "EnableTimer"}
        last = 0.0
        for i, (o, t) in enumerate(zip(chunk, starts[g:g + 4])):
            if t < last:
                raise SystemExit("%s: start times must rise (%s after %s)" % (name, t, last))
            lv.objects.remove(o)
            o["active"] = False
            timer["enablesomething%d" % (i + 1)] = "%s/%s" % (group_name, o["name"])
            timer["timerEN%d" % (i + 1)] = round(t - last, 3)
            last = t
        group = obj(group_name, [0, 0, 0], comps=[timer], children=chunk)
        lv.deco(group)
        groups.append(group)
        for o in chunk:
            _repoint(lv.objects, o["name"], "%s/%s" % (group_name, o["name"]))
    return groups


def stream(lv, kinds, a, b, starts, name="TrafficStream"):
    """Vehicles setting off from `a` towards `b` at `starts` (seconds from the
    level's start), kinds taken in turn from `kinds`; each drives at the speed
    that takes it from a to b in its 30.8 s, so the segment is its whole road."""
    v = math.hypot(b[0] - a[0], b[1] - a[1]) / LIFE
    placed = [vehicle(lv, kinds[i % len(kinds)], a, b, speed=(round(v * 0.95, 2), round(v * 1.05, 2)))
              for i in range(len(starts))]
    return stagger(lv, name, placed, list(starts))

