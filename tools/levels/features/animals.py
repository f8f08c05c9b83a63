"""Living animals: cows that flee the tornado's ground marks and calm down
(Footmove), sheep that keep turning to face the tornado and walk towards it
(ANIMALmove), the "FarmLAND" marker cows need, and a walker's pair of feet
stamping towards the tornado.

The farm's "Cow" (features/farm.py) and the flock's "Sheep" (features/
sheep.py) are grazing animals that stand still: breakables without a body.
"LivingCow" and "LivingSheep" break the same way (into "BrokenCow" and
"BrokenSheep", counted as cows and sheep) and add a body, the behaviour and
legs that trot; they wear the same colours."""
from lib.objects import mesh, obj
from lib.terrain import Footing
from lib.output import template

PALETTE = {
    "WalkerSteel":   {"color": [0.40, 0.43, 0.48, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "WalkerLight":   {"color": [1.00, 0.25, 0.15, 1], "blend": "opaque", "lit": False, "emissive": 1},
}

FOOTINGS = {"LivingCow": Footing(1.0), "LivingSheep": Footing(0.8), "WalkerFeet": Footing(2.0)}


def legs(mat, spots, length, width, states):
    """Four legs (front left, front right, back left, back right) hanging from
    their hips; diagonal pairs swing together, by the two looping `states`."""
    return [obj("Leg%d" % i, [x, length, z], comps=[{"type": "Animator", "state": states[phase]}],
                children=[mesh("Mesh", "box", mat, [0, -length / 2, 0], [width, length, width])])
            for i, ((x, z), phase) in enumerate(zip(spots, (0, 1, 1, 0)))]


def animal_body():
    """A body on an animal: upright, moved by its behaviour, falling onto the ground."""
    return {"type": "RigidBody", "mass": 40, "drag": 0.5, "angular_drag": 1,
            "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True}


def write_templates():
    cow()
    sheep()
    walker_feet()


def cow():
    # Faces its own +Z, the way Footmove moves it (backwards while it flees).
    body = obj("Body", [0, 0, 0], comps=[{"type": "Animator", "state": "CowTrot"}], children=[
        mesh("Trunk", "box", "CowWhite", [0, 1.1, 0], [0.9, 0.9, 1.8]),
        mesh("Patch", "box", "CowBlack", [0.2, 1.35, 0.2], [0.95, 0.5, 0.7]),
        mesh("Patch2", "box", "CowBlack", [-0.15, 1.2, -0.5], [0.95, 0.45, 0.5]),
        mesh("Head", "box", "CowBlack", [0, 1.45, 1.05], [0.5, 0.5, 0.6]),
        mesh("Muzzle", "box", "CowPink", [0, 1.33, 1.38], [0.42, 0.28, 0.16]),
        mesh("HornL", "cone", "WhitePaint", [0.2, 1.77, 1.0], [0.08, 0.2, 0.08]),
        mesh("HornR", "cone", "WhitePaint", [-0.2, 1.77, 1.0], [0.08, 0.2, 0.08]),
        obj("Tail", [0, 1.4, -0.9], comps=[{"type": "Animator", "state": "CowTail"}],
            children=[mesh("Mesh", "box", "CowBlack", [0, -0.3, -0.05], [0.08, 0.6, 0.08])])]
        + legs("CowWhite", [(-0.3, 0.6), (0.3, 0.6), (-0.3, -0.6), (0.3, -0.6)], 0.7, 0.18, ("CowLegA", "CowLegB")))
    template("LivingCow", obj("LivingCow", [0, 0, 0], comps=[
        animal_body(),
        {"type": "BoxCollider", "center": [0, 0.95, 0.1], "size": [0.95, 1.9, 2.3]},
        {"type": "Footmove", "COW": True},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenCow"]}], children=[body]))


def sheep():
    body = obj("Body", [0, 0, 0], comps=[{"type": "Animator", "state": "SheepBob"}], children=[
        mesh("Fleece", "sphere", "Wool", [0, 0.75, 0], [0.85, 0.7, 1.2]),
        mesh("Fluff", "sphere", "Wool", [0, 0.98, -0.1], [0.6, 0.4, 0.8]),
        mesh("Head", "box", "SheepFace", [0, 0.85, 0.62], [0.3, 0.34, 0.4]),
        mesh("EarL", "box", "SheepFace", [0.2, 0.95, 0.55], [0.18, 0.06, 0.1]),
        mesh("EarR", "box", "SheepFace", [-0.2, 0.95, 0.55], [0.18, 0.06, 0.1])]
        + legs("SheepFace", [(-0.2, 0.35), (0.2, 0.35), (-0.2, -0.35), (0.2, -0.35)], 0.45, 0.1,
               ("SheepLegA", "SheepLegB")))
    template("LivingSheep", obj("LivingSheep", [0, 0, 0], comps=[
        animal_body(),
        {"type": "BoxCollider", "center": [0, 0.6, 0.05], "size": [0.85, 1.2, 1.4]},
        {"type": "ANIMALmove", "MoveAnimal": 0.9},
        {"type": "Walldestroy", "DeleteSpawnT": True, "WindowExp": ["BrokenSheep"]}], children=[body]))


def foot(name, x, drift, delayed):
    """One foot: a steel boot with a red light, stepping towards the tornado's
    ground marks; its sole stamps in the same cadence (1.8 s)."""
    sole = obj("Sole", [0, 0, 0], comps=[{"type": "Animator", "state": "WalkerStamp"}], children=[
        mesh("Boot", "box", "WalkerSteel", [0, 0.45, 0.2], [1.6, 0.9, 2.8]),
        mesh("Toe", "prism", "WalkerSteel", [0, 0.35, 1.9], [1.5, 0.7, 0.8], [90, 0, 0]),
        mesh("Ankle", "cylinder", "Metal", [0, 1.3, -0.2], [0.9, 1.0, 0.9]),
        mesh("Light", "sphere", "WalkerLight", [0, 0.7, 1.62], [0.3, 0.3, 0.1])])
    return obj(name, [x, 0, 0], active=not delayed, comps=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "BoxCollider", "center": [0, 0.6, 0.3], "size": [1.6, 1.2, 3.2]},
        {"type": "Footmove", "Robot": True, "waitspeed": 0.6, "FootSpeed": 3.5,
         "wigglerate": 1, "wiggleMagnitude": drift}], children=[sole])


def walker_feet():
    # The right foot comes on half a cycle after the left, so they alternate.
    template("WalkerFeet", obj("WalkerFeet", [0, 0, 0], comps=[
        {"type": "EnableTimer", "enablesomething1": "FootR", "timerEN1": 0.9}],
        children=[foot("FootL", -1.4, -0.3, False), foot("FootR", 1.4, 0.3, True)]))


# --- placement helpers --------------------------------------------------------------


def farmland(lv, x, z, w, d, rot=0, mat="FieldGreen", into=None):
    """The field named "FarmLAND", tagged "Ground": cows react to the tornado
    only while it is there and tagged so. Flat art, no collider; one per level."""
    o = obj("FarmLAND", [x, lv.ground_y(x, z) + 0.035, z], [0, rot, 0], [w, 1, d],
            [{"type": "MeshRenderer", "mesh": "plane", "material": mat}], tag="Ground")
    (lv.bonus[into] if into else lv.objects).append(o)
    return o


def herd(lv, rnd, x, z, n, spread=10.0, kind="LivingCow", into=None):
    """`n` living cows (or living sheep with kind="LivingSheep") scattered
    round (x, z). Cows need farmland() somewhere in the level to flee."""
    return [lv.put(kind, x + rnd.uniform(-spread, spread), z + rnd.uniform(-spread, spread), rnd.uniform(0, 360),
                   into=into) for _ in range(n)]


def walking_flock(lv, rnd, x, z, n, spread=8.0, speed=0.9, into=None):
    """`n` living sheep round (x, z), walking towards the tornado; a negative
    `speed` makes them face it and back away instead."""
    placed = herd(lv, rnd, x, z, n, spread, "LivingSheep", into)
    if speed != 0.9:
        for o in placed:
            o["overrides"] = {"ANIMALmove": {"MoveAnimal": speed}}
    return placed


def walker(lv, x, z, yaw=0, into=None):
    """A walker's pair of feet stamping towards the tornado."""
    return lv.put("WalkerFeet", x, z, yaw, into=into)
