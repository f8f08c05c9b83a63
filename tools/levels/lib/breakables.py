"""Breakables: debris pieces of broken versions, the clean-up every piece
carries, point sources that feed the mission tally, and simple broken versions."""
from lib import facts
from lib.objects import mesh_comp, obj
from lib.output import template


def cleanup(life):
    """The clean-up trio every broken piece carries, so the scene empties itself:
    removed after `life` seconds, sunk through the ground after 24 s at the
    latest, faded if it lands in the sea."""
    return [{"type": "DeleteObjecttimer", "timerdel": round(life, 2)},
            {"type": "FadeOut", "FadeTime": 6},
            {"type": "Sinkobjects"}]


def piece(name, kind, mat, pos, size, rot=None, mass=1.0, life=14.0, extra=None, children=None):
    """A debris piece: a body with a box collider on the debris layer; its
    `children` are drawn with it (in its scaled units) and weigh nothing."""
    comps = [mesh_comp(kind, mat),
             {"type": "RigidBody", "mass": mass, "drag": 0.5, "angular_drag": 0.2},
             {"type": "BoxCollider"}] + cleanup(life) + (extra or [])
    return obj(name, pos, rot, size, comps, children=children, layer="Debris")


def points(flag=None, value=0):
    """A point source: `value` damage points and, with a flag, one to that tally category."""
    c = {"type": "AddPoints", "PointVALUE": value}
    if flag:
        c[facts.tally_flag(flag)] = True
    return c


def vanishing(name, broken, center, size, children, extra=None):
    """The template `name` of a thing that vanishes when the tornado (or a
    vehicle) reaches it, leaving its broken version `broken`: a trigger box
    at `center` of `size` round its `children`, and any `extra` components."""
    template(name, obj(name, [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": list(center), "size": list(size)},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": [broken]}] + (extra or []), children=children))


def simple_break(name, broken, flag, value, pieces, life=25):
    """The broken version `broken` of `name`: its pieces under a point source, all gone after `life` s."""
    template(broken, obj(broken, [0, 0, 0], comps=[points(flag, value), {"type": "DeleteObjecttimer", "timerdel": life}],
                         children=pieces))
