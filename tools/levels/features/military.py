"""Military sites: aircraft hangars, a radar whose dish turns, a control
tower, fuel tanks, barracks and the tents of an army camp, each breaking into
its broken version; runway() paints a runway with its markings and pad()
pours a concrete pad kept clear for a gun, a rocket site or the jet."""
import math
import random

from lib.breakables import piece, simple_break, vanishing
from lib.map_pieces import patch, strip
from lib.objects import local_frame, mesh, obj
from lib.terrain import Footing

PALETTE = {
    "Tarmac":        {"color": [0.22, 0.23, 0.24, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RunwayPaint":   {"color": [0.94, 0.94, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "HangarGreen":   {"color": [0.30, 0.36, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Canvas":        {"color": [0.45, 0.46, 0.32, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RadarWhite":    {"color": [0.86, 0.88, 0.90, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RunwayLight":   {"color": [1.00, 0.86, 0.50, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "PadConcrete":   {"color": [0.58, 0.58, 0.56, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Hangar": Footing(12.0), "Radar": Footing(3.0), "ControlTower": Footing(4.0),
            "FuelTank": Footing(4.0), "Barracks": Footing(8.0), "Tent": Footing(3.0)}


def write_templates():
    hangar_templates()
    radar_templates()
    tower_templates()
    tank_templates()
    camp_templates()


def _broken(name, value, pieces, life=26):
    """A broken version scoring `value` points and no category."""
    simple_break(name[len("Broken"):], name, None, value, pieces, life)


def _sheets(rnd, n, mats, area, size, mass=2.0):
    (x, y, z) = area
    return [piece("Sheet%d" % i, "box", rnd.choice(mats), [rnd.uniform(-x, x), rnd.uniform(1, y), rnd.uniform(-z, z)],
                  [rnd.uniform(size * 0.6, size), 0.15, rnd.uniform(size * 0.4, size * 0.8)],
                  [rnd.uniform(0, 80), rnd.uniform(0, 180), 0], mass=mass, life=rnd.uniform(12, 18)) for i in range(n)]


def hangar_templates():
    # An arched hangar: a half cylinder lying along z, open towards -z.
    kids = [mesh("Arch", "cylinder", "HangarGreen", [0, 0, 0], [22, 26, 16], [90, 0, 0]),
            mesh("Back", "box", "HangarGreen", [0, 4, 12.9], [21, 8, 0.3]),
            mesh("DoorL", "box", "Metal", [-5.5, 3.8, -13.05], [10.5, 7.6, 0.2]),
            mesh("DoorR", "box", "Metal", [5.5, 3.8, -12.9], [10.5, 7.6, 0.2]),
            mesh("Apron", "box", "Tarmac", [0, 0.03, -20], [22, 0.06, 14])]
    vanishing("Hangar", "BrokenHangar", [0, 5, 0], [22, 10, 26], kids)
    rnd = random.Random(61)
    ps = [mesh("Floor", "box", "Concrete", [0, 0.1, 0], [22, 0.2, 26]),
          mesh("Apron", "box", "Tarmac", [0, 0.03, -20], [22, 0.06, 14])]
    ps += _sheets(rnd, 9, ["HangarGreen", "HangarGreen", "Metal"], (10, 9, 12), 4.5)
    _broken("BrokenHangar", 70, ps, life=28)


def radar_templates():
    dish = obj("Dish", [0, 9.5, 0], comps=[{"type": "Fanrotate", "tank": True, "turnspeed": 40}], children=[
        mesh("Reflector", "box", "RadarWhite", [0, 0.6, 0.6], [7, 2.4, 0.25], [-15, 0, 0]),
        mesh("Feed", "box", "Metal", [0, 0.4, 1.6], [0.3, 0.3, 2.0])])
    kids = [mesh("Tower", "box", "Metal", [0, 4, 0], [1.6, 8, 1.6]),
            mesh("Cabin", "box", "RadarWhite", [0, 8.4, 0], [2.6, 1.6, 2.6]),
            mesh("Base", "box", "Concrete", [0, 0.2, 0], [4, 0.4, 4]),
            mesh("Beacon", "sphere", "WarningLamp", [0, 10.9, 0], [0.5, 0.5, 0.5], shadow=False), dish]
    vanishing("Radar", "BrokenRadar", [0, 5, 0], [4, 10, 4], kids)
    rnd = random.Random(62)
    ps = [mesh("Base", "box", "Concrete", [0, 0.2, 0], [4, 0.4, 4]),
          piece("Tower", "box", "Metal", [0.5, 4, 0], [1.6, 7, 1.6], [20, 0, 30], mass=4, life=16),
          piece("Reflector", "box", "RadarWhite", [0, 9, 1], [7, 2.4, 0.25], [40, 30, 0], mass=2, life=16),
          piece("Cabin", "box", "RadarWhite", [-0.5, 8, 0], [2.6, 1.6, 2.6], [0, 20, 40], mass=2, life=14)]
    ps += _sheets(rnd, 2, ["Metal"], (2, 8, 2), 1.5, mass=0.5)
    _broken("BrokenRadar", 60, ps, life=20)


def tower_templates():
    kids = [mesh("Shaft", "box", "Concrete", [0, 7, 0], [4, 14, 4]),
            mesh("Cab", "box", "WindowDark", [0, 15.5, 0], [6.5, 3, 6.5]),
            mesh("CabLit", "box", "WindowLit", [0, 15.5, 0], [6.3, 1.2, 6.6]),
            mesh("CabRoof", "box", "Concrete", [0, 17.2, 0], [7, 0.4, 7]),
            mesh("Mast", "cylinder", "Metal", [0, 19.5, 0], [0.2, 4, 0.2]),
            mesh("Beacon", "sphere", "WarningLamp", [0, 21.7, 0], [0.5, 0.5, 0.5], shadow=False)]
    vanishing("ControlTower", "BrokenControlTower", [0, 8, 0], [6.6, 16, 6.6], kids)
    rnd = random.Random(63)
    ps = [mesh("Stump", "box", "Concrete", [0, 2.5, 0], [4, 5, 4])]
    ps += _sheets(rnd, 5, ["Concrete", "WindowDark", "Concrete"], (3, 14, 3), 3.0, mass=3)
    _broken("BrokenControlTower", 60, ps, life=24)


def tank_templates():
    # The tank's shell is solid, so that an air attack strikes it and
    # scorches it (MaterialChange).
    kids = [mesh("Tank", "cylinder", "WhitePaint", [0, 3, 0], [7, 6, 7], comps=[
                {"type": "BoxCollider"}, {"type": "MaterialChange", "fueltank": True, "mytexture": "Burnt"}]),
            mesh("Top", "sphere", "WhitePaint", [0, 6, 0], [7, 1.2, 7]),
            mesh("Band", "cylinder", "FuelRed", [0, 4.8, 0], [7.1, 0.5, 7.1]),
            mesh("Ladder", "box", "Metal", [3.6, 3, 0], [0.1, 6, 0.6])]
    vanishing("FuelTank", "BrokenFuelTank", [0, 3.4, 0], [7.2, 6.8, 7.2], kids)
    rnd = random.Random(64)
    ps = [mesh("Ring", "cylinder", "Burnt", [0, 0.6, 0], [7, 1.2, 7]),
          obj("Fire", [0, 1, 0], comps=[
              {"type": "ParticleEmitter", "rate": 50, "duration": 8, "remove_when_finished": True, "lifetime": 1.6,
               "speed": 6, "spread": 25, "size": 2.4, "size_end": 0.6, "color": [1, 0.6, 0.15, 1],
               "color_end": [1, 0.2, 0, 0], "shape_radius": 3, "max_particles": 160}]),
          obj("Smoke", [0, 4, 0], comps=[
              {"type": "ParticleEmitter", "rate": 16, "duration": 14, "remove_when_finished": True, "lifetime": 5,
               "speed": 4, "spread": 15, "size": 3, "size_end": 8, "color": [0.15, 0.15, 0.15, 0.7],
               "color_end": [0.3, 0.3, 0.3, 0], "shape_radius": 3, "max_particles": 120}])]
    ps += _sheets(rnd, 5, ["WhitePaint", "Burnt", "FuelRed"], (3, 6, 3), 3.0, mass=1.5)
    _broken("BrokenFuelTank", 40, ps, life=24)


def camp_templates():
    kids = [mesh("Walls", "box", "HangarGreen", [0, 1.8, 0], [14, 3.6, 7]),
            mesh("Roof", "prism", "MetalRust", [0, 4.2, 0], [14.6, 1.2, 7.6]),
            mesh("Door", "box", "WoodDark", [0, 1.1, -3.52], [1.4, 2.2, 0.06])]
    for i, x in enumerate([-5, -2.5, 2.5, 5]):
        kids.append(mesh("Window%d" % i, "box", "WindowLit", [x, 2.2, -3.52], [1.2, 0.8, 0.06]))
    vanishing("Barracks", "BrokenBarracks", [0, 2.4, 0], [14.4, 4.8, 7.4], kids)
    rnd = random.Random(65)
    ps = [mesh("Floor", "box", "Concrete", [0, 0.1, 0], [14, 0.2, 7])]
    ps += _sheets(rnd, 7, ["HangarGreen", "MetalRust", "WoodDark"], (6, 4, 3), 3.0, mass=1.5)
    _broken("BrokenBarracks", 40, ps, life=22)

    kids = [mesh("Canvas", "prism", "Canvas", [0, 1.4, 0], [4.4, 2.8, 6]),
            mesh("Flap", "box", "WoodDark", [0, 0.9, -3.02], [1.0, 1.8, 0.05])]
    vanishing("Tent", "BrokenTent", [0, 1.4, 0], [4.6, 2.8, 6.2], kids)
    ps = [piece("Canvas%d" % i, "box", "Canvas", [(-1) ** i * 1.2, 1.6 + i * 0.4, 0], [2.4, 0.06, 3.0],
                [20 * i, 40 * i, 30], mass=0.4, life=10) for i in range(3)]
    ps.append(piece("Pole", "cylinder", "WoodDark", [0, 1.5, 0], [0.12, 2.8, 0.12], [70, 0, 0], mass=0.3, life=10))
    _broken("BrokenTent", 10, ps, life=14)


def runway(lv, name, a, b, width=40):
    """A runway from a to b with its centre line, threshold bars and edge lights."""
    lv.deco(strip(name, "Tarmac", a, b, width, 0.04))
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    ux, uz = dx / n, dz / n
    kids = []
    # Dashes of the centre line, every 40 m.
    for i in range(int(n // 40)):
        t = 20 + i * 40
        kids.append(strip("Dash%d" % i, "RunwayPaint", (a[0] + ux * t, a[1] + uz * t),
                          (a[0] + ux * (t + 20), a[1] + uz * (t + 20)), 1.2, 0.06))
    # Threshold bars at both ends.
    for end, (ex, ez, s) in enumerate([(a[0], a[1], 1), (b[0], b[1], -1)]):
        for k in range(6):
            off = (k - 2.5) * width / 7
            px, pz = ex + ux * s * 12 - uz * off, ez + uz * s * 12 + ux * off
            kids.append(strip("Bar%d%d" % (end, k), "RunwayPaint", (px, pz), (px + ux * s * 24, pz + uz * s * 24),
                              2.4, 0.06))
    # Edge lights every 50 m.
    for i in range(int(n // 50) + 1):
        t = i * 50
        for side in (-1, 1):
            kids.append(mesh("Light%d%s" % (i, "lr"[side > 0]), "sphere", "RunwayLight",
                             [a[0] + ux * t - uz * side * (width / 2 + 1), 0.3, a[1] + uz * t + ux * side * (width / 2 + 1)],
                             [0.5, 0.5, 0.5], shadow=False))
    lv.deco(obj(name + "Markings", [0, 0, 0], children=kids))


def pad(lv, name, x, z, size=14, yaw=0):
    """A concrete pad kept clear at (x, z) for what will stand there later."""
    lv.pad(name, x, z, yaw)
    lv.deco(patch(name, "PadConcrete", x, z, size, size, yaw, 0.05))


def army_camp(lv, x, z, yaw=0, tents=6):
    """An army camp: barracks, a row of tents and a flagpole inside a perimeter."""
    at = local_frame(x, z, yaw)
    lv.deco(patch("CampGround", "Dirt", x, z, 90, 70, yaw, 0.035))
    for i, lx in enumerate([-22, 0, 22]):
        bx, bz = at(lx, 18)
        lv.put("Barracks", bx, bz, yaw)
    for i in range(tents):
        tx, tz = at(-30 + i * 12, -10)
        lv.put("Tent", tx, tz, yaw)
    fx, fz = at(36, -26)
    lv.deco(obj("CampFlag", [fx, 0, fz], children=[
        mesh("Pole", "cylinder", "Metal", [0, 5, 0], [0.2, 10, 0.2]),
        mesh("Flag", "box", "FuelRed", [1.2, 9, 0], [2.4, 1.4, 0.05])]))
