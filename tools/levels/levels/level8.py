"""LEVEL8, the cold coast: a grey day on a northern shore, a fishing harbour
with piers, cranes, warehouses and boats, the village above it, a power line
down to the harbour, turbines on the headland and an offshore wind farm in
two rows; the open sea to the north-east is kept clear for the liner, its
lifeboats and the icebergs."""
import random

from features import bonus_sets, coast, farmsteads, houses, life, power, sea, trees
from lib.level import Level
from lib.map_pieces import patch, path
from lib.moods import mood
from lib.terrain import ground

SHORE = 30  # the coast runs east-west along z = SHORE; the sea lies north of it


def build():
    lv = Level(8, mood("grey coast",
                       "A cold coast on a grey day: a fishing harbour with piers, cranes and boats, the village "
                       "above it, turbines on the headland and offshore, open sea to the north-east."),
               True, 200, 2500, (-60, -60), 0)
    rnd = random.Random(808)
    lv.task = "Wreck the cold coast"
    lv.deco(ground("GrassDry"))
    lv.deco(patch("Moor", "HillGreen", 120, -160, 200, 120, 5))
    # The sea: all of the map north of the shore.
    coast.sea(lv, -350, SHORE, 350, 350)
    coast.beach(lv, "Beach", (-350, SHORE - 6), (350, SHORE - 6), 16)
    # Room for the sinking liner, its lifeboats and the icebergs, far out in
    # the north-east: nothing stands here.
    lv.pad("LinerWater", 170, 260, 0)
    lv.place("OpenSea", 170, 260, 90)
    # The harbour: three piers, two cranes, warehouses on the quay, boats
    # moored along the piers.
    lv.place("Harbour", -130, SHORE + 20, 70)
    lv.deco(patch("Quay", "Concrete", -130, SHORE - 14, 150, 26, 0, 0.05))
    for i, x in enumerate([-190, -130, -70]):
        end = coast.pier(lv, "Pier%d" % i, x, SHORE, 60, 0)
        coast.boat(lv, x + 7, SHORE + 22, 0, "HullRed" if i % 2 == 0 else "HullBlue")
        coast.boat(lv, x - 7, SHORE + 42, 180, "HullBlue" if i % 2 == 0 else "HullRed")
    coast.crane(lv, "CraneWest", -160, SHORE - 10, 0)
    coast.crane(lv, "CraneEast", -100, SHORE - 10, 0)
    for i, x in enumerate([-200, -160, -120]):
        lv.put("Warehouse", x, SHORE - 40, 0)
    # The fishing village on the slope above the harbour.
    village = [(-230, -60, 0), (-205, -64, 10), (-180, -70, 0), (-150, -78, 350), (-120, -76, 0), (-90, -70, 15),
               (-210, -100, 180), (-170, -106, 190), (-130, -110, 180)]
    farmsteads.hamlet(lv, village, walls=("WallBlue", "WallCream", "WallYellow", "BrickRed", "WallGreen"))
    for (x, z) in [(-250, -104), (-100, -104), (-60, -60)]:
        lv.put("Shed", x, z, rnd.uniform(0, 90))
    village_road = [(-320, -88), (-60, -88), (-20, -40), (0, SHORE - 12)]
    lv.deco(path("VillageRoad", "Road", village_road, 8))
    lv.deco(path("QuayRoad", "Road", [(-210, SHORE - 28), (-20, SHORE - 28)], 7))
    lv.deco(path("InlandRoad", "Road", [(-60, -330), (-60, -88)], 8))

    # The power line comes over the moor from the south-east to the harbour.
    # It crosses the village road between two pylons either side of it.
    line = [(140, -320), (90, -230), (40, -150), (-10, -80), (-55, -45), (-60, -20)]
    power.line(lv, line)
    # Turbines on the headland in the west and the wind farm offshore.
    for x, z in [(-300, 10), (-300, -40), (-270, -130), (-300, -180)]:
        lv.put("Windturbine", x, z, 0)
    for row, z in enumerate([SHORE + 70, SHORE + 120]):
        for i in range(5):
            lv.put("Windturbine", -10 + i * 55 + row * 25, z, 0)
    # A farm inland.
    farmsteads.farm(lv, 150, -60, 0, "WallCream", "RoofSlate", barns=1, sheds=1, silos=1)
    houses.house(lv, 240, -20, 200, "WallBlue")
    # Out on the open water the liner sails its circle until, a little over a
    # minute in, it strikes an iceberg, launches its lifeboats and goes down;
    # more icebergs drift off its course.
    ship = sea.liner(lv, 170, 260, 200)
    sea.iceberg_ahead(lv, ship, 70.0)
    for x, z in [(170, 262), (55, 300), (290, 205)]:
        sea.iceberg(lv, x, z)
    # Traffic through the village, down to the harbour and in from the south;
    # dockers on the quay, villagers in the streets.
    inland = [(-60, -330), (-60, -88)]
    for route, width in [(village_road, 8), (inland, 8), ([(-210, SHORE - 28), (-20, SHORE - 28)], 7)]:
        life.way(lv, route, width)
    life.busy_route(lv, "VillageDown", village_road, 200, 13, ("TrafficCar", "TrafficTruck", "TrafficCar"), side=2.0)
    life.busy_route(lv, "VillageUp", village_road[::-1], 200, 15, side=2.0)
    life.busy_route(lv, "InlandIn", inland, 200, 14, ("TrafficCar", "TrafficBus"), side=2.0)
    life.busy_route(lv, "InlandOut", inland[::-1], 200, 14, side=2.0)
    people = random.Random(8081)
    life.strollers(lv, people, -140, SHORE - 16, 6, 20, (0, 180), ("Worker",))
    life.strollers(lv, people, -170, -88, 6, 25, (0, 180))
    for (x, z) in [(120, -170), (220, -280), (-250, -250)]:
        life.slab(lv, x, z, 50, 40)
    trees.scatter(lv, rnd, (-300, -300, 300, SHORE - 20), 35, kinds=("Pine",),
                  avoid=[(-140, -60, 110), (150, -60, 36), (240, -20, 14), (-60, -60, 30), (-290, -80, 30)],
                  paths=[(village_road, 7), (line, 6), ([(-60, -330), (-60, -88)], 7)])
    bonus_sets.place(lv, [(220, -230), (60, -30), (-220, -230), (250, -110), (-20, -280)], rnd)
    # The coast's own extras: more boats moored in set 2, a warehouse in set 4.
    coast.boat(lv, -40, SHORE + 30, 90, "HullBlue", into=2)
    lv.put("Warehouse", -250, SHORE - 30, 0, into=4)
    lv.build()
