"""The weapons of the finale's attack on the county: bombs that fall from the
attack planes' runs ("Bomb": buildings and lorries they pass through release
their people) and burst into a blast that burns whoever stands in it
("Totaldestroy"); the planes' cannon fire sweeping the ground under them
("IronCannon", named "AAA" so that what it passes over lets its people run);
a nuclear flash far off ("Nuke", with its fallout "Nukedamage" that leaves
people glowing before they vanish); and a chemical spill at the army camp
("Acid").

Helpers: bombing_run() flies an attack plane over a row of targets with its
bombs and cannon fire; nuke() and acid_spill() place the others."""
import math

from features import aircraft
from features.traffic import stagger
from lib.breakables import cleanup
from lib.objects import mesh, obj
from lib.output import template

PALETTE = {
    "BombOlive":     {"color": [0.28, 0.30, 0.22, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "NukeGlow":      {"color": [1.00, 0.92, 0.70, 0.55], "blend": "transparent", "lit": False, "emissive": 1},
    "AcidGreen":     {"color": [0.50, 0.95, 0.20, 0.8], "blend": "transparent", "lit": False, "emissive": 0.5},
}

# A bomb is let go this high and falls onto its target.
DROP_HEIGHT = 36.0
# The attack plane's speed (its MoveVehicle draws 22 to 26 m/s).
PLANE_SPEED = 24.0
PLANE_HEIGHT = 40.0
BLAST_RADIUS = 7.0


def _burst(name, color, count, size, life, speed, gravity=0.0):
    return obj(name, [0, 0.5, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "burst": count, "lifetime": life, "speed": speed, "spread": 85,
         "size": size, "size_end": size * 2.5, "color": color, "color_end": color[:3] + [0], "gravity": gravity,
         "max_particles": count, "duration": 0.1, "remove_when_finished": True}])


def write_templates():
    # The bomb: armed from the start, it bursts where it lands (or 6 s after
    # its first contact); on the "Shells" layer, out of the tornado's swirl.
    template("AirBomb", obj("AirBomb", [0, 0, 0], tag="Bomb", layer="Shells", comps=[
        {"type": "RigidBody", "mass": 5, "drag": 0.05, "angular_drag": 0.5,
         "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "BoxCollider", "size": [0.5, 1.4, 0.5]},
        {"type": "Walldestroy", "ARMEDspawn": True, "Wall": ["BombBlast"]},
        {"type": "DeleteObjecttimer", "timerdel": 12}],
        children=[mesh("Casing", "cylinder", "BombOlive", [0, 0, 0], [0.45, 1.1, 0.45]),
                  mesh("Nose", "cone", "BombOlive", [0, -0.75, 0], [0.45, 0.4, 0.45], [180, 0, 0]),
                  mesh("Fins", "box", "Metal", [0, 0.65, 0], [0.8, 0.3, 0.06])]))
    template("BombBlast", obj("BombBlast", [0, 0, 0], comps=[
        {"type": "FORCEcolin", "radius": BLAST_RADIUS + 3, "power": 12},
        {"type": "DeleteObjecttimer", "timerdel": 3}], children=[
        _burst("Fire", [1.0, 0.7, 0.25, 1], 40, 1.4, 0.8, 9, 0.3),
        _burst("Smoke", [0.22, 0.2, 0.18, 0.8], 25, 2.0, 3.0, 3, -0.05),
        # Burns whoever stands in it, for the moment it lasts.
        obj("Fireball", [0, 1.5, 0], tag="Totaldestroy", comps=[
            {"type": "SphereCollider", "is_trigger": True, "radius": BLAST_RADIUS},
            {"type": "DeleteObjecttimer", "timerdel": 0.5}])]))
    # The cannon fire under an attack plane: a patch of strikes kept on the
    # ground under it (FlyShaddow), gone with its plane.
    template("CannonFire", obj("AAA", [0, 0.9, 0], tag="IronCannon", layer="Traffic", comps=[
        {"type": "FlyShaddow", "FollowParent": True, "dontturn": True},
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0, 1.0], "size": [9, 9, 4]},
        {"type": "ParticleEmitter", "rate": 40, "lifetime": 0.5, "speed": 5, "spread": 40, "size": 0.6,
         "size_end": 1.6, "color": [0.75, 0.65, 0.5, 0.9], "color_end": [0.6, 0.55, 0.45, 0], "shape_radius": 4,
         "max_particles": 60}]))
    # A nuclear flash: the burst ("Nuke") and its fallout ("Nukedamage").
    template("NukeFlash", obj("NukeFlash", [0, 0, 0], tag="Nuke", comps=[
        {"type": "SphereCollider", "is_trigger": True, "radius": 30},
        {"type": "DeleteObjecttimer", "timerdel": 8}], children=[
        mesh("Glow", "sphere", "NukeGlow", [0, 12, 0], [40, 30, 40], shadow=False),
        _burst("Column", [1.0, 0.85, 0.55, 1], 80, 6, 5.0, 10, -0.2),
        obj("Fallout", [0, 0, 0], tag="Nukedamage", comps=[
            {"type": "SphereCollider", "is_trigger": True, "radius": 45},
            {"type": "DeleteObjecttimer", "timerdel": 6}])]))
    template("AcidSpill", obj("AcidSpill", [0, 0, 0], tag="Acid", comps=[
        {"type": "BoxCollider", "is_trigger": True, "center": [0, 0.5, 0], "size": [10, 1, 6]},
        {"type": "ParticleEmitter", "rate": 12, "lifetime": 2.0, "speed": 0.8, "spread": 30, "size": 0.5,
         "size_end": 1.4, "color": [0.55, 1.0, 0.3, 0.7], "color_end": [0.6, 1.0, 0.4, 0], "shape_radius": 3,
         "max_particles": 40}],
        children=[mesh("Pool", "cylinder", "AcidGreen", [0, 0.04, 0], [10, 0.05, 6], shadow=False),
                  mesh("Drum", "cylinder", "FuelRed", [4.5, 0.5, 2.2], [0.7, 1.0, 0.7], [0, 0, 70]),
                  mesh("Drum2", "cylinder", "Metal", [-4.2, 0.5, -2.0], [0.7, 1.0, 0.7])]))


# --- placement helpers --------------------------------------------------------------


def bombing_run(lv, name, a, b, start, targets):
    """An attack plane flying from over `a` towards `b`, setting off `start`
    seconds into the level, with its shadow and its cannon fire on the
    ground under it, and a bomb falling onto each of `targets` [(x, z), ...]
    as the plane passes over it."""
    plane, shadow = aircraft.attack_plane(lv, a, b, PLANE_HEIGHT)
    group_name = stagger(lv, name, [plane, shadow], [start, start])[0]["name"]
    cannon = lv.put("CannonFire", a[0], a[1], 0,
                    {"FlyShaddow": {"FollowT": "%s/%s" % (group_name, plane["name"])}})
    cannon["name"] = "AAA"
    stagger(lv, name + "Guns", [cannon], [start])
    bombs, times = [], []
    for x, z in targets:
        bomb = lv.put("AirBomb", x, z, 0, y=DROP_HEIGHT)
        bombs.append(bomb)
        times.append(round(start + math.hypot(x - a[0], z - a[1]) / PLANE_SPEED, 2))
    order = sorted(range(len(bombs)), key=lambda i: times[i])
    stagger(lv, name + "Bombs", [bombs[i] for i in order], [times[i] for i in order])


def nuke(lv, x, z, at):
    """A nuclear flash at (x, z), `at` seconds into the level."""
    stagger(lv, "Flash", [lv.put("NukeFlash", x, z)], [at])


def acid_spill(lv, x, z, yaw=0):
    """A chemical spill at (x, z): people walking into it dissolve."""
    return lv.put("AcidSpill", x, z, yaw)
