"""LEVEL4, the wind farm: rolling hills on a windy, overcast day, a hamlet, a
ring road with parked cars, and turbines just outside it."""
import math
import random

from features import bonus_sets, houses, life, trees, vehicles
from lib.level import Level
from lib.terrain import Hills

LEVEL4_HILLS = 4.5  # amplitude: ground from 4.5 m below to 4.5 m above the ground object
LEVEL4_SEED = 181  # the start lies in a hollow: nothing stands more than a metre below it


def build():
    mood = {"description": "A wind farm on rolling hills on a windy, overcast day: a hamlet, "
                           "a ring road with parked cars, and turbines on the ridges.",
            "environment": {"sun_direction": [-0.3, -0.7, 0.6], "sun_color": [0.86, 0.88, 0.92, 1],
                            "ambient": [0.42, 0.45, 0.50, 1], "sky_top": [0.45, 0.52, 0.62, 1],
                            "sky_horizon": [0.74, 0.78, 0.82, 1], "fog_color": [0.70, 0.74, 0.78, 1],
                            "fog_start": 120, "fog_end": 520,
                            # Windy hills: broken grey cloud racing over, their shadows with it.
                            "sun_size": 0.8, "cloud_cover": 0.55, "cloud_color": [0.90, 0.91, 0.93, 1],
                            "cloud_shadow": [0.50, 0.53, 0.60, 1], "cloud_height": 220, "cloud_shade": 0.42,
                            "wind": [16, 7]}}
    lv = Level(4, mood, True, 180, 2500, (0, -60), 0)
    rnd = random.Random(404)
    lv.task = "Topple the wind farm"
    # Hills a few metres high: the tornado keeps the height of its start, and
    # its EXPLODE capsule (2 m below to 34 m above it) still meets what stands
    # in the valleys. The seed puts the start low, so nothing is out of reach.
    lv.hills = Hills(LEVEL4_HILLS, 90, LEVEL4_SEED)
    lv.deco(lv.hills.ground("GrassDry"))
    ring = [(110 * math.sin(math.radians(a)), 110 * math.cos(math.radians(a))) for a in range(0, 361, 10)]
    lv.deco(lv.hills.path("RingRoad", "Road", ring, 9))
    # The turbines stand just outside the ring road, so one lap of the ring
    # passes every turbine and every parked car.
    turbines = [(150 * math.sin(math.radians(a)), 150 * math.cos(math.radians(a)))
                for a in range(8, 360, 33)]
    for i, (x, z) in enumerate(turbines):
        lv.put("Windturbine", x, z, 0)
    hamlet = [(-20, 20, 0), (14, 24, 90), (-30, -14, 180), (24, -20, 270), (-2, 48, 0), (40, 4, 90)]
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen", "BrickRed", "WallCream"]
    for i, (x, z, yaw) in enumerate(hamlet):
        houses.house(lv, x, z, yaw, walls[i], "RoofSlate" if i % 2 else "RoofTile")
    for (x, z, yaw) in [(-90, 100, 0), (140, -30, 90), (-120, -120, 45)]:
        houses.house(lv, x, z, yaw, "WallCream", "RoofSlate")
    lv.put("Shed", 5, -40)
    colors = ["CarBlue", "CarYellow", "CarWhite", "CarGreen", "CarRed"]
    for i, deg in enumerate(range(15, 360, 36)):
        a = math.radians(deg)
        x, z = 116 * math.sin(a), 116 * math.cos(a)
        vehicles.car(lv, x, z, deg + 90, colors[i % 5])
    # A farm lane west of the ring, along the one stretch of the hills
    # straight and even enough for traffic: tractors' lorries and cars both ways.
    lane = [(-164, -300), (-164, -40)]
    lv.deco(lv.hills.path("FarmLane", "Dirt", lane, 7, lift=0.12))
    life.busy_road(lv, "LaneNorth", (-165.7, -212), (-165.7, -82), 180, 12, ("TrafficCar", "TrafficTruck"))
    life.busy_road(lv, "LaneSouth", (-162.3, -82), (-162.3, -212), 180, 14)
    # Flocks on the hillsides: one walks up to the tornado wherever it goes,
    # the other turns to face it and backs away; the hamlet's people walk
    # between the houses.
    animals = random.Random(4041)
    for _ in range(8):
        lv.put("LivingSheep", -215 + animals.uniform(-9, 9), 20 + animals.uniform(-7, 7), animals.uniform(0, 360))
    for _ in range(6):
        lv.put("LivingSheep", 215 + animals.uniform(-8, 8), 80 + animals.uniform(-6, 6), animals.uniform(0, 360),
               {"ANIMALmove": {"MoveAnimal": -0.6}})
    life.strollers(lv, animals, 5, 15, 6, 14, (0, 90, 180, 270))
    # The level's own places, the hamlet and the wind farm's northern ridge:
    # their flags drop no message down.
    lv.place("level4A", 5, 15, 45)
    lv.place("level4B", 0, 150, 30)
    life.way(lv, ring, 9)
    life.way(lv, lane, 7)
    for (x, z) in [(-230, -230), (230, -200), (220, 230), (-240, 230)]:
        life.slab(lv, x, z, 60, 60)
    trees.scatter(lv, rnd, (-280, -280, 280, 280), 30, kinds=("Pine",),
                  avoid=[(x, z, 24) for x, z in turbines] + [(0, 0, 70), (0, -60, 30), (-215, 20, 14), (215, 80, 12)],
                  paths=[(ring, 9), (lane, 8)])
    bonus_sets.place(lv, [(-90, 60), (80, 80), (90, -90), (-100, -60), (-240, 120)], rnd)
    lv.build()
