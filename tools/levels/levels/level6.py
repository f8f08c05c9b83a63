"""LEVEL6, the power valley: a hazy summer noon over rolling ground, a
highway up the valley with a lay-by, the valley line of pylons beside it
into a substation whose live yard cuts the clock short, lines on from there
to the turbine ridge and west over the hills, and solar fields both sides of
the highway."""
import random

from features import bonus_sets, farmsteads, life, power, solar, trees, trucks, vehicles
from lib.level import Level
from lib.moods import mood
from lib.terrain import Hills

LEVEL6_HILLS = 4.0  # amplitude: gentle enough for the solar rows on the slopes
LEVEL6_SEED = 606


def build():
    lv = Level(6, mood("hazy power valley",
                       "A power valley at a hazy summer noon: a highway down the valley, a substation with its "
                       "live yard, pylon lines to the turbine ridge and solar fields on the slopes."),
               True, 200, 2500, (-50, -300), 0)
    rnd = random.Random(606)
    lv.task = "Black out the valley"
    lv.hills = Hills(LEVEL6_HILLS, 130, LEVEL6_SEED)
    lv.deco(lv.hills.ground("HillGreen"))
    # The highway runs straight up the valley (traffic drives it later),
    # with a lay-by on its east side where cars and a lorry stand; the
    # valley line runs beside it to the substation.
    highway = [(-80, -330), (-80, 330)]
    lv.deco(lv.hills.path("Highway", "Road", highway, 14))
    lv.deco(lv.hills.path("CentreLine", "RoadLine", highway, 0.5, lift=0.2))
    layby = [(-62, -40), (-62, 40)]
    lv.deco(lv.hills.path("LayBy", "Pavement", layby, 10, lift=0.17))
    access = [(-80, 60), (20, 40), (50, 20)]
    lv.deco(lv.hills.path("SubstationRoad", "Road", access, 7, lift=0.16))
    colors = ["CarBlue", "CarWhite", "CarRed", "CarYellow", "CarGreen", "CarWhite"]
    for i in range(6):
        vehicles.car(lv, -62, -32 + i * 11, 0, colors[i])
    trucks.truck(lv, -62, 36, 0, "CarRed")

    # The substation east of the highway: three transformers in front of the
    # live yard; the valley line comes up beside the highway into it, the
    # ridge line leaves it north-east for the turbines.
    lv.place("Substation", 60, 20, 40)
    power.substation(lv, 60, 20, 0)
    # The engineers' cars in front of the yard.
    vehicles.car(lv, 30, -22, 90, "CarWhite")
    vehicles.car(lv, 90, -22, 270, "CarYellow")
    valley = [(-45, -300), (-45, -60), (-10, -40), (20, -40)]
    ridge_line = [(95, 65), (140, 140), (160, 230)]
    # The west line crosses the highway between two pylons either side of it.
    west = [(20, 75), (-40, 110), (-64, 120), (-96, 132), (-150, 150), (-250, 180)]
    power.line(lv, valley)
    power.line(lv, ridge_line)
    power.line(lv, west)

    # The turbines stand along the ridge east of the valley, solar fields on
    # both sides of the highway.
    ridge = [(170, -230 + i * 45) for i in range(10)]
    for x, z in ridge:
        lv.put("Windturbine", x, z, 0)
    lv.place("SolarEast", 20, -170, 40)
    solar.park(lv, 20, -170, 5, 6, 0, spacing=(6.0, 6.5))
    lv.place("SolarWest", -140, -120, 40)
    solar.park(lv, -140, -120, 5, 6, 0, spacing=(6.0, 6.5))
    solar.park(lv, -140, 90, 3, 6, 0, spacing=(6.0, 6.5))

    # A farm and a few houses of the valley.
    farmsteads.farm(lv, -220, -230, 30, "WallYellow", barns=1, sheds=1, silos=1)
    farmsteads.hamlet(lv, [(-140, 250, 180), (-115, 262, 200), (30, 220, 90)])
    vehicles.car(lv, 42, 212, 0, "CarGreen")
    vehicles.car(lv, 120, -200, 180, "CarBlue")
    # Lorries, buses and cars up and down the highway the whole day, in
    # three straight stretches each way; the engineers at the substation.
    life.way(lv, highway, 14)
    life.way(lv, access, 7)
    stretches = [(-80, -330), (-80, -110), (-80, 110), (-80, 330)]
    heavy = ("TrafficTruck", "TrafficCar", "TrafficBus", "TrafficCar")
    life.busy_route(lv, "HighwayNorth", stretches, 200, 10, heavy, side=2.6)
    life.busy_route(lv, "HighwaySouth", stretches[::-1], 200, 12, heavy[::-1], side=2.6)
    people = random.Random(6061)
    life.strollers(lv, people, 45, -30, 4, 8, (0, 180), ("Worker",))
    life.strollers(lv, people, -115, 255, 4, 8, (0, 180))
    for (x, z) in [(125, -75), (-200, 100), (220, 280)]:
        life.slab(lv, x, z, 40, 40)
    trees.scatter(lv, rnd, (-300, -300, 300, 300), 45,
                  avoid=[(60, 30, 40), (20, -170, 26), (-140, -120, 26), (-140, 90, 22), (-220, -230, 34),
                         (-50, -300, 30), (-128, 255, 26), (30, 220, 14)]
                        + [(x, z, 14) for x, z in ridge],
                  paths=[(highway, 14), (layby, 8), (access, 7), (valley, 8), (ridge_line, 6), (west, 6)])
    bonus_sets.place(lv, [(-240, -40), (240, 30), (100, -280), (-230, 40), (60, 290)], rnd)
    # This valley's own extra: a second row of panels in set 4.
    solar.park(lv, 110, -270, 1, 5, 0, into=4)
    lv.build()
