"""Flat ground art for level maps: field patches, road and river strips and
paths of them, and post-and-rail fences. On rolling ground use Hills.path."""
import math

from lib.objects import mesh, obj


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
