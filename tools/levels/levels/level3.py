"""LEVEL3, the town: a grid of streets at noon, parked cars, and a fuel
station at the edge of town."""
import random

from features import bonus_sets, houses, life, trees, vehicles
from lib.level import Level
from lib.map_pieces import patch, path, strip
from lib.terrain import ground


def build():
    mood = {"description": "A small town at noon: a grid of streets, parked cars and a fuel station "
                           "at the edge of town.",
            "environment": {"sun_direction": [0.15, -0.95, 0.2], "sun_color": [1.0, 0.98, 0.92, 1],
                            "ambient": [0.45, 0.47, 0.52, 1], "sky_top": [0.22, 0.48, 0.92, 1],
                            "sky_horizon": [0.78, 0.88, 0.98, 1], "fog_color": [0.82, 0.88, 0.96, 1],
                            "fog_start": 220, "fog_end": 800,
                            # Noon: the sun high, small clouds in a deep blue sky.
                            "sun_size": 0.9, "cloud_cover": 0.22, "cloud_color": [1.0, 1.0, 1.0, 1],
                            "cloud_shadow": [0.70, 0.74, 0.82, 1], "cloud_height": 300, "cloud_shade": 0.35,
                            "wind": [3, 1]}}
    lv = Level(3, mood, True, 150, 0, (-10, -200), 0)
    rnd = random.Random(303)
    lv.task = "Tear through the town"
    lv.deco(ground("Grass"))
    lv.deco(patch("TownGround", "Pavement", 0, 20, 260, 240, 0, 0.02))
    streets_x = [-100, -30, 40, 110]
    streets_z = [-80, -10, 60, 130]
    for i, x in enumerate(streets_x):
        lv.deco(strip("AvenueNS%d" % i, "Road", (x, -110), (x, 150), 10, 0.05))
    for i, z in enumerate(streets_z):
        lv.deco(strip("StreetEW%d" % i, "Road", (-130, z), (140, z), 10, 0.055))
    lv.deco(path("Highway", "Road", [(-10, -300), (-10, -110)], 12))
    lv.deco(strip("CentreLine", "RoadLine", (-10, -300), (-10, -115), 0.5, 0.07))
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen", "BrickRed"]
    k = 0
    for bx in range(3):
        for bz in range(3):
            cx = (streets_x[bx] + streets_x[bx + 1]) / 2
            cz = (streets_z[bz] + streets_z[bz + 1]) / 2
            if (bx, bz) == (1, 1):
                lv.deco(patch("TownSquare", "GrassDark", cx, cz, 50, 50, 0, 0.04))
                lv.put("Tree", cx - 12, cz - 12)
                lv.put("Tree", cx + 12, cz + 12)
                continue
            if (bx + bz) % 2 == 0:
                houses.house(lv, cx - 14, cz, 90, walls[k % 5], "RoofSlate" if k % 2 else "RoofTile")
                houses.house(lv, cx + 14, cz, 270, walls[(k + 2) % 5])
            else:
                houses.house(lv, cx, cz - 14, 0, walls[k % 5])
                lv.put("Shed", cx + 14, cz + 14)
            k += 1
    colors = ["CarBlue", "CarYellow", "CarWhite", "CarGreen", "CarRed"]
    spots = [(-96, -40, 0), (-26, 20, 180), (44, -50, 0), (106, 30, 180), (-60, 64, 90), (10, 126, 270),
             (76, 134, 90), (-100, 100, 0), (116, -70, 180)]
    for i, (x, z, yaw) in enumerate(spots):
        vehicles.car(lv, x, z, yaw, colors[i % 5])
    lv.put("FuelStation", 30, -150, 180)
    vehicles.car(lv, 22, -165, 90, "CarWhite")
    # Traffic: cars and a bus on the highway into town and along the streets,
    # each lane one straight run kept busy for the whole clock; the parked
    # cars stand clear of the lanes.
    life.busy_road(lv, "HighwayIn", (-12.5, -300), (-12.5, -86), 150, 11)
    life.busy_road(lv, "HighwayOut", (-7.5, -86), (-7.5, -300), 150, 13, ("TrafficCar", "TrafficCar", "TrafficBus"))
    for name, a, b, gap in [("AvenueWest", (-32.5, 150), (-32.5, -110), 12),
                            ("AvenueEast", (37.5, 150), (37.5, -110), 12),
                            ("StreetSouth", (-130, -82.5), (140, -82.5), 14),
                            ("StreetNorth", (140, 57.5), (-130, 57.5), 14)]:
        life.busy_road(lv, name, a, b, 150, gap)
    # Townsfolk on the square and along the streets.
    people = random.Random(3031)
    life.strollers(lv, people, 5, 25, 8, 14, (0, 90, 180, 270))
    life.strollers(lv, people, -65, 95, 4, 6, (0, 180))
    life.strollers(lv, people, 75, -45, 4, 6, (90, 270), ("Villager", "Worker"))
    life.way(lv, [(-10, -300), (-10, -110)], 12)
    for (x, z) in [(-200, 60), (200, -60), (180, 200), (-200, -220)]:
        life.slab(lv, x, z, 60, 60)
    trees.scatter(lv, rnd, (-280, -280, 280, 280), 45, avoid=[(0, 20, 150), (-10, -200, 30), (30, -150, 30)],
                  paths=[([(-10, -300), (-10, -110)], 9)])
    # "Well done" on the town square; by the fuel station, that it takes an EF3.
    lv.place("level3A", 5, 25, 30)
    lv.place("level3B", 30, -150, 22)
    bonus_sets.place(lv, [(-200, -120), (190, 80), (180, -160), (-210, 130), (0, 230)], rnd)
    lv.build()
