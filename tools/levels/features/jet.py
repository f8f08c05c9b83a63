"""The player's jet (LEVEL10): a jump jet that hovers over its stand until the
player flies it in the side view, steered by UserControl2 through a control set
of its own ("UnitControls", which the tornado's steering does not see) under
its own side camera. It carries the vitals (Heathbar), the HUD bars of health,
armour and fuel (HealthPLUI), five damage states, a low-fuel warning, and
becomes a wreck ("JetWreck", cleared on time) when its health runs out.

It is "Player" for the guns' pans (its hit volume) and "Enemy" for the guns
(its hull, which their shells strike).

Helper: jet(lv, pad="JetStand") places it and hands it the level's side view."""
from features import tornado
from lib.breakables import cleanup
from lib.hud import label, ui
from lib.objects import mesh, obj
from lib.output import template

PALETTE = {
    "JetGrey":       {"color": [0.47, 0.51, 0.55, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "JetDark":       {"color": [0.17, 0.18, 0.20, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "JetCanopy":     {"color": [0.16, 0.26, 0.34, 1], "blend": "opaque", "lit": True, "emissive": 0.15},
    "JetNozzle":     {"color": [1.00, 0.55, 0.20, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "JetStripe":     {"color": [0.85, 0.20, 0.15, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

# Hover height over its stand, top speed, and how hard it is hit.
HEIGHT = 30.0
MAX_SPEED = 24.0
DAMAGE = {"damage": 6, "damagegun": 3, "ICBMdamage": 25, "ICBMdamagelarge": 60, "damageAAplane": 15}

# The bars: caption, bar colour; 94 pixels is a full bar, 23 its height.
BARS = [("Health", "HEALTH", [0.35, 0.85, 0.35, 1]), ("Armour", "ARMOUR", [0.40, 0.65, 1.0, 1]),
        ("Fuel", "FUEL", [1.0, 0.70, 0.20, 1])]


def _smoke(name, pos, rate, color, size, lifetime=2.5):
    """A damage state: smoke (or fire) streaming from the airframe, off until its threshold."""
    return obj(name, pos, active=False, comps=[
        {"type": "ParticleEmitter", "rate": rate, "lifetime": lifetime, "speed": 2.0, "spread": 30,
         "size": size, "size_end": size * 3, "color": color, "color_end": color[:3] + [0],
         "max_particles": int(rate * lifetime) + 4}])


def _airframe():
    """Nose along +Z, wings across X, about 10 m long."""
    return [
        mesh("Fuselage", "cylinder", "JetGrey", [0, 0, 0], [1.3, 8.0, 1.3], [90, 0, 0]),
        mesh("Nose", "cone", "JetGrey", [0, 0, 5.1], [1.3, 2.2, 1.3], [90, 0, 0]),
        mesh("Canopy", "sphere", "JetCanopy", [0, 0.6, 2.5], [0.9, 0.75, 2.3]),
        mesh("Wings", "box", "JetGrey", [0, -0.15, -0.5], [8.6, 0.14, 2.6]),
        mesh("WingTipL", "box", "JetStripe", [-4.2, -0.15, -0.5], [0.3, 0.16, 2.6]),
        mesh("WingTipR", "box", "JetStripe", [4.2, -0.15, -0.5], [0.3, 0.16, 2.6]),
        mesh("IntakeL", "box", "JetDark", [-0.85, -0.1, 1.3], [0.6, 0.8, 1.6]),
        mesh("IntakeR", "box", "JetDark", [0.85, -0.1, 1.3], [0.6, 0.8, 1.6]),
        mesh("Tailplane", "box", "JetGrey", [0, 0.1, -3.7], [3.6, 0.1, 1.2]),
        mesh("Fin", "box", "JetGrey", [0, 1.1, -3.5], [0.12, 1.8, 1.5]),
        mesh("Nozzle", "cylinder", "JetDark", [0, 0, -4.2], [1.0, 0.5, 1.0], [90, 0, 0]),
        mesh("Glow", "sphere", "JetNozzle", [0, 0, -4.45], [0.75, 0.75, 0.3], shadow=False),
    ]


def _hud():
    """The vitals panel at the bottom of the screen: three bars, the low-fuel
    warning, and the HealthPLUI that sizes the bars from the store."""
    rows = []
    for i, (name, caption, color) in enumerate(BARS):
        bar = ui("Bar", (0, 0.5), (0, 0.5), (2, 0), (94, 23), [{"type": "Image", "color": color}])
        frame = ui("Frame", (0, 0), (0, 0), (96, 0), (98, 27), [{"type": "Image", "color": [0, 0, 0, 0.6]}], [bar])
        rows.append(ui(name, (0, 0), (0, 0), (10, 8 + i * 30), (200, 27),
                       children=[ui("Caption", (0, 0), (0, 0), (0, 0), (90, 27), [label(caption, 18)]), frame]))
    alarm = ui("FuelAlarm", (0, 0), (0, 0), (214, 68), (110, 27), [label("LOW FUEL", 20, (1, 0.3, 0.2, 1))])
    bars = {"loadbar" + k: "JetHUD/%s/Frame/Bar" % name for k, (name, _, _) in zip("HAF", BARS)}
    return ui("JetHUD", (0.5, 1), (0.5, 1), (0, -44), (330, 98),
              [{"type": "Image", "color": [0.05, 0.07, 0.12, 0.55]}, dict({"type": "HealthPLUI"}, **bars)],
              rows + [alarm])


def _jet():
    # The damage states in the order the vitals show them: armour at 49 and 9,
    # health at 89, 39 and 19.
    damage = obj("Damage", [0, 0, 0], children=[
        _smoke("Scorch", [1.2, 0.2, -0.5], 5, [0.55, 0.55, 0.55, 0.5], 0.6),
        _smoke("SmokeTrail", [0, 0.3, -3.5], 14, [0.35, 0.35, 0.36, 0.7], 0.9),
        _smoke("Sparks", [-1.5, 0.1, 0.5], 20, [1.0, 0.85, 0.4, 1], 0.2, 0.5),
        _smoke("Fire", [0.9, 0.3, -1.5], 24, [1.0, 0.45, 0.1, 0.9], 0.8, 0.8),
        _smoke("BlackSmoke", [0, 0.6, -2.5], 20, [0.08, 0.08, 0.08, 0.85], 1.4, 3.5)])
    hull = obj("Hull", [0, 0, 0], tag="Enemy", comps=[{"type": "BoxCollider", "size": [8.6, 1.6, 10.0]}],
               children=_airframe())
    # Seen from its left, a little above and behind, as it flies along the screen.
    cam = tornado.view_camera("JetCam", [-24, 7, -3], [14, 84, 0], False, "UnitControls")
    template("Jet", obj("Jet", [0, 0, 0], tag="Player", comps=[
        # It holds its height; the code turns it, so no contact spins it.
        {"type": "RigidBody", "mass": 4, "drag": 0.6, "angular_drag": 4, "use_gravity": False,
         "freeze_position_y": True, "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "SphereCollider", "is_trigger": True, "radius": 5},
        {"type": "UserControl2", "Maskedlayers": ["UnitControls"], "myTargetR": "TargetR", "myTargetL": "TargetL",
         "Cruise": 0, "MaxSpeed": MAX_SPEED, "Acceleration": 4000, "Deceleration": 2500},
        dict({"type": "Heathbar", "PlaneCrash": ["JetWreck"], "playsoundclip": ["jet_crash"],
              "Bulletdam4": "Damage/Scorch", "Bulletdam1": "Damage/SmokeTrail", "Bulletdam2": "Damage/Sparks",
              "Bulletdam3": "Damage/Fire", "Bulletdam5": "Damage/BlackSmoke", "Fuelalarm": "JetHUD/FuelAlarm",
              "Cam2": "JetCam", "CANvas1": "JetHUD"}, **DAMAGE),
        # Lost, it goes down in a flat spin, drifting back, and is gone 25 s later.
        {"type": "Fanrotate", "TornadoDEL": True, "Dele25": True, "turnspeed": 90, "SinkSpeed1": 0.5,
         "enabled": False}],
        children=[hull, damage, obj("TargetR", [20, 0, 12]), obj("TargetL", [-20, 0, 12]), cam, _hud()]))


def _wreck():
    """What is left flying when the jet is lost: a burning fuselage section
    with the jet's speed, a fireball and a smoke column, gone in 18 s; any
    breakable it crashes into breaks (it is the level's "File1")."""
    # It breaks whatever breakable it strikes on the way down ("File1").
    template("JetWreck", obj("JetWreck", [0, 0, 0], tag="File1", layer="Debris", comps=[
        {"type": "RigidBody", "mass": 3, "drag": 0.2, "angular_drag": 0.5},
        {"type": "BoxCollider", "size": [1.4, 1.4, 5.0]}] + cleanup(18),
        children=[mesh("Section", "cylinder", "Burnt", [0, 0, 0], [1.3, 5.0, 1.3], [90, 0, 0]),
                  mesh("WingStub", "box", "JetDark", [1.6, -0.1, 0], [3.0, 0.14, 2.2], [0, 0, 12]),
                  obj("Fireball", [0, 0, 0], comps=[
                      {"type": "ParticleEmitter", "rate": 0, "burst": 40, "lifetime": 0.9, "speed": 9, "spread": 90,
                       "size": 2.2, "size_end": 0.6, "color": [1, 0.75, 0.3, 1], "color_end": [1, 0.2, 0, 0],
                       "max_particles": 40}]),
                  obj("Smoke", [0, 0.5, 0], comps=[
                      {"type": "ParticleEmitter", "rate": 16, "lifetime": 3.5, "speed": 2.5, "spread": 25,
                       "size": 1.5, "size_end": 5, "color": [0.12, 0.12, 0.12, 0.8], "color_end": [0.3, 0.3, 0.3, 0],
                       "max_particles": 60}])]))


def write_templates():
    _jet()
    _wreck()


# What the jet switches when it is lost, beyond its own camera and panel: the
# tornado's views come back to the top one, and the view buttons go.
LOSS_VIEWS = {"Cam1": "Tornado/Main Camera", "Cam3": "Tornado/RotateView", "Cam4": "Tornado/SideCamera",
              "CANvas2": "HUD/ViewButtons"}


def jet(lv, pad="JetStand", height=HEIGHT):
    """The jet hovering `height` over the level's pad `pad` (lv.pad), nose
    along the pad's yaw. It takes over the level's side view: the side view
    button shows its camera and makes its controls the live ones. One per
    level (its vitals are shared)."""
    if pad not in lv.pads:
        raise SystemExit("LEVEL%d: no pad %r for the jet (lv.pad)" % (lv.n, pad))
    x, z, yaw = lv.pads[pad]
    o = lv.put("Jet", x, z, yaw, {"Heathbar": dict(LOSS_VIEWS)}, y=height)
    cam = o["name"] + "/JetCam"
    lv.tornado_overrides["EnableDissable"] = {"Cam2": cam, "Cav2": cam}
    return o
