"""Solar panels: a table of panels on a steel frame that vanishes when the
tornado reaches it, leaving shattered panels and a bent frame; park() lays
out a solar park in rows, roof_panels() a small array beside a farm."""
import random

from lib.breakables import piece, points, vanishing
from lib.objects import local_frame, mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "SolarCell":     {"color": [0.08, 0.13, 0.30, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "SolarFrame":    {"color": [0.78, 0.80, 0.84, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "SolarGlint":    {"color": [0.55, 0.70, 0.95, 0.6], "blend": "transparent", "lit": True, "emissive": 0.2},
}

FOOTINGS = {"SolarPanel": Footing(2.0)}

# A table: 4 m wide, 2.2 m deep, its face tilted 25 degrees towards -Z (south).
WIDTH, DEPTH, TILT = 4.0, 2.2, 25


def write_templates():
    kids = [mesh("Panel", "box", "SolarCell", [0, 1.25, 0], [WIDTH, 0.08, DEPTH], [TILT, 0, 0]),
            mesh("Glint", "box", "SolarGlint", [0, 1.30, -0.02], [WIDTH * 0.96, 0.01, DEPTH * 0.5], [TILT, 0, 0],
                 shadow=False),
            mesh("Rail", "box", "SolarFrame", [0, 1.05, 0], [WIDTH + 0.1, 0.1, 0.12]),
            mesh("LegFront", "box", "SolarFrame", [0, 0.45, -0.7], [0.12, 0.9, 0.12]),
            mesh("LegBack", "box", "SolarFrame", [0, 0.75, 0.7], [0.12, 1.5, 0.12])]
    vanishing("SolarPanel", "BrokenSolarPanel", [0, 1.0, 0], [WIDTH + 0.4, 2.0, DEPTH + 0.4], kids)

    rnd = random.Random(31)
    ps = [piece("Half%d" % i, "box", "SolarCell", [(i - 0.5) * 2.0, 1.4 + 0.3 * i, 0],
                [WIDTH / 2, 0.08, DEPTH], [TILT + rnd.uniform(-30, 30), rnd.uniform(0, 40), rnd.uniform(-20, 20)],
                mass=0.8, life=rnd.uniform(9, 12)) for i in range(2)]
    ps.append(piece("Frame", "box", "SolarFrame", [0, 1.0, 0.2], [WIDTH, 0.1, 0.12], [0, 10, 25], mass=0.6, life=10))
    ps.append(obj("Sparks", [0, 1.2, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "burst": 24, "duration": 0.3, "remove_when_finished": True,
         "lifetime": 0.7, "speed": 7, "spread": 70, "size": 0.18, "size_end": 0.05,
         "color": [1.0, 0.9, 0.5, 1], "color_end": [1.0, 0.5, 0.1, 0], "gravity": 1.0, "max_particles": 30}]))
    ps.append(mesh("Stubs", "box", "SolarFrame", [0, 0.2, 0], [0.5, 0.4, 1.5]))
    template("BrokenSolarPanel", obj("BrokenSolarPanel", [0, 0, 0], comps=[
        points("SolarPanel", 8), {"type": "DeleteObjecttimer", "timerdel": 16}], children=ps))


def park(lv, x, z, rows, cols, yaw=0, spacing=(6.0, 7.0), gaps=(), into=None):
    """A solar park of `rows` x `cols` tables centred on (x, z), the rows
    running along the park's x axis, turned by `yaw`. `gaps` lists (row, col)
    left empty (a service track, a transformer)."""
    at = local_frame(x, z, yaw)
    dx, dz = spacing
    placed = []
    for r in range(rows):
        for c in range(cols):
            if (r, c) in gaps:
                continue
            lx = (c - (cols - 1) / 2) * dx
            lz = (r - (rows - 1) / 2) * dz
            wx, wz = at(lx, lz)
            placed.append(lv.put("SolarPanel", wx, wz, yaw, into=into))
    return placed
