"""The fuel station: a shop under a canopy with pumps that burns out, left
standing and burnt, with fire, smoke and flying panels."""
import random

from lib.breakables import piece, simple_break
from lib.objects import mesh, mesh_comp, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "FuelRed":       {"color": [0.85, 0.12, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

# The root carries the shop's mesh, centred: it stands at half the shop's height.
FOOTINGS = {"FuelStation": Footing(5.0, 2.0)}


def write_templates():
    # The shop is the root's own mesh: a burst station stays standing, burnt.
    W, H, D = 9.0, 4.0, 6.0
    def u(x, y, z):
        return [x / W, y / H, z / D]
    kids = [mesh("Sign", "box", "FuelRed", u(0, 2.6, -3.05), u(7, 1.0, 0.1)),
            mesh("Window", "box", "Glass", u(-1.5, -0.3, -3.04), u(4, 1.8, 0.1)),
            mesh("Canopy", "box", "WhitePaint", u(0, 3.0, -11), u(14, 0.6, 8)),
            mesh("CanopyEdge", "box", "FuelRed", u(0, 2.6, -11), u(14.2, 0.3, 8.2))]
    for i, x in enumerate([-4, 0, 4]):
        kids.append(mesh("Post%d" % i, "box", "Metal", u(x, 0.6, -11), u(0.4, 5.2, 0.4)))
        kids.append(mesh("Pump%d" % i, "box", "FuelRed", u(x, -1.2, -9.5), u(0.9, 1.6, 0.6)))
    root = obj("FuelStation", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WhitePaint"),
                {"type": "BoxCollider", "is_trigger": True, "center": [0, 0, -0.8], "size": [1.6, 1.2, 2.8]},
                {"type": "Walldestroy", "FuelStation": True, "WindowExp": ["BrokenFuelStation"], "mytexture": "Burnt"}],
               kids)
    template("FuelStation", root)
    rnd = random.Random(15)
    ps = [obj("Fire", [0, 0, -8], comps=[
              {"type": "ParticleEmitter", "rate": 40, "duration": 10, "lifetime": 1.5, "speed": 5, "spread": 25,
               "size": 2.0, "size_end": 0.5, "color": [1, 0.6, 0.15, 1], "color_end": [1, 0.2, 0, 0],
               "shape_radius": 3, "max_particles": 200}]),
          obj("Smoke", [0, 3, -8], comps=[
              {"type": "ParticleEmitter", "rate": 20, "duration": 16, "lifetime": 5, "speed": 4, "spread": 15,
               "size": 2.5, "size_end": 7, "color": [0.2, 0.2, 0.2, 0.7], "color_end": [0.3, 0.3, 0.3, 0],
               "shape_radius": 3, "max_particles": 200}])]
    for i in range(6):
        ps.append(piece("Panel%d" % i, "box", rnd.choice(["WhitePaint", "FuelRed", "Metal"]),
                        [rnd.uniform(-5, 5), 4 + rnd.uniform(0, 2), -8 + rnd.uniform(-3, 3)],
                        [rnd.uniform(1.5, 2.5), 0.15, rnd.uniform(1, 2)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                        mass=1.5, life=rnd.uniform(12, 18)))
    simple_break("FuelStation", "BrokenFuelStation", "fuelstation", 60, ps, life=30)
