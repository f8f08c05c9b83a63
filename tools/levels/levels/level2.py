"""LEVEL2, the timed run: a village on a river in the late afternoon, the road
following the river to its mouth, where the finish line waits."""
import random

from features import bonus_sets, houses, life, trees
from lib.level import Level
from lib.map_pieces import patch, path
from lib.objects import mesh, obj
from lib.terrain import ground


def build():
    mood = {"description": "A village on a river in the late afternoon: the road follows the river "
                           "to its mouth, where the finish line of the timed run waits.",
            "environment": {"sun_direction": [-0.6, -0.5, -0.3], "sun_color": [1.0, 0.9, 0.75, 1],
                            "ambient": [0.40, 0.43, 0.50, 1], "sky_top": [0.30, 0.50, 0.82, 1],
                            "sky_horizon": [0.85, 0.88, 0.90, 1], "fog_color": [0.80, 0.86, 0.90, 1],
                            "fog_start": 180, "fog_end": 700,
                            # Late morning by the river: hazy, with more cloud drifting inland.
                            "sun_size": 1.0, "cloud_cover": 0.45, "cloud_color": [0.97, 0.97, 0.96, 1],
                            "cloud_shadow": [0.64, 0.67, 0.72, 1], "cloud_height": 240, "cloud_shade": 0.32,
                            "wind": [4, -3]}}
    lv = Level(2, mood, False, 0, 0, (-220, 200), 135)
    rnd = random.Random(202)
    lv.task = "Race the river to the sea"
    river = [(-300, 230), (-200, 170), (-120, 120), (-40, 60), (20, 0), (90, -60), (170, -140), (250, -220)]
    lv.deco(ground("GrassDark"))
    lv.deco(path("River", "Water", river, 24, 0.04))
    lv.deco(path("RiverBank", "Sand", river, 32, 0.03))
    lv.deco(mesh("Estuary", "cylinder", "Sea", [280, 0.05, -250], [160, 0.1, 120], shadow=False))
    road = [(x + 30, z + 24) for x, z in river[:-1]] + [(230, -170)]
    lv.deco(path("RiverRoad", "Road", road, 8, 0.06))
    lv.deco(mesh("Bridge", "box", "Concrete", [-10, 0.6, 25], [10, 1.2, 44], [0, -45, 0]))
    lv.deco(patch("Fields", "Field", -160, -80, 130, 100, 10))
    lv.deco(patch("Pasture", "Grass", 120, 110, 150, 110, -5))
    # The finish line across the road at the river mouth.
    lv.deco(obj("FinishLine", [226, 0, -176], [0, 45, 0], tag="timer",
                comps=[{"type": "BoxCollider", "is_trigger": True, "center": [0, 4, 0], "size": [40, 8, 3]}],
                children=[mesh("Banner", "box", "FinishFlag", [0, 7, 0], [30, 1.2, 0.3]),
                          mesh("PoleL", "cylinder", "Metal", [-15, 3.5, 0], [0.4, 7, 0.4]),
                          mesh("PoleR", "cylinder", "Metal", [15, 3.5, 0], [0.4, 7, 0.4]),
                          mesh("Stripe", "plane", "RoadLine", [0, 0.08, 0], [30, 1, 1.2], shadow=False)]))
    walls = ["WallCream", "WallBlue", "WallYellow", "WallGreen"]
    village = [(-90, 150, 30), (-60, 130, 120), (-20, 110, 210), (-120, 60, 90), (-70, 40, 0), (10, 80, 45),
               (40, 40, 130), (60, -10, 220), (-20, -30, 60), (100, 10, 0)]
    for i, (x, z, yaw) in enumerate(village):
        houses.house(lv, x, z, yaw, walls[i % 4], "RoofSlate" if i % 3 == 0 else "RoofTile")
    for (x, z) in [(-140, 100), (-40, 170), (30, 120), (80, 60), (-60, -10), (130, -40), (0, -70)]:
        lv.put("Shed", x, z, rnd.uniform(0, 90))
    lv.put("Barn", -150, -60, 20)
    # Villagers stroll along the river road through the village and over the
    # bridge; the fields and the pasture take those the tornado flings.
    people = random.Random(2021)
    life.way(lv, road, 8)
    life.strollers(lv, people, -60, 98, 7, 10, (45, 225))
    life.strollers(lv, people, 22, 48, 6, 9, (45, 225), ("Villager", "Villager", "Worker"))
    life.strollers(lv, people, -104, 118, 4, 6, (45, 225))
    life.strollers(lv, people, -10, 25, 3, 3, (135, 315), ("Worker",))
    life.slab(lv, -160, -80, 110, 80, 10)
    life.slab(lv, 130, 125, 110, 70, -5)
    trees.scatter(lv, rnd, (-280, -260, 280, 260), 50, avoid=[(x, z, 14) for x, z, _ in village] + [(-220, 200, 30), (226, -176, 30)],
                  paths=[(river, 20), (road, 7)])
    # "Down the river" at the start, the village's two messages in its halves.
    lv.place("MainlevelA", -220, 200, 30)
    lv.place("level2A", -75, 135, 40)
    lv.place("level2B", 30, 40, 40)
    bonus_sets.place(lv, [(-200, -150), (160, 140), (-200, 20), (150, -100), (60, 200)], rnd)
    lv.build()
