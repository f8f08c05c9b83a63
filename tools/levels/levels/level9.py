"""LEVEL9, the green county: a bright summer day over a county that has
everything: a village at the crossroads, the green country farm (Farm5)
along the east road, the farm shop with its fuel station (Farm6) along the
west road, a solar park by the north road and the power line beside it up
to the wind farm in the north."""
import math
import random

from features import aircraft, animals, bonus_sets, farmsteads, houses, life, power, solar, trees, vehicles
from lib.level import Level
from lib.map_pieces import patch, path
from lib.moods import mood
from lib.terrain import ground


def spaced(route, n):
    """`n` points evenly spaced along the polyline `route`."""
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(route, route[1:])]
    total = sum(lengths)
    out = []
    for k in range(n):
        d = total * k / (n - 1)
        for (a, b), seg in zip(zip(route, route[1:]), lengths):
            if d <= seg + 1e-9:
                t = d / seg
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            d -= seg
    return out


def build():
    lv = Level(9, mood("green summer county",
                       "A green county on a bright summer day: two farms, a farm shop with a fuel station, a "
                       "village at the crossroads, a solar park, a wind farm and the line between them."),
               True, 240, 2500, (0, -320), 0)
    rnd = random.Random(909)
    lv.task = "Wreck the whole county"
    lv.deco(ground("Grass", 760))
    for i, (x, z, w, d, m, r) in enumerate([(-170, -170, 120, 100, "Field", 6), (170, -180, 110, 90, "FieldGreen", -4),
                                            (-190, 170, 110, 100, "FieldPlowed", 3), (200, 200, 100, 90, "Field", 8),
                                            (-40, 220, 90, 60, "FieldGreen", 0)]):
        lv.deco(patch("Field%d" % i, m, x, z, w, d, r))
    # Two roads cross in the village; the power line follows the north road
    # through the county, the wind farm stands along it in the north, the
    # farms lie along the east and west roads.
    ns = [(0, -340), (0, 340)]
    ew = [(-340, 0), (340, 0)]
    lv.deco(path("NorthRoad", "Road", ns, 9))
    lv.deco(path("EastRoad", "Road", ew, 9, 0.055))
    # The county's through traffic takes the north road and the bypass north
    # of the village; the east and west roads are the farms' lanes.
    bypass = [(-340, 115), (340, 115)]
    lv.deco(path("Bypass", "Road", bypass, 10, 0.057))

    # The village at the crossroads, its houses and sheds along the roads.
    lv.place("Village", 0, 0, 60)
    farmsteads.hamlet(lv, [(-12, 26, 90), (12, 40, 270), (-12, 56, 90), (-26, -12, 0), (-50, 12, 180),
                           (26, 12, 180), (50, -12, 0), (-12, -30, 90)])
    for (x, z) in [(-74, -10), (74, 10), (-10, 80)]:
        lv.put("Shed", x, z, 0)
    vehicles.car(lv, 8, 20, 0, "CarBlue")
    vehicles.car(lv, -8, -40, 180, "CarWhite")
    # Farm5, the green country farm, along the east road; Farm6, the farm
    # shop with its fuel station, along the west road.
    lv.place("Farm5", 150, 8, 60)
    farmsteads.roadside_farm(lv, (90, 0), (230, 0), "WallGreen", "RoofTile", barns=1, sheds=2, silos=1)
    lv.place("Farm6", -160, -8, 60)
    farmsteads.roadside_farm(lv, (-90, 0), (-230, 0), "WallYellow", "RoofSlate", barns=1, sheds=2, silos=1)
    lv.put("FuelStation", -250, 16, 180)
    houses.house(lv, 110, -60, 0, "WallCream", "RoofSlate")

    # The solar park south-east of the village beside the road, a second
    # field across it.
    lv.place("SolarPark", 60, -170, 50)
    solar.park(lv, 60, -170, 5, 6, 0, spacing=(6.0, 6.5))
    lv.put("Shed", 30, -210, 0)
    lv.put("Shed", 90, -130, 0)
    solar.park(lv, -45, -220, 2, 6, 0, spacing=(6.0, 6.5))
    # The power line beside the north road, and the wind farm along it in
    # the north.
    line = [(20, -300), (20, -60), (20, 60), (20, 330)]
    power.line(lv, line, spacing=40)
    lv.place("WindFarm", -20, 230, 90)
    turbines = [(-22, 70 + i * 30) for i in range(9)]
    for x, z in turbines:
        lv.put("Windturbine", x, z, 0)
    lv.put("Shed", -40, 200, 30)
    keep = [(0, 0, 62), (110, -60, 14), (60, -170, 30), (-45, -220, 24), (0, -300, 30), (-250, 16, 20),
            (150, 0, 80), (-160, 0, 80)] + [(x, z, 14) for x, z in turbines]
    # Heavy traffic both ways on the north road and the bypass, in two
    # straight stretches each; helicopters cross the county all day.
    for route, width in [(ns, 9), (ew, 9), (bypass, 10)]:
        life.way(lv, route, width)
    mixed = ("TrafficCar", "TrafficTruck", "TrafficCar", "TrafficBus", "TrafficCar")
    north = [(0, -340), (0, 0), (0, 340)]
    east = [(-340, 115), (0, 115), (340, 115)]
    life.busy_route(lv, "NorthUp", north, 240, 8, mixed, side=2.2)
    life.busy_route(lv, "NorthDown", north[::-1], 240, 9, mixed[::-1], side=2.2)
    life.busy_route(lv, "BypassEast", east, 240, 8, mixed, side=2.4)
    life.busy_route(lv, "BypassWest", east[::-1], 240, 9, mixed[::-1], side=2.4)
    aircraft.flights(lv, "Helicopter", (-320, -260), (320, 240), [4, 54, 104, 154, 204])
    aircraft.flights(lv, "Helicopter", (300, -300), (-300, 200), [24, 84, 144, 204], name="FlightsWest")
    # Cows on Farm5's meadow, people in the village and at the farm shop.
    animals.farmland(lv, 160, -45, 70, 34, mat="GrassDark")
    animals.herd(lv, random.Random(9092), 160, -45, 6, 12)
    people = random.Random(9091)
    life.strollers(lv, people, -30, 30, 6, 14, (0, 180))
    life.strollers(lv, people, 30, -30, 5, 12, (90, 270))
    life.strollers(lv, people, -240, 30, 3, 5, (0, 180), ("Worker",))
    for (x, z) in [(-170, -170), (200, 200), (-200, 200), (200, -260)]:
        life.slab(lv, x, z, 60, 50)
    trees.scatter(lv, rnd, (-320, -320, 320, 320), 55, avoid=keep,
                  paths=[(ns, 30), (ew, 14), (line, 6), (bypass, 12)])
    bonus_sets.place(lv, [(220, -120), (200, 150), (-160, -130), (220, -250), (-200, 250)], rnd)
    # The county's own extras: a second fuel station in set 2, panels in set 3.
    lv.put("FuelStation", 270, 20, 180, into=2)
    solar.park(lv, -60, -180, 1, 4, 0, into=3)
    lv.build()
