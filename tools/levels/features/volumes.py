"""Volumes that act on loose bodies and waiting vehicles through GetHeavy:
"SkyRescue", a wide sphere that rides with the tornado and starts each
vehicle it reaches that waits switched off (traffic.vehicle(..., waiting=True));
"Boundry2", a box that gives a body leaving it back the mass it started with.

Helpers: rescue_volume() returns the "SkyRescue" object to hang under the
tornado (among the children Level.build gives it); restore_zone() places a
"Boundry2" box on the map."""
from lib.objects import obj
from lib.output import template

# How far ahead of the tornado parked vehicles start to flee (metres).
RESCUE_RADIUS = 30.0


def write_templates():
    template("SkyRescue", obj("SkyRescue", [0, 0, 0], tag="SkyRescue", layer="Volumes",
                              comps=[{"type": "SphereCollider", "is_trigger": True, "radius": RESCUE_RADIUS}]))
    template("Boundry2", obj("Boundry2", [0, 0, 0], tag="Boundry2", layer="Volumes",
                             comps=[{"type": "BoxCollider", "is_trigger": True, "center": [0, 10, 0],
                                     "size": [40, 20, 40]}]))


def rescue_volume(radius=RESCUE_RADIUS):
    """The "SkyRescue" sphere for the tornado's children: it moves with the
    tornado's body, so it meets the vehicles standing in its way."""
    o = {"template": "SkyRescue", "name": "SkyRescue", "position": [0, 1, 0]}
    if radius != RESCUE_RADIUS:
        o["overrides"] = {"SphereCollider": {"radius": radius}}
    return o


def restore_zone(lv, x, z, size=(40, 20, 40)):
    """A "Boundry2" box of `size` (x, y, z metres) standing on the ground at (x, z)."""
    o = lv.put("Boundry2", x, z)
    if tuple(size) != (40, 20, 40):
        o["overrides"] = {"BoxCollider": {"center": [0, size[1] / 2, 0], "size": list(size)}}
    return o
