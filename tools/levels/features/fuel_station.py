"""The fuel station: a shop with a shop window and a sign, a canopy on posts
over three pumps on their islands, and a price sign on a pole. It burns out
and is left standing, burnt; its broken version (one of three drawn at
random: the forecourt ablaze, the canopy brought down, the pumps blown up)
brings the fire, smoke, flying panels and the burnt dressing of the shop."""
import random

from lib import effects
from lib.breakables import piece, simple_break
from lib.facade import Face, burnt_window, crack, panel
from lib.objects import mesh, mesh_comp, metric, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "FuelRed":       {"color": [0.85, 0.12, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "CanopyLight":   {"color": [1.00, 0.98, 0.90, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "PumpDisplay":   {"color": [0.10, 0.30, 0.22, 1], "blend": "opaque", "lit": False, "emissive": 0.8},
}

# The root carries the shop's mesh, centred: it stands at half the shop's height.
FOOTINGS = {"FuelStation": Footing(5.0, 2.0)}

# The shop's box in metres; the root carries it as its scale.
W, H, D = 9.0, 4.0, 6.0
HALF = (W / 2, H / 2, D / 2)
SHOP_WINDOWS = [(-1.5, -0.3, 4.0, 1.8), (3.2, -0.3, 1.4, 1.8)]
DOOR = (1.6, -0.7, 1.2, 2.4)
PUMPS = (-4.0, 0.0, 4.0)
CANOPY_Z = -11.0


def write_templates():
    # The shop is the root's own mesh: a burst station stays standing, burnt.
    def u(x, y, z):
        return [x / W, y / H, z / D]
    kids = [mesh("Sign", "box", "FuelRed", u(0, 2.6, -3.05), u(7, 1.0, 0.1)),
            mesh("Window", "box", "Glass", u(-1.5, -0.3, -3.04), u(4, 1.8, 0.1)),
            mesh("Canopy", "box", "WhitePaint", u(0, 3.0, CANOPY_Z), u(14, 0.6, 8)),
            mesh("CanopyEdge", "box", "FuelRed", u(0, 2.6, CANOPY_Z), u(14.2, 0.3, 8.2))]
    for i, x in enumerate(PUMPS):
        kids.append(mesh("Post%d" % i, "box", "Metal", u(x, 0.6, CANOPY_Z), u(0.4, 5.2, 0.4)))
        kids.append(mesh("Pump%d" % i, "box", "FuelRed", u(x, -1.2, -9.5), u(0.9, 1.6, 0.6)))
    kids.append(metric("Detail", (W, H, D), details()))
    root = obj("FuelStation", [0, H / 2, 0], None, [W, H, D],
               [mesh_comp("box", "WhitePaint"),
                {"type": "BoxCollider", "is_trigger": True, "center": [0, 0, -0.8], "size": [1.6, 1.2, 2.8]},
                {"type": "Walldestroy", "FuelStation": True,
                 "WindowExp": ["BrokenFuelStation", "BrokenFuelStationCanopy", "BrokenFuelStationPumps"],
                 "mytexture": "Scorched"}],
               kids)
    template("FuelStation", root)
    broken_versions()


def details():
    """The station's details in metres from the shop's centre."""
    front = Face("front", HALF)
    kids = [panel("WindowFrame%d" % i, front, "Metal", a, y, w + 0.2, h + 0.2, t=0.04)
            for i, (a, y, w, h) in enumerate(SHOP_WINDOWS)]
    kids.append(panel("ShopWindow2", front, "WindowPane", *SHOP_WINDOWS[1], t=0.08))
    kids.append(panel("Door", front, "WindowDark", *DOOR, t=0.08))
    kids.append(panel("DoorFrame", front, "Metal", DOOR[0], DOOR[1], DOOR[2] + 0.2, DOOR[3] + 0.1, t=0.05))
    kids.append(mesh("RoofSlab", "box", "Concrete", [0, HALF[1] + 0.06, 0], [W + 0.2, 0.12, D + 0.2]))
    kids.append(panel("Fascia", front, "FuelRed", 0, HALF[1] - 0.1, W + 0.2, 0.5, t=0.12))
    kids.append(mesh("Base", "box", "Concrete", [0, -HALF[1] + 0.1, 0], [W + 0.2, 0.2, D + 0.2]))
    y_canopy_under = 3.0 - 0.3
    for i, x in enumerate((-5, -1.7, 1.7, 5)):
        for j, z in enumerate((-2, 2)):
            kids.append(mesh("Light%d%d" % (i, j), "box", "CanopyLight", [x, y_canopy_under - 0.03, CANOPY_Z + z],
                             [1.2, 0.04, 0.3], shadow=False))
    for i, x in enumerate(PUMPS):
        kids += [mesh("Island%d" % i, "box", "Concrete", [x, -HALF[1] + 0.1, -9.5], [1.6, 0.2, 3.0]),
                 mesh("PumpTop%d" % i, "box", "WhitePaint", [x, -0.3, -9.5], [0.95, 0.3, 0.65]),
                 mesh("PumpDisplay%d" % i, "box", "PumpDisplay", [x, -0.9, -9.83], [0.6, 0.35, 0.04], shadow=False),
                 mesh("Hose%d" % i, "box", "Bumper", [x + 0.5, -1.2, -9.5], [0.08, 0.9, 0.08], shadow=False)]
    # The price sign on its pole by the road.
    kids += [mesh("SignPole", "box", "Metal", [6.5, 1.5, -15.5], [0.3, 7.0, 0.3]),
             mesh("SignBoard", "box", "WhitePaint", [6.5, 4.4, -15.5], [2.2, 2.6, 0.25]),
             mesh("SignBand", "box", "FuelRed", [6.5, 5.2, -15.5], [2.25, 0.8, 0.28], shadow=False)]
    for i in range(3):
        kids.append(mesh("Price%d" % i, "box", "WindowDark", [6.5, 4.3 - i * 0.55, -15.66], [1.6, 0.35, 0.02],
                         shadow=False))
    return kids


def scorch(rnd):
    """The burnt dressing of the shop: its windows and door black holes, soot
    up the front, cracks, the sign charred."""
    front = Face("front", HALF)
    kids = []
    for i, (a, y, w, h) in enumerate(SHOP_WINDOWS):
        kids += burnt_window("ShopWindow%d" % i, front, a, y, w, h, glow=True, frame=True)
    a, y, w, h = DOOR
    kids.append(panel("DoorChar", front, "WindowHole", a, y, w + 0.3, h + 0.1, t=0.04, out=0.1))
    kids.append(panel("SignChar", front, "CharWood", 0, 2.6, 7.1, 1.04, t=0.04, out=0.1))
    kids.append(panel("FrontSoot", front, "Soot", 0, 1.2, W - 0.4, 1.4, t=0.02, out=0.16))
    for k in range(3):
        kids += crack("Crack%d" % k, front, rnd.uniform(-4, 4), rnd.uniform(-1.5, 0.5), rnd.uniform(1, 1.6),
                      rnd.uniform(40, 80) * (1 if k % 2 else -1), rnd)
    return kids


def panels(rnd, n, spread=(5, 3)):
    return [piece("Panel%d" % i, "box", rnd.choice(["WhitePaint", "FuelRed", "Metal"]),
                  [rnd.uniform(-spread[0], spread[0]), 4 + rnd.uniform(0, 2), -8 + rnd.uniform(-spread[1], spread[1])],
                  [rnd.uniform(1.5, 2.5), 0.15, rnd.uniform(1, 2)], [rnd.uniform(0, 60), rnd.uniform(0, 180), 0],
                  mass=1.5, life=rnd.uniform(12, 18)) for i in range(n)]


def broken_versions():
    rnd = random.Random(15)
    ps = [obj("Fire", [0, 0, -8], comps=[
              {"type": "ParticleEmitter", "rate": 40, "duration": 10, "lifetime": 1.5, "speed": 5, "spread": 25,
               "size": 2.0, "size_end": 0.5, "color": [1, 0.6, 0.15, 1], "color_end": [1, 0.2, 0, 0],
               "shape_radius": 3, "max_particles": 200}]),
          obj("Smoke", [0, 3, -8], comps=[
              {"type": "ParticleEmitter", "rate": 20, "duration": 16, "lifetime": 5, "speed": 4, "spread": 15,
               "size": 2.5, "size_end": 7, "color": [0.2, 0.2, 0.2, 0.7], "color_end": [0.3, 0.3, 0.3, 0],
               "shape_radius": 3, "max_particles": 200}])]
    ps += panels(rnd, 6)
    d = random.Random(151)
    blast = [effects.dust_burst([0, -1.0, -6], 5.0, count=18), effects.glass_burst([-1.5, -0.3, -3.2], 2.5, count=22),
             effects.sparks([0, -1.0, -9.5], 3.0)]
    simple_break("FuelStation", "BrokenFuelStation", "fuelstation", 60, ps + scorch(d) + blast, life=30)

    # The canopy comes down on the pumps: its two halves fall, the forecourt burns.
    rnd = random.Random(152)
    ps = panels(rnd, 4, spread=(4, 2))
    ps += [piece("CanopyHalf%d" % i, "box", "WhitePaint", [(-1) ** i * 3.5, 3.4, CANOPY_Z + 1], [6.5, 0.5, 7.5],
                 [(-1) ** i * 8, 5, (-1) ** i * 14], mass=1.5, life=18,
                 children=[mesh("Edge", "box", "FuelRed", [0, -0.7, 0], [1.02, 0.6, 1.02])]) for i in range(2)]
    ps += [effects.fire([-4, -1.5, -9.5], 1.5, rate=18, duration=10), effects.fire([4, -1.5, -9.5], 1.5, rate=18,
                                                                                   duration=10, name="Fire2"),
           effects.smoke([0, 1.0, -9.5], 3.0, rate=6, duration=16), effects.dust_burst([0, 1.0, -11], 6.0, count=20)]
    simple_break("FuelStation", "BrokenFuelStationCanopy", "fuelstation", 60, ps + scorch(random.Random(153)),
                 life=30)

    # The pumps go up one after another in balls of fire.
    rnd = random.Random(154)
    ps = panels(rnd, 6, spread=(6, 4))
    for i, x in enumerate(PUMPS):
        ps.append(effects.emitter("Fireball%d" % i, [x, -1.0, -9.5], (1.0, 0.75, 0.3, 1.0), (0.9, 0.2, 0.02, 0.0),
                                  count=22, size=2.2, size_end=4.5, speed=6, spread=70, lifetime=1.2, gravity=-0.1,
                                  radius=0.8))
        ps.append(effects.fire([x, -1.6, -9.5], 0.8, rate=10, duration=12, name="PumpFire%d" % i))
    ps += [effects.smoke([0, 0.5, -9.5], 3.5, rate=7, duration=16), effects.sparks([0, -1.0, -9.5], 4.0, count=30)]
    simple_break("FuelStation", "BrokenFuelStationPumps", "fuelstation", 60, ps + scorch(random.Random(155)),
                 life=30)
