"""Wind turbines: a tower with a rotor the wind spins, blades the tornado
tears loose and shreds, and the broken tower."""
import math

from lib.breakables import piece, points, simple_break
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "TurbineWhite":  {"color": [0.95, 0.96, 0.97, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Windturbine": Footing(2.0)}


def write_templates():
    blades = []
    for i in range(3):
        a = i * 120
        p = [-9 * math.sin(math.radians(a)), 9 * math.cos(math.radians(a)), -0.6]
        blades.append(obj("Blade%d" % i, p, [0, 0, a], [0.9, 18, 0.3],
                          [mesh_comp("box", "TurbineWhite"),
                           {"type": "RigidBody", "mass": 1, "is_kinematic": True, "use_gravity": False},
                           {"type": "BoxCollider"},
                           # Torn loose by the tornado: broken by "Gen1" up in the funnel, or
                           # on landing like a roof tile, so no blade is left lying about.
                           {"type": "Walldestroy", "WindTurbine": True, "WindowExp": ["BladeShards"],
                            "Rooftile": True, "Wall": ["BladeShards"]}],
                          layer="Debris"))
    rotor = obj("Rotor", [0, 34, -2.6], None, None,
                [{"type": "Fanrotate", "Windturbine": True},
                 {"type": "SphereCollider", "is_trigger": True, "radius": 3}],
                [mesh("Hub", "sphere", "TurbineWhite", [0, 0, -0.4], [1.6, 1.6, 2.2])] + blades, layer="Volumes")
    kids = [mesh("Tower", "cylinder", "TurbineWhite", [0, 17, 0], [1.6, 34, 1.6]),
            mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4]),
            mesh("Nacelle", "box", "TurbineWhite", [0, 34.2, 0.6], [1.8, 1.8, 4.4]),
            rotor]
    template("Windturbine", obj("Windturbine", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 8, 0], "size": [3, 16, 3]},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenWindturbine"]}], children=kids))
    ps = [mesh("Stump", "cylinder", "TurbineWhite", [0, 3, 0], [1.6, 6, 1.6]),
          mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4])]
    for i in range(3):
        ps.append(piece("Segment%d" % i, "cylinder", "TurbineWhite", [0.5 * i, 10 + i * 8, 0.3 * i], [1.6, 7, 1.6],
                        [10 + 20 * i, i * 50, 0], mass=5, life=18))
    ps.append(piece("Nacelle", "box", "TurbineWhite", [0, 33, 0.6], [1.8, 1.8, 4.4], [15, 0, 0], mass=6, life=18))
    ps.append(piece("Blade", "box", "TurbineWhite", [2, 30, -2], [0.9, 16, 0.3], [0, 0, 50], mass=2, life=18))
    simple_break("Windturbine", "BrokenWindturbine", "Windturbine", 80, ps)
    shards = [piece("Shard%d" % i, "box", "TurbineWhite", [0, i * 2.0 - 2, 0], [0.8, 3, 0.25], [0, i * 60, i * 30],
                    mass=0.5, life=10) for i in range(3)]
    template("BladeShards", obj("BladeShards", [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 12}],
                                children=shards))
