"""LEVEL7, the mountain-forest farm: a storm over high rolling country, the
mountain farm (Farm4) with its barns and silos in a clearing, pine forest all
round, a valley road with the power line beside it, and the turbines along
the ridge above."""
import math
import random

from features import bonus_sets, farmsteads, houses, life, power, trees
from lib.level import Level
from lib.moods import mood
from lib.terrain import Hills

LEVEL7_HILLS = 8.0  # mountains: ground from 8 m below to 8 m above the ground object
LEVEL7_SEED = 707


def build():
    lv = Level(7, mood("stormy mountains",
                       "Mountain-forest farm country under a storm: the mountain farm in its clearing, pine "
                       "forest, a valley road with its power line, turbines along the ridge."),
               True, 200, 2500, (-40, -240), 0)
    rnd = random.Random(707)
    lv.task = "Storm the mountain farms"
    lv.hills = Hills(LEVEL7_HILLS, 190, LEVEL7_SEED)
    lv.deco(lv.hills.ground("GrassDark"))
    # The valley road winds north through the forest; the power line keeps
    # to its east side, pylon by pylon.
    road = [(-40, -330), (-40, -200), (-10, -100), (0, 0), (-30, 100), (-20, 200), (20, 320)]
    lv.deco(lv.hills.path("ValleyRoad", "Road", road, 8))
    line = [(-15, -300), (-15, -200), (15, -100), (25, 0), (0, 100), (10, 200), (45, 300)]
    power.line(lv, line, spacing=38)
    # Farm4, the mountain farm, in a clearing west of the road.
    lv.place("Farm4", -120, 30, 60)
    farmsteads.farm(lv, -120, 30, 90, "WallCream", "RoofSlate", barns=2, sheds=1, silos=2)
    farmsteads.farm(lv, 110, 140, 200, "BrickRed", "RoofSlate", barns=1, sheds=1, silos=2, bales=2)
    farmsteads.farm(lv, 80, -160, 340, "WallGreen", barns=1, sheds=1, silos=1, bales=0)
    lv.put("Barn", -150, -130, 20)
    houses.house(lv, -90, 220, 160, "WallYellow", "RoofSlate")
    # The turbines stand along the ridge east of the valley.
    ridge = [(150 + 40 * math.sin(t * 0.55), -270 + t * 50) for t in range(12)]
    for x, z in ridge:
        lv.put("Windturbine", x, z, 0)
    # Pine forest everywhere that is not road, farm or ridge.
    keep = [(-120, 30, 45), (110, 140, 36), (80, -160, 34), (-150, -130, 14), (-90, 220, 14), (-40, -240, 30)] \
        + [(x, z, 16) for x, z in ridge]
    # Timber lorries and cars climb and descend the valley road; people at
    # the farms; slabs in the high meadows.
    life.way(lv, road, 8)
    life.busy_route(lv, "RoadNorth", road, 200, 12, ("TrafficTruck", "TrafficCar"), side=2.0)
    life.busy_route(lv, "RoadSouth", road[::-1], 200, 15, ("TrafficCar", "TrafficCar", "TrafficTruck"), side=2.0)
    people = random.Random(7071)
    life.strollers(lv, people, -112, 22, 5, 10, (0, 90, 180, 270), ("Villager", "Worker"))
    life.strollers(lv, people, 104, 132, 3, 6, (20, 200))
    for (x, z) in [(-220, -180), (200, -250), (-230, 230)]:
        life.slab(lv, x, z, 50, 50)
    trees.scatter(lv, rnd, (-300, -300, 300, 300), 110, kinds=("Pine", "Pine", "Tree"), avoid=keep,
                  paths=[(road, 8), (line, 7)])
    bonus_sets.place(lv, [(-220, -60), (-200, 140), (230, 60), (-230, -230), (60, 250)], rnd)
    # The mountain's own extra: a third farm's barn high on the ridge in set 1.
    lv.put("Barn", 210, -40, 0, into=1)
    lv.build()
