"""People: villagers, workers and soldiers who walk, turn about and fall under
the tornado's wind, runners that bombed buildings and trucks release, a
poisoned villager who writhes and dies, and the effects each way of dying
leaves behind. A person walks along its own +X, so figures face +X.

Also writes the fixture scene "demo_inhabitants" (tests/content/scenes/):
people, cows, sheep, a walker and a liner among icebergs round the tornado's
start, to look at in the window."""
import json
import math
import random

from features import animals, coast, sea
from lib.breakables import piece, points
from lib.objects import mesh, obj
from lib.level import Level
from lib.output import fixture_path, template, write_text
from lib.terrain import Footing, ground

PALETTE = {
    "Skin":          {"color": [0.93, 0.74, 0.60, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "SkinDark":      {"color": [0.55, 0.38, 0.27, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Hair":          {"color": [0.22, 0.15, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "ShirtRed":      {"color": [0.90, 0.18, 0.16, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "ShirtBlue":     {"color": [0.20, 0.45, 0.92, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "ShirtYellow":   {"color": [0.98, 0.82, 0.18, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "ShirtWhite":    {"color": [0.96, 0.96, 0.94, 1], "blend": "opaque", "lit": True, "emissive": 0.05},
    "Trousers":      {"color": [0.20, 0.24, 0.36, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HiVis":         {"color": [1.00, 0.50, 0.05, 1], "blend": "opaque", "lit": True, "emissive": 0.15},
    "HardHat":       {"color": [1.00, 0.88, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0.1},
    "Camo":          {"color": [0.30, 0.36, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "Boots":         {"color": [0.12, 0.10, 0.09, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "PoisonGreen":   {"color": [0.55, 0.95, 0.25, 0.85], "blend": "transparent", "lit": False, "emissive": 0.6},
    "AcidPool":      {"color": [0.45, 0.85, 0.15, 0.75], "blend": "transparent", "lit": True, "emissive": 0.3},
}

PERSON_KINDS = ("Villager", "Worker", "Soldier")
FOOTINGS = {k: Footing(0.3, round(0.9 * 1.3, 3)) for k in PERSON_KINDS + ("RunningVillager", "PoisonedVillager")}

# Effects of each way of dying: moveforward's list -> template.
EFFECTS = {"Burn": "PersonBurnt", "Explode1": "PersonBlast", "Explode2iron": "PersonShredded",
           "Explode3acid": "PersonDissolved", "CemExplode": "PersonGassed"}
POINTS = 2  # damage points of a person's end; people are no goal category
PERSON_SCALE = 1.3
# A person's root is its hips, the centre of its collider (a plain box is
# cheaper for the physics than one set off from its body), 0.9 m up before scaling.
HIP = 0.9 * PERSON_SCALE


def limb(name, pos, state, mat, length, width):
    """A limb hanging from its joint at `pos`, swung by its own looping state.
    Few parts: every part of a person moves with it each step."""
    return obj(name, pos, comps=[{"type": "Animator", "state": state}],
               children=[mesh("Mesh", "box", mat, [0, -length / 2, 0], [width, length, width])])


def figure(shirt, legs, skin, head_kids, arm_mat=None):
    """The animated body of a person, at its hips: the torso, head, two legs
    and two arms. Its own animator plays the walk, run and writhe."""
    arm_mat = arm_mat or shirt
    kids = [mesh("Torso", "box", shirt, [0, 0.28, 0], [0.26, 0.62, 0.44]),
            mesh("Head", "sphere", skin, [0, 0.76, 0], [0.27, 0.29, 0.27])] + head_kids + [
            limb("LegL", [0, 0, 0.11], "LegSwingA", legs, 0.86, 0.17),
            limb("LegR", [0, 0, -0.11], "LegSwingB", legs, 0.86, 0.17),
            limb("ArmL", [0, 0.54, 0.28], "ArmSwingA", arm_mat, 0.56, 0.12),
            limb("ArmR", [0, 0.54, -0.28], "ArmSwingB", arm_mat, 0.56, 0.12)]
    return obj("Body", [0, 0, 0], comps=[{"type": "Animator"}], children=kids)


def person(name, body, modes, tag_note):
    """A person: physics body and collider, moveforward with the death effects,
    the trail that nuclear damage lights, the data marker."""
    mf = {"type": "moveforward", "emit2": "Trail"}
    mf.update(modes)
    for field, effect in EFFECTS.items():
        mf[field] = [effect]
    trail = obj("Trail", [0, 0.2, 0], comps=[
        {"type": "TrailRenderer", "enabled": False, "time": 3, "width": 0.7, "width_end": 0.1,
         "color": [0.55, 1.0, 0.35, 0.8], "min_distance": 0.2}])
    # A little larger than life, so people read from the top view.
    return obj(name, [0, 0, 0], scale=PERSON_SCALE, layer="Debris", comps=[
        # Upright whatever the wind does; it turns only by its own about-turns.
        {"type": "RigidBody", "mass": 1, "drag": 0.3, "angular_drag": 0.5,
         "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "BoxCollider", "size": [0.45, 1.8, 0.55]},
        mf,
        {"type": "ThisBugDie", "Civilian": tag_note != "soldier", "CivilianSingle": tag_note == "single"}],
        children=[body, trail])


def write_templates():
    # Head gear sits on the body over the head (0.76 up), sized to it.
    hair = [mesh("Hair", "sphere", "Hair", [-0.005, 0.79, 0], [0.28, 0.2, 0.28])]
    template("Villager", person("Villager", figure("ShirtRed", "Trousers", "Skin", hair),
                                {"walkingman": True}, "single"))
    hat = [mesh("HardHat", "sphere", "HardHat", [0, 0.82, 0], [0.3, 0.18, 0.3]),
           mesh("Brim", "cylinder", "HardHat", [0, 0.77, 0], [0.35, 0.02, 0.35])]
    template("Worker", person("Worker", figure("HiVis", "Trousers", "SkinDark", hat),
                              {"walkingman": True}, "group"))
    helmet = [mesh("Helmet", "sphere", "Camo", [0, 0.82, 0], [0.31, 0.2, 0.31])]
    template("Soldier", person("Soldier", figure("Camo", "Camo", "Skin", helmet),
                               {"runningman": True}, "soldier"))
    # Released by struck buildings and trucks: they run (which is slow).
    template("RunningVillager", person("RunningVillager", figure("ShirtBlue", "Trousers", "Skin", hair),
                                       {"runningman": True}, "single"))
    template("PoisonedVillager", person("PoisonedVillager", figure("ShirtYellow", "Trousers", "Skin", hair),
                                        {"dieingman": True}, "single"))
    effects()
    write_demo()


def puff(name, mat_color, color_end, burst, lifetime, speed, size, size_end, gravity=0.0, spread=60, pos=(0, 1, 0)):
    """A one-off burst of particles that goes once they have died."""
    return obj(name, list(pos), comps=[
        {"type": "ParticleEmitter", "rate": 0, "burst": burst, "lifetime": lifetime, "speed": speed,
         "spread": spread, "size": size, "size_end": size_end, "color": mat_color, "color_end": color_end,
         "gravity": gravity, "shape_radius": 0.3, "duration": 0.1, "remove_when_finished": True}])


def on_ground(kids):
    """An effect's parts, dropped from the hips where it comes into being to the ground."""
    return [obj("Ground", [0, -HIP, 0], children=kids)]


def effects():
    rnd = random.Random(5101)
    fire = puff("Flames", [1.0, 0.6, 0.15, 0.95], [0.9, 0.2, 0.05, 0], 40, 1.6, 2.5, 0.5, 0.1, -0.1, 30)
    smoke = puff("Smoke", [0.2, 0.2, 0.2, 0.7], [0.4, 0.4, 0.4, 0], 25, 3.0, 1.6, 0.6, 2.2, -0.05, 25, (0, 1.5, 0))
    charred = [mesh("Charred", "box", "Burnt", [0, 0.12, 0], [1.6, 0.22, 0.45], [0, rnd.uniform(0, 180), 0])]
    template("PersonBurnt", obj("PersonBurnt", [0, 0, 0], comps=[points(None, POINTS),
                                {"type": "DeleteObjecttimer", "timerdel": 12}],
                                children=on_ground([fire, smoke] + charred)))
    blast = puff("Blast", [1.0, 0.85, 0.4, 1], [0.5, 0.2, 0.1, 0], 60, 0.7, 8, 0.6, 0.2, 0.3, 80)
    bits = [piece("Bit%d" % i, "box", rnd.choice(["ShirtRed", "Trousers", "Skin", "Burnt"]),
                  [rnd.uniform(-0.3, 0.3), 1 + rnd.uniform(0, 0.6), rnd.uniform(-0.3, 0.3)],
                  [0.2, 0.2, 0.35], [rnd.uniform(0, 90), rnd.uniform(0, 180), 0], mass=0.3, life=6) for i in range(5)]
    template("PersonBlast", obj("PersonBlast", [0, 0, 0], comps=[points(None, POINTS),
                                {"type": "DeleteObjecttimer", "timerdel": 8}], children=on_ground([blast] + bits)))
    sparks = puff("Sparks", [1.0, 0.95, 0.6, 1], [1.0, 0.5, 0.1, 0], 50, 0.5, 9, 0.15, 0.05, 1.0, 70)
    scraps = [piece("Scrap%d" % i, "box", rnd.choice(["Trousers", "Metal", "Burnt"]),
                    [rnd.uniform(-0.3, 0.3), 0.8, rnd.uniform(-0.3, 0.3)], [0.25, 0.1, 0.25],
                    [0, rnd.uniform(0, 180), 0], mass=0.2, life=5) for i in range(4)]
    template("PersonShredded", obj("PersonShredded", [0, 0, 0], comps=[points(None, POINTS),
                                   {"type": "DeleteObjecttimer", "timerdel": 7}], children=on_ground([sparks] + scraps)))
    # Acid keeps the person's turn: the pool stretches along the way it walked.
    fizz = puff("Fizz", [0.6, 1.0, 0.3, 0.9], [0.6, 1.0, 0.3, 0], 30, 1.8, 1.2, 0.35, 0.8, -0.2, 40, (0, 0.2, 0))
    template("PersonDissolved", obj("PersonDissolved", [0, 0, 0], comps=[points(None, POINTS),
                                    {"type": "DeleteObjecttimer", "timerdel": 10}], children=on_ground([
        fizz, mesh("Pool", "cylinder", "AcidPool", [0.3, 0.02, 0], [2.0, 0.03, 1.1], shadow=False),
        mesh("Remains", "box", "Burnt", [0.4, 0.08, 0], [1.2, 0.14, 0.3])])))
    gas = puff("Gas", [0.7, 0.9, 0.2, 0.8], [0.8, 0.9, 0.4, 0], 45, 2.5, 1.5, 0.6, 2.5, -0.1, 85)
    template("PersonGassed", obj("PersonGassed", [0, 0, 0], comps=[points(None, POINTS),
                                 {"type": "DeleteObjecttimer", "timerdel": 8}], children=on_ground([gas])))


# --- placement helpers --------------------------------------------------------------


def crowd(lv, x, z, n, rnd, radius=12.0, kinds=("Villager",), into=None):
    """`n` people of `kinds` (taken in turn) scattered within `radius` of (x, z),
    each facing a random way."""
    placed = []
    for i in range(n):
        px, pz = x + rnd.uniform(-radius, radius), z + rnd.uniform(-radius, radius)
        placed.append(lv.put(kinds[i % len(kinds)], px, pz, rnd.uniform(0, 360), into=into))
    return placed


def patrol(lv, x, z, yaw, n, spacing=1.6, kind="Soldier", into=None):
    """A file of `n` people one behind the other along `yaw` (degrees; they
    walk along their +X, so yaw 0 walks east)."""
    a = math.radians(yaw)
    return [lv.put(kind, x - i * spacing * math.cos(a), z + i * spacing * math.sin(a), yaw, into=into)
            for i in range(n)]


def releases_people(placed, building=True, size=(8, 6, 8), people=("RunningVillager",), spawn=(0, 0, -6),
                    into=None):
    """Makes a placed building or truck (the dict lv.put returned) release
    runners when a "Bomb" or "Nuke" strikes it or the object named "AAA"
    reaches it: a trigger volume with CreatPeopleManRun as its child. A
    truck's runners appear at `spawn`, a point beside it; `into` is the bonus
    set the truck was put into, if any."""
    volume = {"name": "PeopleInside", "components": [
        {"type": "BoxCollider", "is_trigger": True, "center": [0, size[1] / 2, 0], "size": list(size)},
        {"type": "CreatPeopleManRun", "building": building, "truck": not building,
         "People": list(people), "RandomPeople": list(people)}]}
    if not building:
        where = "STUFFHOLER1 (%d)/" % into if into else ""
        volume["components"][1]["SPAW"] = "%s%s/PeopleInside/Spawn" % (where, placed["name"])
        volume["children"] = [{"name": "Spawn", "position": list(spawn)}]
    placed.setdefault("children", []).append(volume)
    return placed


def write_demo():
    """The inhabitants round the tornado's start on a grey coast: a village
    crowd and a patrol, a herd on "FarmLAND" close enough to flee at once, a
    flock, a walker, and out at sea a liner that strikes an iceberg a few
    seconds in, launches its boats and sinks."""
    mood = {"description": "The inhabitants: people walking and turning, cows fleeing, sheep facing the "
                           "tornado, a walker stamping, a liner striking an iceberg and launching its lifeboats.",
            "environment": {"sun_direction": [0.4, -0.75, 0.35], "sun_color": [0.95, 0.93, 0.88, 1],
                            "ambient": [0.45, 0.47, 0.52, 1], "sky_top": [0.42, 0.55, 0.72, 1],
                            "sky_horizon": [0.80, 0.84, 0.88, 1], "fog_color": [0.78, 0.82, 0.86, 1],
                            "fog_start": 200, "fog_end": 700}}
    lv = Level(8, mood, True, 300, 0, (0, -60), 0)
    rnd = random.Random(5100)
    lv.deco(ground("Grass", 700))
    crowd(lv, -28, -42, 14, rnd, 10, ("Villager", "Villager", "Worker"))
    patrol(lv, 20, -35, 20, 5)
    crowd(lv, 30, -58, 3, rnd, 3, ("PoisonedVillager",))
    releases_people(lv.put("House", -45, -70, 90))
    animals.farmland(lv, 22, -62, 40, 30)
    animals.herd(lv, rnd, 14, -60, 6, 4)
    animals.walking_flock(lv, rnd, -40, -28, 7, 6)
    animals.walker(lv, -12, -24, 180)
    coast.sea(lv, -250, -20, 250, 180)
    ship = sea.liner(lv, 40, 90, 200)
    sea.iceberg_ahead(lv, ship, 3.0)
    sea.iceberg(lv, -55, 15)
    scene = lv.scene()
    # A demo is no play of LEVEL8: its tornado leaves the level's play counter alone.
    scene["objects"][0]["overrides"]["UserControl"].pop("L8")
    path = fixture_path("scenes", "demo_inhabitants.json")
    write_text(path, json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
