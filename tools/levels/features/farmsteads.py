"""Farmsteads and hamlets laid out from the existing families (houses,
barns, sheds, silos, hay bales, cows): placement helpers only, so a level
can put a whole farm down in one call. No templates of its own."""
import math

from features import houses
from lib.map_pieces import fence, patch
from lib.objects import local_frame


def farm(lv, x, z, yaw=0, wall="WallCream", roof="RoofTile", barns=1, sheds=2, silos=1, bales=3, yard=True,
         into=None):
    """A farmstead round a yard at (x, z): the farmhouse in front, barns
    behind, sheds to the side and a row of silos. Returns the house."""
    at = local_frame(x, z, yaw)
    if yard and not lv.hills and into is None:
        lv.deco(patch(lv.name_for("Yard"), "Dirt", x, z, 46, 40, yaw, 0.035))
    hx, hz = at(-8, -10)
    house = houses.house(lv, hx, hz, yaw, wall, roof, into=into)
    for i in range(barns):
        bx, bz = at(8 - i * 16, 12)
        lv.put("Barn", bx, bz, yaw + 90, into=into)
    for i in range(sheds):
        sx, sz = at(14, -8 + i * 8)
        lv.put("Shed", sx, sz, yaw + 10 * i, into=into)
    for i in range(silos):
        sx, sz = at(-20, 6 + i * 5)
        lv.put("Silo", sx, sz, into=into)
    for i in range(bales):
        bx, bz = at(2 + i * 2.2, -2 + (i % 2) * 2)
        lv.put("HayBale", bx, bz, yaw, into=into)
    return house


def hamlet(lv, spots, walls=("WallCream", "WallBlue", "WallYellow", "WallGreen", "BrickRed")):
    """Houses at `spots` [(x, z, yaw), ...] in turn of the given walls."""
    return [houses.house(lv, x, z, yaw, walls[i % len(walls)], "RoofSlate" if i % 3 == 1 else "RoofTile")
            for i, (x, z, yaw) in enumerate(spots)]


def pasture(lv, rnd, name, x, z, w, d, cows=0, sheep=0, yaw=0):
    """A fenced pasture with grazing cows and sheep."""
    from features import sheep as flock
    if not lv.hills:
        lv.deco(patch(name, "GrassDark", x, z, w, d, yaw, 0.032))
    at = local_frame(x, z, yaw)
    corners = [at(-w / 2, -d / 2), at(w / 2, -d / 2), at(w / 2, d / 2), at(-w / 2, d / 2)]
    if not lv.hills:
        for i in range(4):
            lv.deco(fence("%sFence%d" % (name, i), corners[i], corners[(i + 1) % 4], 10))
    for _ in range(cows):
        cx, cz = at(rnd.uniform(-w / 2 + 3, w / 2 - 3), rnd.uniform(-d / 2 + 3, d / 2 - 3))
        lv.put("Cow", cx, cz, rnd.uniform(0, 360))
    if sheep:
        flock.flock(lv, rnd, x, z, sheep, spread=min(w, d) * 0.4)


def roadside_farm(lv, a, b, wall="WallCream", roof="RoofTile", barns=2, sheds=1, silos=1, side=1, into=None):
    """A farm strung along a lane from a to b, its buildings in a row on one
    side (`side` 1: the right going from a to b, -1: the left), close to the
    lane and clear of its corners, so that one run down it takes the lot:
    barns at both ends, the farmhouse, sheds and silos between them.
    Returns the house."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    ux, uz = dx / length, dz / length
    yaw = math.degrees(math.atan2(dx, dz))
    middle = ["House"] + ["Shed"] * sheds + ["Silo"] * silos + ["Barn"] * max(0, barns - 2)
    kinds = ["Barn"] * min(barns, 1) + middle + ["Barn"] * min(max(barns - 1, 0), 1)
    house = None
    for i, kind in enumerate(kinds):
        t = length * (0.15 + 0.7 * i / max(1, len(kinds) - 1))
        # Each stands with its near wall at the lane's edge.
        off = {"House": 5.5, "Barn": 7.0, "Shed": 4.5, "Silo": 4.0}[kind]
        # The lane's right-hand side is (uz, -ux).
        x = a[0] + ux * t + uz * side * off
        z = a[1] + uz * t - ux * side * off
        if kind == "House":
            # Facing the lane.
            house = houses.house(lv, x, z, yaw + (-90 if side < 0 else 90), wall, roof, into=into)
        else:
            lv.put(kind, x, z, yaw, into=into)
    return house
