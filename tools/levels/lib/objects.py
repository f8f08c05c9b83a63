"""Scene objects as content JSON: plain objects, meshes of the engine's unit
primitives, and instances of templates, with positions rounded to millimetres."""


import math


def local_frame(x, z, yaw):
    """A function turning (lx, lz) in the frame of something at (x, z) turned
    by `yaw` degrees (a positive yaw turns right) into world (x, z)."""
    a = math.radians(yaw)
    ca, sa = math.cos(a), math.sin(a)
    return lambda lx, lz: (x + lx * ca + lz * sa, z - lx * sa + lz * ca)


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(scale, 3)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh_comp(kind, mat, shadow=True):
    c = {"type": "MeshRenderer", "mesh": kind, "material": mat}
    if not shadow:
        c["casts_shadow"] = False
    return c


def mesh(name, kind, mat, pos, scale, rot=None, comps=None, children=None, layer=None, shadow=True):
    return obj(name, pos, rot, scale, [mesh_comp(kind, mat, shadow)] + (comps or []), children, layer=layer)


def inst(template, name, pos, rot=None, scale=None, overrides=None, children=None):
    o = {"template": template, "name": name, "position": r3(pos)}
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    if overrides:
        o["overrides"] = overrides
    if children:
        o["children"] = children
    return o


def metric(name, scale, children, pos=None):
    """A child that undoes its parent's scale (x, y, z), so that what hangs
    under it is laid out in metres and may turn freely without shearing."""
    # Finer than r3: the scale of 1/6 must give back 6.
    return {"name": name, "position": r3(pos or [0, 0, 0]), "scale": [round(1.0 / s, 6) for s in scale],
            "children": children}
