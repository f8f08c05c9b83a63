"""LEVEL1, the first farm: open fields on a spring morning, a dirt road and a
pond, farmhouses and sheds scattered so the tornado must travel."""
import random

from features import bonus_sets, houses, trees
from lib.level import Level
from lib.map_pieces import fence, patch, path
from lib.objects import mesh
from lib.terrain import ground


def build():
    mood = {"description": "A single farm in open fields on a spring morning: a dirt road, a pond, "
                           "farmhouses and sheds scattered so the tornado must travel.",
            "environment": {"sun_direction": [0.55, -0.45, 0.35], "sun_color": [1.0, 0.86, 0.68, 1],
                            "ambient": [0.42, 0.42, 0.48, 1], "sky_top": [0.38, 0.58, 0.88, 1],
                            "sky_horizon": [0.98, 0.82, 0.70, 1], "fog_color": [0.92, 0.84, 0.78, 1],
                            "fog_start": 160, "fog_end": 650,
                            # Morning: a low warm sun, a few fair-weather clouds.
                            "sun_size": 1.2, "cloud_cover": 0.32, "cloud_color": [1.0, 0.95, 0.88, 1],
                            "cloud_shadow": [0.66, 0.62, 0.66, 1], "cloud_height": 260, "cloud_shade": 0.3,
                            "wind": [5, 2]}}
    lv = Level(1, mood, True, 120, 0, (0, -150), 0)
    rnd = random.Random(101)
    lv.task = "Wreck the farm"
    lv.deco(ground("Grass"))
    lv.deco(patch("FieldWheat", "Field", -110, 40, 120, 90, 5))
    lv.deco(patch("FieldPlowed", "FieldPlowed", 120, -40, 100, 110, -8))
    lv.deco(patch("FieldGreen", "FieldGreen", 100, 140, 130, 70, 3))
    lv.deco(patch("Meadow", "GrassDry", -120, -130, 110, 80, 0))
    road = [(-300, -60), (-120, -40), (-20, 0), (40, 40), (120, 70), (300, 90)]
    track = [(-20, 0), (-10, 60), (-30, 130)]
    lv.deco(path("DirtRoad", "Dirt", road, 7))
    lv.deco(path("FarmTrack", "Dirt", track, 4, 0.06))
    lv.deco(mesh("Pond", "cylinder", "Water", [50, 0.02, -70], [46, 0.1, 30], shadow=False))
    lv.deco(mesh("PondBank", "cylinder", "Sand", [50, 0.01, -70], [52, 0.08, 36], shadow=False))
    lv.deco(fence("FenceNorth", (-60, 20), (20, 28), 12))
    lv.deco(fence("FenceField", (60, 10), (160, 20), 14))
    # The farm in the middle, and outlying houses and sheds.
    houses.house(lv, -10, 20, 0)
    lv.put("Barn", -34, 34, 90)
    lv.put("Shed", 8, 36, 10)
    lv.put("Silo", -44, 54)
    houses.house(lv, 130, 80, 90, "WallBlue")
    lv.put("Shed", 150, 62, 0)
    houses.house(lv, -140, -30, 0, "WallYellow", "RoofSlate")
    lv.put("Shed", -160, -50, 30)
    houses.house(lv, -40, 150, 180, "WallGreen")
    houses.house(lv, 160, -120, 270, "WallCream", "RoofSlate")
    lv.put("Shed", 20, -110, 0)
    for i in range(6):
        lv.put("HayBale", -100 + i * 9, 60 + (i % 2) * 6)
    trees.scatter(lv, rnd, (-260, -240, 260, 240), 40,
                  avoid=[(-10, 20, 40), (130, 80, 20), (-140, -30, 20), (50, -70, 35),
                         (0, -150, 30), (-40, 150, 20), (160, -120, 20), (20, -110, 16)],
                  paths=[(road, 7), (track, 5)])
    # The messages: "tear down this house" at the first house on the way in,
    # "well done" past the farm.
    lv.place("level1A", -10, 20, 16)
    lv.place("level1B", -30, 110, 30)
    bonus_sets.place(lv, [(-170, 120), (200, 0), (80, -180), (-200, -150), (40, 210)], rnd)
    lv.build()
