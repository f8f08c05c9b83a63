"""LEVEL12, the open country: free roam at dawn between two towns, Jamestown
in the west and Clarence in the east, joined by a straight highway, with a
remote lakeside place up a track in the north and wilderness (forest, rocks,
moor) all round to the map's far edges. No goals: the clock runs out."""
import math
import random

from features import aircraft, bonus_sets, farmsteads, houses, life, locations, power, trees, vehicles
from lib.level import Level
from lib.map_pieces import patch, path, strip
from lib.moods import mood
from lib.objects import mesh, obj
from lib.terrain import ground

HALF = 600  # the ground reaches 600 m each way from the middle
TOWNS = {"level12A": (-380, -40), "level12B": (380, 40)}  # Jamestown, Clarence
REMOTE = (-40, 440)


def town(lv, rnd, x, z, walls):
    """A small town on the highway, which is its main street: a row of houses
    each side of it, back streets behind them and parked cars."""
    lv.deco(patch(lv.name_for("TownGround"), "Pavement", x, z, 150, 130, 0, 0.03))
    for dz in (-40, 40):
        lv.deco(strip(lv.name_for("TownStreet"), "Road", (x - 75, z + dz), (x + 75, z + dz), 9, 0.05))
    for dx in (-35, 35):
        lv.deco(strip(lv.name_for("TownAvenue"), "Road", (x + dx, z - 60), (x + dx, z + 60), 9, 0.052))
    spots = []
    for bx in (-60, -16, 16, 60):
        spots.append((x + bx, z + 14, 180))   # facing the main street
        spots.append((x + bx, z - 14, 0))
        spots.append((x + bx, z + 58, 180))   # on the back streets
        spots.append((x + bx, z - 58, 0))
    farmsteads.hamlet(lv, spots, walls)
    lv.put("Tree", x - 35, z + 20)
    lv.put("Tree", x + 35, z - 20)
    colors = ["CarBlue", "CarRed", "CarWhite", "CarYellow", "CarGreen"]
    for i in range(6):
        vehicles.car(lv, x - 50 + i * 20, z + 40 + (4 if i % 2 else -4), 90, colors[i % 5])


def far_edges(lv, depth=30.0, height=60.0):
    """The strips along the map's four far edges: entering one says the
    tornado went far from the towns and ends the level 6 s later."""
    for i, (x, z, w, d) in enumerate([(-HALF + depth / 2, 0, depth, 2 * HALF), (HALF - depth / 2, 0, depth, 2 * HALF),
                                      (0, -HALF + depth / 2, 2 * HALF, depth), (0, HALF - depth / 2, 2 * HALF, depth)]):
        edge = locations.volume("LevelReset (%d)" % (i + 1), "LevelReset", x, z, 1.0, height)
        edge["components"][0]["size"] = [w, height, d]
        lv.deco(edge)


def build():
    lv = Level(12, mood("open country dawn",
                        "Free roam in open country at dawn: Jamestown and Clarence joined by a straight highway, "
                        "a remote lakeside place up a track in the north, wilderness all round."),
               True, 300, 2500, (-300, -40), 90)
    rnd = random.Random(1212)
    lv.task = "Roam the open country"
    lv.deco(ground("GrassDry", 2 * HALF))
    lv.deco(patch("Moor", "GrassDark", 0, -380, 900, 260, 0, 0.02))
    lv.deco(patch("Heath", "HillGreen", 300, 350, 420, 300, 10, 0.021))
    # The highway between the towns and the roads out to the wild.
    highway = [(-HALF, -40), (-300, -40), (300, 40), (HALF, 40)]
    track = [(0, 0), (-20, 200), (-40, 400)]
    lv.deco(path("Highway", "Road", highway, 10))
    lv.deco(path("NorthTrack", "Dirt", track, 5, 0.06))
    south = [(380, 40), (380, -HALF)]
    lv.deco(path("SouthRoad", "Road", south, 8, 0.055))
    for name, (x, z) in TOWNS.items():
        lv.place(name, x, z, 90)
    town(lv, rnd, *TOWNS["level12A"], ("WallCream", "WallYellow", "BrickRed"))
    town(lv, rnd, *TOWNS["level12B"], ("WallBlue", "WallGreen", "WallCream"))
    # The remote place: a lakeside farm at the end of the north track.
    lv.place("level12C", REMOTE[0], REMOTE[1], 70)
    lv.deco(mesh("Lake", "cylinder", "Water", [REMOTE[0] + 80, 0.02, REMOTE[1] + 20], [120, 0.1, 70], shadow=False))
    farmsteads.farm(lv, REMOTE[0], REMOTE[1], 200, "WallCream", "RoofSlate", barns=1, sheds=1, silos=0, bales=2)
    # The roads out, where the country ends (the turn-back warnings), and
    # the far edges (leaving there ends the level).
    lv.place("MIDDLEofnoware (1)", -560, -40, 30)
    lv.place("MIDDLEofnoware (2)", 560, 40, 30)
    lv.place("MIDDLEofnoware (3)", 380, -560, 30)
    lv.place("MIDDLEofnoware (4)", -40, 560, 30)
    far_edges(lv)
    # A lonely power line along the highway and houses along the roads.
    power.line(lv, [(-280, -60), (280, 20)], spacing=45)
    for x, z, yaw in [(-150, -70, 0), (120, 70, 180), (200, -120, 90), (-220, 160, 270), (30, 260, 90)]:
        houses.house(lv, x, z, yaw, "WallCream", "RoofSlate")
    # Wilderness: forest, scattered rocks.
    rocks = []
    places = list(TOWNS.values()) + [REMOTE]
    while len(rocks) < 40:
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(250, HALF - 30)
        x, z = r * math.cos(a), r * math.sin(a)
        if any(math.hypot(x - px, z - pz) < 120 for px, pz in places):
            continue
        s = rnd.uniform(2, 6)
        rocks.append(mesh("Rock%d" % len(rocks), "sphere", "Concrete", [x, s * 0.2, z], [s, s * 0.6, s * 0.8],
                          [0, rnd.uniform(0, 360), 0]))
    lv.deco(obj("Rocks", [0, 0, 0], children=rocks))
    # Traffic between the towns all the while, people in their streets and
    # at the lakeside farm, a helicopter now and then over the wild.
    for route, width in [(highway, 10), (track, 5), (south, 8)]:
        life.way(lv, route, width)
    through = [(-HALF, -40), (-300, -40), (0, 0), (300, 40), (HALF, 40)]
    mixed = ("TrafficCar", "TrafficCar", "TrafficTruck", "TrafficCar", "TrafficBus")
    life.busy_route(lv, "HighwayEast", through, 300, 20, mixed, side=2.4)
    life.busy_route(lv, "HighwayWest", through[::-1], 300, 22, mixed[::-1], side=2.4)
    folk = random.Random(12121)
    for x, z in TOWNS.values():
        life.strollers(lv, folk, x, z + 27, 5, 30, (0, 180))
        life.strollers(lv, folk, x, z - 27, 4, 30, (0, 180))
    life.strollers(lv, folk, REMOTE[0] - 10, REMOTE[1] - 10, 3, 6, (20, 200), ("Villager", "Worker"))
    aircraft.flights(lv, "Helicopter", (-560, 300), (560, -200), [10, 110, 210])
    for (x, z) in [(-220, -320), (260, -260), (220, 320), (-300, 250)]:
        life.slab(lv, x, z, 60, 50)
    keep = [(x, z, 90) for x, z in TOWNS.values()] + [(REMOTE[0] + 30, REMOTE[1], 110), (-300, -40, 30),
                                                       (-150, -70, 14), (120, 70, 14), (200, -120, 14),
                                                       (-220, 160, 14), (30, 260, 14)]
    trees.scatter(lv, rnd, (-HALF + 20, -HALF + 20, HALF - 20, HALF - 20), 150, kinds=("Pine", "Pine", "Tree"),
                  avoid=keep, paths=[(highway, 9), (track, 6), (south, 8)])
    bonus_sets.place(lv, [(-150, 150), (150, -150), (-400, -300), (400, 300), (0, -250)], rnd)
    # The open country's own extra: a camp of tents in the wild in set 5.
    for i in range(4):
        lv.put("Tent", 40 + i * 9, -250 + (i % 2) * 6, 20 * i, into=5)
    lv.build()
