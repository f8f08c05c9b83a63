"""LEVEL11, the finale: a wide county under attack in smoky evening light.
The highway crosses it east to west, lined with wind turbines, fuel stations
and barn yards; a market village stands on the street north of it, a ring
lane runs round the county with a farm strung along each of its stretches,
and an army camp holds the west."""
import random

from features import bonus_sets, farmsteads, life, military, people, trees, trucks, vehicles, walker, weapons
from lib.level import Level
from lib.map_pieces import patch, path
from lib.moods import mood
from lib.terrain import ground

# The ring lane round the county: a farm along each of its stretches.
RING = [(-300, 180), (-120, 250), (70, 260), (260, 220), (320, 40), (280, -180), (80, -240), (-120, -240),
        (-310, -150), (-300, 180)]
WALLS = ["WallYellow", "WallCream", "WallBlue", "BrickRed", "WallGreen", "WallCream", "WallYellow", "WallBlue",
         "BrickRed"]
HIGHWAY_Z = -40
FUEL = [(-280, 1), (-120, -1), (40, 1), (200, -1), (330, 1)]  # x, side of the highway


def build():
    lv = Level(11, mood("county under fire",
                        "The finale: a wide county under attack in smoky evening light: a highway lined with "
                        "turbines and fuel stations, a market village, a ring of farms and an army camp."),
               True, 300, 2500, (-360, HIGHWAY_Z), 90)
    rnd = random.Random(1111)
    lv.task = "The county under attack"
    lv.deco(ground("GrassDry", 820))
    for i, (x, z, w, d, m, r) in enumerate([(-200, 120, 120, 90, "Field", 5), (170, 150, 110, 80, "FieldPlowed", -8),
                                            (200, -130, 120, 70, "FieldGreen", 0), (-200, -100, 110, 80, "Field", 3),
                                            (-20, -180, 140, 60, "FieldPlowed", 0)]):
        lv.deco(patch("Field%d" % i, m, x, z, w, d, r))
    highway = [(-390, HIGHWAY_Z), (390, HIGHWAY_Z)]
    street = [(0, HIGHWAY_Z), (0, 140)]
    lv.deco(path("Highway", "Road", highway, 12))
    lv.deco(path("RingLane", "Dirt", RING, 5, 0.06))
    lv.deco(path("VillageStreet", "Road", street, 8, 0.055))

    # Along the highway: fuel stations, a line of turbines on the north verge
    # and two barn yards on the south verge.
    for i, (x, side) in enumerate(FUEL):
        lv.put("FuelStation", x, HIGHWAY_Z + side * 14, 180 if side > 0 else 0)
    turbines = [x for x in range(-250, 320, 40) if all(abs(x - fx) > 24 for fx, side in FUEL if side > 0)][:12]
    for x in turbines:
        lv.put("Windturbine", x, HIGHWAY_Z + 12, 0)
    for bx in (-220, 100):
        for k in range(3):
            lv.put("Barn", bx + k * 20, HIGHWAY_Z - 14, 90)

    # The market village along its street north of the highway.
    lv.place("Village", 0, 60, 70)
    village = farmsteads.hamlet(lv, [(-9, 0, 90), (9, 14, 270), (-9, 30, 90), (9, 44, 270), (-9, 60, 90),
                                     (9, 74, 270), (-9, 90, 90), (9, 104, 270), (-9, 120, 90)])
    for house in village:
        people.releases_people(house)
    vehicles.car(lv, 3, 22, 0, "CarRed")
    vehicles.car(lv, -3, 86, 180, "CarBlue")
    # The ring of farms, each strung along its stretch of the lane.
    for i, (a, b) in enumerate(zip(RING, RING[1:])):
        lv.place("RingFarm%d" % (i + 1), (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 60)
        farmsteads.roadside_farm(lv, a, b, WALLS[i], "RoofSlate" if i % 2 else "RoofTile", barns=2, sheds=1, silos=1)

    # The army camp in the west, its lorries by the gate.
    lv.place("ArmyCamp", -230, 60, 55)
    military.army_camp(lv, -230, 60, 90)
    for i in range(3):
        people.releases_people(trucks.truck(lv, -180, 30 + i * 9, 90, "Military", "Military"), building=False,
                               people=("Soldier",), spawn=(0, 0, -5))

    # The attack: planes' bombing runs down the village street, along the
    # barn yards and over the camp, their cannon fire sweeping the ground;
    # a nuclear flash far in the east; a chemical spill in the camp.
    street_houses = [(h["position"][0], h["position"][2]) for h in village]
    weapons.bombing_run(lv, "RaidVillage", (0, -360), (0, 420), 25, street_houses[::2])
    weapons.bombing_run(lv, "RaidBarns", (-400, HIGHWAY_Z - 14), (420, HIGHWAY_Z - 14), 70,
                        [(-220, HIGHWAY_Z - 14), (-180, HIGHWAY_Z - 14), (100, HIGHWAY_Z - 14), (140, HIGHWAY_Z - 14)])
    weapons.bombing_run(lv, "RaidCamp", (-180, -380), (-180, 420), 120, [(-180, 39), (-230, 80)])
    weapons.bombing_run(lv, "RaidVillage2", (0, 420), (0, -360), 175, street_houses[1::2])
    weapons.bombing_run(lv, "RaidHighway", (420, HIGHWAY_Z + 20), (-400, HIGHWAY_Z + 20), 230, [])
    weapons.nuke(lv, 370, -110, 195)
    weapons.acid_spill(lv, -250, 40)
    people.patrol(lv, -272, 40, 0, 5)
    people.patrol(lv, -205, 10, 180, 4)
    folk = random.Random(11111)
    life.strollers(lv, folk, 0, 60, 8, 30, (90, 270))
    life.strollers(lv, folk, 160, -60, 4, 10, (0, 180), ("Villager", "Worker"))
    for route, width in [(highway, 12), (RING, 5), (street, 8)]:
        life.way(lv, route, width)
    for (x, z) in [(-200, 120), (170, 150), (200, -130), (-20, -180)]:
        life.slab(lv, x, z, 50, 40)
    keep = [(-230, 60, 55), (-360, HIGHWAY_Z, 24)]
    trees.scatter(lv, rnd, (-380, -380, 380, 380), 55, avoid=keep,
                  paths=[(highway, 30), (RING, 20), (street, 20)])
    bonus_sets.place(lv, [(-340, 330), (340, 330), (340, -330), (-340, -330), (0, 330)], rnd)
    # The finale's own extras: a fuel station in set 2, an army lorry column
    # in set 3, and in set 5 the walker, striding with the tornado's controls.
    walker.walker(lv, 20, 300, 180, into=5)
    lv.put("FuelStation", 200, -330, 0, into=2)
    for i in range(3):
        trucks.truck(lv, -320 + i * 12, -320, 90, "Military", "Military", into=3)
    lv.build()
