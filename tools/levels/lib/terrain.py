"""The ground of a level: the flat ground object, rolling Hills computed as the
engine computes them, and each kind's footing (how far its footprint reaches,
how high its root stands) that puts it on the ground under it."""
import collections
import math

from lib.claims import Claims
from lib.objects import mesh, obj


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


# How a placed kind sits on the ground: `reach`, how far below its centre its
# footprint reaches (metres, for Hills.y); `root`, the height of its root above
# the ground (for kinds whose root carries their centred mesh).
Footing = collections.namedtuple("Footing", "reach root", defaults=(0.0,))
DEFAULT_FOOTING = Footing(1.0, 0.0)

_footings = Claims("footing of")


def declare_footings(footings, owner):
    """Adds a module's FOOTINGS."""
    _footings.declare(footings, owner)


def footing(kind):
    return _footings.get(kind, DEFAULT_FOOTING)
