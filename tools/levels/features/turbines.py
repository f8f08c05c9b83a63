"""Wind turbines: a tapering tower on a concrete footing, a nacelle with a
rotor the wind spins, blades with red tips that the tornado tears loose and
shreds, and the broken tower: snapped low with its parts strewn, or snapped
high, the top thrown down (drawn at random)."""
import math

from features.sea_fall import splash
from lib import effects
from lib.breakables import piece, points, simple_break
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "TurbineWhite":  {"color": [0.95, 0.96, 0.97, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "TurbineRed":    {"color": [0.86, 0.16, 0.12, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Windturbine": Footing(2.0)}

# The tower in three tapering sections: (centre height, width, height).
TOWER = [(6.0, 2.0, 12.0), (17.5, 1.7, 11.2), (28.4, 1.4, 11.4)]
SHARDS = ["BladeShards", "BladeShards2"]


def write_templates():
    blades = []
    for i in range(3):
        a = i * 120
        p = [-9 * math.sin(math.radians(a)), 9 * math.cos(math.radians(a)), -0.6]
        # In the blade's units (scale 0.9 x 18 x 0.3): a red tip and a wider root.
        trim = [mesh("Tip", "box", "TurbineRed", [0, 0.44, 0], [1.02, 0.1, 1.05], shadow=False),
                mesh("Root", "box", "TurbineWhite", [0, -0.36, 0], [1.5, 0.22, 1.2])]
        blades.append(obj("Blade%d" % i, p, [0, 0, a], [0.9, 18, 0.3],
                          [mesh_comp("box", "TurbineWhite"),
                           {"type": "RigidBody", "mass": 1, "is_kinematic": True, "use_gravity": False},
                           {"type": "BoxCollider"},
                           # Torn loose by the tornado: broken by "Gen1" up in the funnel, or
                           # on landing like a roof tile, so no blade is left lying about.
                           {"type": "Walldestroy", "WindTurbine": True, "WindowExp": SHARDS,
                            "Rooftile": True, "Wall": SHARDS}],
                          children=trim, layer="Debris"))
    rotor = obj("Rotor", [0, 34, -2.6], None, None,
                [{"type": "Fanrotate", "Windturbine": True},
                 {"type": "SphereCollider", "is_trigger": True, "radius": 3}],
                [mesh("Hub", "sphere", "TurbineWhite", [0, 0, -0.4], [1.6, 1.6, 2.2]),
                 mesh("Spinner", "cone", "TurbineWhite", [0, 0, -1.6], [1.3, 1.4, 1.3], [-90, 0, 0])] + blades,
                layer="Volumes")
    kids = [mesh("Tower%d" % i if i else "Tower", "cylinder", "TurbineWhite", [0, y, 0], [w, h, w])
            for i, (y, w, h) in enumerate(TOWER)]
    kids += [mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4]),
             mesh("Door", "box", "Metal", [0, 1.5, -1.0], [0.8, 1.9, 0.1], shadow=False),
             mesh("Band", "cylinder", "TurbineRed", [0, 8.0, 0], [2.05, 0.4, 2.05], shadow=False),
             mesh("Nacelle", "box", "TurbineWhite", [0, 34.2, 0.6], [1.8, 1.8, 4.4]),
             mesh("NacelleBack", "sphere", "TurbineWhite", [0, 34.2, 2.8], [1.8, 1.8, 1.4]),
             mesh("Cooler", "box", "Metal", [0, 35.2, 1.6], [1.0, 0.25, 1.4], shadow=False),
             mesh("Cabinet", "box", "Metal", [2.4, 0.9, 0.6], [1.0, 1.2, 0.8]),
             rotor]
    template("Windturbine", obj("Windturbine", [0, 0, 0], comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 8, 0], "size": [3, 16, 3]},
        {"type": "Walldestroy", "DeleteSpawnT": True,
         "WindowExp": ["BrokenWindturbine", "BrokenWindturbineSnapped"]}], children=kids))
    fx = [effects.dust_burst([0, 1.0, 0], 5.0, count=18), effects.sparks([0, 12.0, 0], 2.0, count=30),
          effects.smoke([0, 33, 0.6], 1.0, rate=2.5, duration=10)]
    ps = [mesh("Stump", "cylinder", "TurbineWhite", [0, 3, 0], [2.0, 6, 2.0]),
          mesh("StumpEdge", "cylinder", "MetalRust", [0, 6.05, 0], [1.8, 0.1, 1.8], shadow=False),
          mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4])]
    for i in range(3):
        ps.append(piece("Segment%d" % i, "cylinder", "TurbineWhite", [0.5 * i, 10 + i * 8, 0.3 * i], [1.6, 7, 1.6],
                        [10 + 20 * i, i * 50, 0], mass=5, life=18, extra=[splash()]))
    ps.append(piece("Nacelle", "box", "TurbineWhite", [0, 33, 0.6], [1.8, 1.8, 4.4], [15, 0, 0], mass=6, life=18, extra=[splash()]))
    ps.append(piece("Blade", "box", "TurbineWhite", [2, 30, -2], [0.9, 16, 0.3], [0, 0, 50], mass=2, life=18, extra=[splash()],
                    children=[mesh("Tip", "box", "TurbineRed", [0, 0.44, 0], [1.02, 0.1, 1.05], shadow=False)]))
    simple_break("Windturbine", "BrokenWindturbine", "Windturbine", 80, ps + fx)
    # Snapped high: a tall stump stands, the top comes down.
    ps = [mesh("Stump", "cylinder", "TurbineWhite", [0, 6.0, 0], [2.0, 12, 2.0]),
          mesh("Stump2", "cylinder", "TurbineWhite", [0, 14.5, 0], [1.7, 5.0, 1.7]),
          mesh("Jag0", "box", "TurbineWhite", [0.5, 17.4, 0.2], [0.5, 1.6, 0.12], [0, 30, 12], shadow=False),
          mesh("Jag1", "box", "MetalRust", [-0.5, 17.2, -0.3], [0.45, 1.2, 0.12], [0, -40, -10], shadow=False),
          mesh("Base", "cylinder", "Concrete", [0, 0.3, 0], [4, 0.6, 4]),
          mesh("Band", "cylinder", "TurbineRed", [0, 8.0, 0], [2.05, 0.4, 2.05], shadow=False)]
    for i in range(2):
        ps.append(piece("Segment%d" % i, "cylinder", "TurbineWhite", [0.8 * i, 21 + i * 7, -0.4 * i], [1.5, 7, 1.5],
                        [25 + 25 * i, 30 + i * 60, 0], mass=5, life=18, extra=[splash()]))
    ps.append(piece("Nacelle", "box", "TurbineWhite", [0.5, 33, 0.6], [1.8, 1.8, 4.4], [25, 20, 10], mass=6, life=18, extra=[splash()]))
    for i in range(2):
        ps.append(piece("Blade%d" % i, "box", "TurbineWhite", [(-1) ** i * 3, 30 - i * 4, -2], [0.9, 16, 0.3],
                        [0, 20 * i, (-1) ** i * 60], mass=2, life=18, extra=[splash()],
                        children=[mesh("Tip", "box", "TurbineRed", [0, 0.44, 0], [1.02, 0.1, 1.05], shadow=False)]))
    fx[1] = effects.sparks([0, 17.0, 0], 1.5, count=30)
    simple_break("Windturbine", "BrokenWindturbineSnapped", "Windturbine", 80, ps + fx)
    for name, k in (("BladeShards", 0), ("BladeShards2", 1)):
        shards = [piece("Shard%d" % i, "box", "TurbineRed" if (i == 2 and k == 0) else "TurbineWhite",
                        [0.3 * k * (i - 1), i * 2.0 - 2, 0.2 * k], [0.8, 3 - k, 0.25], [20 * k, i * 60 + 30 * k, i * 30],
                        mass=0.5, life=10) for i in range(3)]
        shards.append(effects.splinters([0, 0, 0], (0.95, 0.96, 0.97, 1), radius=1.5, count=16, name="Bits"))
        template(name, obj(name, [0, 0, 0], comps=[points(None, 5), {"type": "DeleteObjecttimer", "timerdel": 12}],
                           children=shards))
