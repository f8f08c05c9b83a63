"""Military defences: anti-aircraft guns whose pan turns towards a "Player"
(lookattag) and whose barrel fires tracer shells (AAbullets, tag "AAbullet"),
casings and a muzzle flash at an "Enemy" in range (TurretfireAAA); SAM sites
that launch homing rockets (SAMrocket, tag "Missile") at "FireWorktarget",
each leaving its smoke trail to fade; radar dishes that turn towards
"Collider4(Far)" while the tornado is near (fanlookat); and a target drone
named "FireWorktarget" that is both "Player" (for pans) and "Enemy" (for guns).

Shells and casings fly on the "Shells" layer and the guns stand on
"Defences", which do not meet, so no gun ever hits itself.

Helpers: aa_gun(), sam_site(), radar(), fire_target(), far_marker()."""
from lib.breakables import cleanup
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "TracerGlow":    {"color": [1.00, 0.85, 0.35, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "Brass":         {"color": [0.80, 0.62, 0.25, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RocketWhite":   {"color": [0.92, 0.92, 0.88, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "DroneOrange":   {"color": [0.95, 0.45, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0.2},
}

FOOTINGS = {"AAGun": Footing(2.5), "SAMSite": Footing(3.0), "RadarDish": Footing(2.0)}

# How far guns, pans and trackers see (metres).
GUN_RANGE = 55.0
RADAR_RANGE = 45.0
# The gun's shot: shell speed (m/s), cool-down (s), casing speed (m/s).
SHELL_SPEED, COOL_DOWN, CASING_SPEED = 45.0, 0.45, 4.0
# Each SAM rocket: starting speed (m/s) and the range it explodes at.
ROCKET_SPEED, ROCKET_RANGE = 30.0, 240.0
# When a site's four rockets leave (seconds after it comes into being).
LAUNCHES = (4.0, 14.0, 24.0, 34.0)


def _blast(name, life, size, count, push_radius, push):
    """An explosion: a fire burst, a smoke burst and a short repeating push on
    the bodies around it (FORCEcolin), all gone after `life` seconds."""
    return obj(name, [0, 0, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "burst": count, "lifetime": 0.6, "speed": size * 4, "spread": 90,
         "size": size, "size_end": size * 0.3, "color": [1, 0.75, 0.25, 1], "color_end": [1, 0.2, 0, 0],
         "max_particles": count},
        {"type": "FORCEcolin", "radius": push_radius, "power": push},
        {"type": "DeleteObjecttimer", "timerdel": life}],
        children=[obj("Smoke", [0, 0, 0], comps=[
            {"type": "ParticleEmitter", "rate": 0, "burst": count // 2, "lifetime": life * 0.9, "speed": size,
             "spread": 80, "size": size * 1.5, "size_end": size * 3, "color": [0.25, 0.25, 0.25, 0.7],
             "color_end": [0.4, 0.4, 0.4, 0], "max_particles": count}])])


def _gun():
    barrel = obj("Gun", [0, 0.3, 0.6], layer="Defences", comps=[
        {"type": "TurretfireAAA", "projectile": "AAShell", "projectileSpeed": SHELL_SPEED,
         "emptyshellspeed": CASING_SPEED, "coolDown": COOL_DOWN, "particleTemplate": "AAMuzzleFlash",
         "emptyshell": "AACasing", "shellcasepos": "Pan/Gun/Port"},
        {"type": "SphereCollider", "is_trigger": True, "radius": GUN_RANGE}],
        children=[mesh("BarrelL", "cylinder", "Metal", [-0.25, 0, 1.6], [0.18, 3.2, 0.18], [90, 0, 0]),
                  mesh("BarrelR", "cylinder", "Metal", [0.25, 0, 1.6], [0.18, 3.2, 0.18], [90, 0, 0]),
                  mesh("Breech", "box", "Military", [0, 0, 0], [0.9, 0.6, 1.0]),
                  obj("Port", [0.55, 0.1, 0])])
    pan = obj("Pan", [0, 1.6, 0], layer="Defences",
              children=[mesh("Turret", "box", "Military", [0, 0, 0], [1.8, 0.9, 1.8]),
                        mesh("ShieldL", "box", "Military", [-0.9, 0.4, 0.6], [0.1, 1.0, 1.2]),
                        mesh("ShieldR", "box", "Military", [0.9, 0.4, 0.6], [0.1, 1.0, 1.2]), barrel])
    template("AAGun", obj("AAGun", [0, 0, 0], layer="Defences", comps=[
        {"type": "lookattag", "turretpan": "Pan"},
        {"type": "SphereCollider", "is_trigger": True, "radius": GUN_RANGE}],
        children=[obj("Base", [0, 0.6, 0], layer="Defences",
                      comps=[{"type": "BoxCollider", "size": [3.0, 1.2, 3.0]}],
                      children=[mesh("Plinth", "cylinder", "Concrete", [0, 0, 0], [3.0, 1.2, 3.0])]), pan]))
    # A tracer: a shell that flies straight for its 2 s and bursts at every hit.
    template("AAShell", obj("AAShell", [0, 0, 0], tag="AAbullet", layer="Shells", comps=[
        {"type": "RigidBody", "mass": 0.2, "use_gravity": False, "angular_drag": 0},
        {"type": "SphereCollider", "radius": 0.2},
        {"type": "AAbullets", "Explosion": "AAFlak"},
        {"type": "TrailRenderer", "time": 0.15, "width": 0.25, "color": [1, 0.85, 0.4, 1]}],
        children=[mesh("Tracer", "sphere", "TracerGlow", [0, 0, 0], [0.3, 0.3, 0.6], shadow=False)]))
    template("AACasing", obj("AACasing", [0, 0, 0], layer="Shells", comps=[
        {"type": "RigidBody", "mass": 0.05, "drag": 0.2},
        {"type": "BoxCollider", "size": [0.12, 0.12, 0.35]}] + cleanup(4),
        children=[mesh("Brass", "cylinder", "Brass", [0, 0, 0], [0.12, 0.35, 0.12], [90, 0, 0])]))
    template("AAMuzzleFlash", obj("AAMuzzleFlash", [0, 0, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "burst": 10, "lifetime": 0.2, "speed": 8, "spread": 15, "size": 0.6,
         "size_end": 0.1, "color": [1, 0.9, 0.5, 1], "color_end": [1, 0.4, 0, 0], "max_particles": 10},
        {"type": "DeleteObjecttimer", "timerdel": 5}]))
    template("AAFlak", _blast("AAFlak", 1.2, 0.8, 16, 3.0, 4.0))


def _sam():
    trail = obj("Exhaust", [0, 0, -1.3], [-90, 0, 0], comps=[
        {"type": "ParticleEmitter", "rate": 50, "max_particles": 150, "lifetime": 2.5, "speed": 1.5, "spread": 12,
         "size": 0.5, "size_end": 2.2, "color": [0.95, 0.95, 0.95, 0.8], "color_end": [0.7, 0.7, 0.7, 0]},
        {"type": "TrailRenderer", "time": 1.5, "width": 0.35, "width_end": 0.05, "color": [1, 0.8, 0.5, 0.9]}])
    template("SAMRocket", obj("SAMRocket", [0, 0, 0], tag="Missile", layer="Shells", comps=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SphereCollider", "is_trigger": True, "radius": 0.5},
        {"type": "SAMrocket", "emit": "Exhaust", "explosion": ["SAMBlast"], "myRange": ROCKET_RANGE,
         "mySpeed": ROCKET_SPEED}],
        children=[mesh("Body", "cylinder", "RocketWhite", [0, 0, 0], [0.35, 2.4, 0.35], [90, 0, 0]),
                  mesh("Nose", "cone", "RocketWhite", [0, 0, 1.5], [0.35, 0.6, 0.35], [90, 0, 0]),
                  mesh("Fins", "box", "Military", [0, 0, -1.0], [1.0, 0.05, 0.4]),
                  mesh("Fins2", "box", "Military", [0, 0, -1.0], [0.05, 1.0, 0.4]), trail]))
    template("SAMBlast", _blast("SAMBlast", 2.0, 1.6, 30, 6.0, 10.0))
    # Four rockets wait on the rails, switched off, and leave one by one.
    rockets, timer, last = [], {"type": "EnableTimer"}, 0.0
    for i, t in enumerate(LAUNCHES):
        name = "Rocket%d" % i
        rockets.append({"template": "SAMRocket", "name": name, "position": [(-0.6 + 0.4 * i), 2.3, 0],
                        "rotation": [-50, 0, 0], "active": False})
        timer["enablesomething%d" % (i + 1)] = "Rack/" + name
        timer["timerEN%d" % (i + 1)] = round(t - last, 3)
        last = t
    rack = obj("Rack", [0, 0, 0], children=[
        mesh("Rails", "box", "Military", [0, 2.0, 0], [2.0, 0.3, 3.0], [-50, 0, 0])] + rockets)
    template("SAMSite", obj("SAMSite", [0, 0, 0], layer="Defences", comps=[timer],
                            children=[mesh("Truck", "box", "Military", [0, 0.7, 0], [2.6, 1.4, 5.0]),
                                      mesh("Cab", "box", "Military", [0, 1.5, 2.2], [2.4, 1.2, 1.4]), rack]))


def _radar():
    head = obj("Head", [0, 3.2, 0], layer="Defences", comps=[
        {"type": "fanlookat"}, {"type": "SphereCollider", "is_trigger": True, "radius": RADAR_RANGE}],
        children=[mesh("Dish", "sphere", "RadarWhite", [0, 0.8, 0.3], [3.2, 2.6, 0.5], [-15, 0, 0]),
                  mesh("Feed", "cylinder", "Metal", [0, 0.8, 1.0], [0.12, 1.4, 0.12], [75, 0, 0]),
                  mesh("Yoke", "box", "Military", [0, 0.1, 0], [1.2, 0.4, 0.8])])
    template("RadarDish", obj("RadarDish", [0, 0, 0], layer="Defences",
                              children=[mesh("Mast", "cylinder", "Concrete", [0, 1.5, 0], [0.8, 3.0, 0.8]),
                                        mesh("Hut", "box", "Military", [0, 0.6, 1.6], [1.6, 1.2, 1.4]), head]))


def _drone():
    # "Player" for the pans on its own trigger, "Enemy" for the guns on its
    # hull, which the shells also hit.
    template("TargetDrone", obj("TargetDrone", [0, 0, 0], tag="Player", comps=[
        {"type": "RigidBody", "is_kinematic": True, "use_gravity": False},
        {"type": "SphereCollider", "is_trigger": True, "radius": 1.5},
        {"type": "MoveVehicle", "IntroCam": True, "Speedlow": 5, "SpeedHigh": 7}],
        children=[obj("Hull", [0, 0, 0], tag="Enemy", comps=[{"type": "BoxCollider", "size": [3.0, 0.8, 3.2]}],
                      children=[mesh("Body", "box", "DroneOrange", [0, 0, 0], [2.6, 0.5, 0.7]),
                                mesh("Wing", "box", "DroneOrange", [0, 0, 0], [0.8, 0.12, 3.2]),
                                mesh("Tail", "box", "DroneOrange", [-1.2, 0.3, 0], [0.4, 0.6, 0.1])])]))


def write_templates():
    _gun()
    _sam()
    _radar()
    _drone()


def aa_gun(lv, x, z, yaw=0, into=None):
    """An anti-aircraft gun at (x, z), its barrel first pointing along `yaw`."""
    return lv.put("AAGun", x, z, yaw, None, into)


def sam_site(lv, x, z, yaw=0, launches=None, into=None):
    """A SAM launcher at (x, z) whose four rockets leave at `launches` (seconds
    after it comes into being, rising; default LAUNCHES) and home on
    "FireWorktarget"; without one in the level each blows up at launch."""
    ov = None
    if launches:
        if len(launches) != 4:
            raise SystemExit("a SAM site launches four rockets, not %d" % len(launches))
        timer, last = {}, 0.0
        for i, t in enumerate(launches):
            timer["timerEN%d" % (i + 1)] = round(t - last, 3)
            last = t
        ov = {"EnableTimer": timer}
    return lv.put("SAMSite", x, z, yaw, ov, into)


def radar(lv, x, z, yaw=0, into=None):
    """A radar dish that turns towards "Collider4(Far)" while the tornado is within its range."""
    return lv.put("RadarDish", x, z, yaw, None, into)


def fire_target(lv, a, b, height=30.0):
    """The rockets' target: a drone named "FireWorktarget" flying from over `a`
    towards `b` at `height`. A level holds at most one (rockets find the first)."""
    from features.traffic import heading
    o = lv.put("TargetDrone", a[0], a[1], heading(a, b), None, None, y=height)
    o["name"] = "FireWorktarget"
    return o


def far_marker(lv, x, z):
    """The object named "Collider4(Far)" that radar dishes turn towards."""
    o = obj("Collider4(Far)", [x, lv.ground_y(x, z), z])
    lv.deco(o)
    return o
