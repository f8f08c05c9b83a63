"""The five bonus sets every level hides ("STUFFHOLER1 (1)" ... "(5)"): a
second farm, a parked bus, a herd, a silo row, a scarecrow field."""
from features import houses, vehicles
from lib.map_pieces import patch


def place(lv, spots, rnd):
    """The five bonus sets, each a different handful of extras at its own spot."""
    (x, z) = spots[0]  # a second farm
    houses.house(lv, x, z, 90, "WallYellow", into=1)
    lv.put("Shed", x + 14, z + 6, 0, into=1)
    lv.put("Barn", x - 4, z + 22, 90, into=1)
    lv.put("HayBale", x + 8, z - 10, into=1)
    (x, z) = spots[1]  # a parked bus and its passengers' cars
    lv.put("Bus", x, z, 90, into=2)
    vehicles.car(lv, x + 10, z + 5, 0, "CarBlue", into=2)
    vehicles.car(lv, x - 10, z + 5, 0, "CarWhite", into=2)
    (x, z) = spots[2]  # a herd
    for i in range(6):
        lv.put("Cow", x + rnd.uniform(-12, 12), z + rnd.uniform(-10, 10), rnd.uniform(0, 360), into=3)
    lv.put("Shed", x + 16, z, 0, into=3)
    (x, z) = spots[3]  # a silo row
    for i in range(3):
        lv.put("Silo", x + i * 6, z, into=4)
    lv.put("Barn", x + 6, z + 14, 0, into=4)
    (x, z) = spots[4]  # a scarecrow field
    if not lv.hills:  # a flat field would cut through rolling ground
        lv.bonus[5].append(patch("CornField", "FieldGreen", x, z, 40, 30, y=0.04))
    for i in range(5):
        lv.put("Scarecrow", x + rnd.uniform(-16, 16), z + rnd.uniform(-12, 12), rnd.uniform(0, 360), into=5)
    houses.house(lv, x + 26, z, 0, "WallBlue", into=5)
