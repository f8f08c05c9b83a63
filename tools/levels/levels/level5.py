"""LEVEL5, the solar farmland: golden late-afternoon fields round a large
solar park, Irene's country farm (Farm2) in the west and Donald's farm
(Farm3) up the lane in the north, a hamlet on the county road
and pastures with cows and sheep."""
import random

from features import animals, bonus_sets, farmsteads, houses, life, sheep, solar, trees
from lib.level import Level
from lib.map_pieces import fence, patch, path, strip
from lib.moods import mood
from lib.objects import mesh
from lib.terrain import ground


def build():
    lv = Level(5, mood("golden solar fields",
                       "Farmland in golden late-afternoon light round a large solar park: two farms, a hamlet "
                       "on the county road, pastures with cows and sheep."),
               True, 180, 2500, (0, -215), 0)
    rnd = random.Random(505)
    lv.task = "Wreck the solar farmland"
    lv.deco(ground("GrassDry"))
    lv.deco(patch("WheatWest", "Field", -190, -40, 110, 150, 4))
    lv.deco(patch("WheatNorth", "Field", 170, 170, 140, 90, -6))
    lv.deco(patch("Ploughed", "FieldPlowed", -60, 140, 120, 70, 8))
    lv.deco(patch("GreenEast", "FieldGreen", 210, -170, 110, 90, 0))
    lv.deco(patch("ParkGravel", "Dirt", 100, -30, 130, 100, 0, 0.032))
    # The county road runs east-west; a lane leaves it north to the farms.
    road = [(-320, -125), (-120, -125), (0, -120), (150, -110), (320, -100)]
    lane = [(0, -120), (0, -60), (-20, 40), (-10, 120), (70, 185), (150, 195)]
    west_track = [(-20, 40), (-60, 42), (-200, 52)]
    start_track = [(0, -260), (0, -120)]
    lv.deco(path("CountyRoad", "Road", road, 9))
    lv.deco(path("FarmLane", "Dirt", lane, 5, 0.06))
    lv.deco(path("WestTrack", "Dirt", west_track, 4, 0.06))
    lv.deco(path("StartTrack", "Dirt", start_track, 4, 0.055))
    lv.deco(mesh("Pond", "cylinder", "Water", [-80, 0.02, 60], [34, 0.1, 22], shadow=False))

    # The solar park east of the lane: 6 rows of 8 tables, a service track
    # through the middle, fenced round.
    lv.place("SolarPark", 100, -30, 70)
    solar.park(lv, 100, -30, 6, 8, 0, spacing=(7.0, 7.5), gaps={(2, 3), (2, 4)})
    lv.deco(strip("ParkTrack", "Dirt", (40, -30), (160, -30), 4, 0.045))
    for i, (a, b) in enumerate([((62, -58), (138, -58)), ((138, -58), (138, -2)), ((138, -2), (62, -2)),
                                ((62, -2), (62, -58))]):
        lv.deco(fence("ParkFence%d" % i, a, b, 12))

    # Farm2, Irene's country farm, in the west, with its pasture.
    lv.place("Farm2", -130, 47, 60)
    farmsteads.roadside_farm(lv, west_track[1], west_track[2], "WallYellow", "RoofTile", barns=1, sheds=2, silos=1)
    farmsteads.pasture(lv, rnd, "PastureWest", -130, 105, 70, 44, cows=5, sheep=0)
    # Farm3, Donald's farm, up the lane in the north.
    lv.place("Farm3", 30, 150, 55)
    farmsteads.roadside_farm(lv, lane[3], lane[4], "WallCream", "RoofSlate", barns=1, sheds=2, silos=2)
    farmsteads.pasture(lv, rnd, "PastureNorth", -70, 190, 60, 40, cows=0, sheep=9)

    # The hamlet along the county road, and outlying houses and sheds.
    farmsteads.hamlet(lv, [(-150, -116, 180), (-126, -134, 0), (-102, -115, 180), (-78, -132, 0),
                           (-54, -113, 180)])
    lv.put("Shed", -166, -134, 20)
    lv.put("Shed", -30, -130, 0)
    # Cottages along the lane between the road and the farms.
    houses.house(lv, -11, -20, 270, "WallBlue")
    houses.house(lv, -26, 80, 90, "WallGreen", "RoofSlate")
    lv.put("Shed", 9, -80, 0)
    houses.house(lv, -230, -160, 90, "BrickRed")
    for i in range(4):
        lv.put("HayBale", 150 + i * 9, 190 + (i % 2) * 6)

    # The pastures come alive: Irene's cows flee the tornado over their
    # field, Donald's sheep walk up to it.
    animals.farmland(lv, -130, 105, 70, 44, mat="GrassDark")
    life.come_alive(lv, -130, 105, 40)
    life.come_alive(lv, -70, 190, 34)
    # Traffic along the county road both ways, past the hamlet.
    life.way(lv, road, 9)
    life.way(lv, lane, 5)
    life.busy_route(lv, "CountyEast", road, 180, 12, ("TrafficCar", "TrafficCar", "TrafficTruck"), side=2.2)
    life.busy_route(lv, "CountyWest", road[::-1], 180, 14, side=2.2)
    # Villagers in the hamlet and at the farms, farmhands in the park.
    people = random.Random(5051)
    life.strollers(lv, people, -100, -108, 5, 18, (0, 180))
    life.strollers(lv, people, -140, 40, 4, 8, (0, 180), ("Villager", "Worker"))
    life.strollers(lv, people, 30, 170, 3, 6, (0, 180))
    life.strollers(lv, people, 100, -30, 4, 4, (0, 180), ("Worker",))
    for (x, z) in [(-200, -40), (195, 150), (210, -190), (-60, 140)]:
        life.slab(lv, x, z, 50, 40)
    keep = [(100, -30, 75), (-130, 105, 40), (-70, 190, 34),
            (-100, -124, 70), (-11, -20, 14), (-26, 80, 14), (9, -80, 10), (-230, -155, 20), (0, -215, 26),
            (-80, 60, 24)]
    trees.scatter(lv, rnd, (-290, -280, 290, 280), 55, avoid=keep,
                  paths=[(road, 14), (lane, 14), (west_track, 14), (start_track, 5)])
    bonus_sets.place(lv, [(-250, 40), (250, -40), (-230, -230), (250, 240), (-60, -220)], rnd)
    # The solar farmland's own extras: a flock with the herd in set 3, a
    # second row of panels by the silo row in set 4.
    sheep.flock(lv, rnd, -205, -215, 8, into=3)
    solar.park(lv, 250, 215, 1, 6, 0, into=4)
    lv.build()
