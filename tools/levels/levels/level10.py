"""LEVEL10, the military airfield (Farm1): dusk over a runway with its edge
lights, a row of hangars, the control tower, a turning radar, fuel tanks, a
solar array feeding the base and the power line that comes to it across the
fields. Pads stand ready round the field for the anti-aircraft guns, the
rocket sites and the jet, and by the gate for the limousine."""
import random

from features import bonus_sets, defences, jet, life, military, people, power, solar, trees, trucks
from lib.level import Level
from lib.map_pieces import patch, path, strip
from lib.moods import mood
from lib.objects import mesh, obj
from lib.terrain import ground


def drone_orbit(lv, cx, cz, radius, height, turn=2.5):
    """The target drone "FireWorktarget" circling (cx, cz) at `radius` and
    `height`, `turn` degrees a second: a turning pivot carries it."""
    drone = {"template": "TargetDrone", "name": "FireWorktarget", "position": [0, height, radius],
             "rotation": [0, 0, 0], "overrides": {"MoveVehicle": {"enabled": False}}}
    lv.deco(obj("DroneOrbit", [cx, 0, cz], comps=[{"type": "Fanrotate", "tank": True, "turnspeed": turn}],
                children=[drone]))


def military_people(lv, rnd):
    people.patrol(lv, -140, 60, 0, 6)
    people.patrol(lv, -140, 110, 180, 5)
    people.patrol(lv, -10, 92, 0, 4)
    life.strollers(lv, rnd, 60, 112, 6, 30, (0, 180), ("Worker",))


def build():
    lv = Level(10, mood("military dusk",
                        "A military airfield at dusk: the runway and its lights, hangars, the control tower, a "
                        "turning radar, fuel tanks, a solar array and the power line across the fields."),
               True, 200, 2500, (-240, -230), 30)
    rnd = random.Random(1010)
    lv.task = "Cut the airfield's power"
    lv.deco(ground("GrassDry"))
    lv.place("Farm1", 0, 40, 160)
    lv.deco(patch("Airfield", "Grass", 0, 40, 620, 240, 0, 0.02))
    # The runway runs east-west; a taxiway and the apron lie north of it.
    military.runway(lv, "Runway", (-280, 0), (280, 0), 40)
    lv.deco(strip("Taxiway", "Tarmac", (-220, 60), (220, 60), 18, 0.04))
    for i, x in enumerate([-180, 0, 180]):
        lv.deco(strip("Link%d" % i, "Tarmac", (x, 20), (x, 60), 14, 0.041))
    lv.deco(patch("Apron", "Tarmac", 60, 100, 260, 40, 0, 0.039))
    # The hangars face the apron; the tower, the radar and the fuel tanks
    # stand to the west of them.
    for i, x in enumerate([-30, 10, 50, 90, 130]):
        lv.put("Hangar", x, 133, 0)
    lv.put("ControlTower", -90, 110, 0)
    lv.put("Radar", -130, 140, 0)
    lv.put("Radar", 230, -80, 0)
    for i, (x, z) in enumerate([(200, 130), (214, 144), (228, 130), (242, 144)]):
        lv.put("FuelTank", x, z, 0)
    lv.put("Barracks", -160, 95, 90)
    lv.put("Barracks", -160, 75, 90)
    trucks.truck(lv, -120, 80, 90, "Military", "Military")
    trucks.truck(lv, -120, 68, 90, "Military", "Military")
    # The solar array that feeds the base, between the hangars and the fence.
    lv.place("SolarArray", 60, 200, 40)
    solar.park(lv, 60, 200, 3, 7, 0, spacing=(7.0, 8.0))
    # The power line comes from the south-east over the fields to the base.
    line = [(300, -300), (220, -220), (160, -120), (120, -60), (40, -50), (-60, -60), (-140, -120)]
    power.line(lv, line, spacing=36)
    # The perimeter fence of the base (deco).
    for i, (a, b) in enumerate([((-300, -80), (300, -80)), ((300, -80), (300, 230)), ((300, 230), (-300, 230)),
                                ((-300, 230), (-300, -80))]):
        lv.deco(strip("Perimeter%d" % i, "Metal", a, b, 0.3, 0.8))
    # Pads kept clear for the defences and the jet (placed by a later pass).
    for i, (x, z) in enumerate([(-250, 40), (-120, 30), (120, 30), (250, 40), (-40, 180), (180, 190)]):
        military.pad(lv, "AAPad (%d)" % (i + 1), x, z, 10)
    for i, (x, z) in enumerate([(-260, 170), (260, -40)]):
        military.pad(lv, "SAMPad (%d)" % (i + 1), x, z, 16)
    military.pad(lv, "JetStand", -60, 100, 24)
    military.pad(lv, "LimousinePad", -200, -120, 12)
    # "An air strike on the limousine" as the tornado reaches it.
    lv.place("MainlevelB", -200, -120, 16)
    # The defences on their pads: anti-aircraft guns round the field, the
    # two rocket sites firing at the target drone that circles the base, and
    # radar dishes that follow the tornado while it is near.
    for i in range(6):
        x, z, yaw = lv.pads["AAPad (%d)" % (i + 1)]
        defences.aa_gun(lv, x, z, yaw)
    x, z, yaw = lv.pads["SAMPad (1)"]
    defences.sam_site(lv, x, z, 135, (20.0, 60.0, 100.0, 140.0))
    x, z, yaw = lv.pads["SAMPad (2)"]
    defences.sam_site(lv, x, z, 315, (40.0, 80.0, 120.0, 160.0))
    drone_orbit(lv, 0, 60, 140, 30.0)
    defences.radar(lv, -150, 152)
    defences.radar(lv, 244, -68)
    lv.riders.append(obj("Collider4(Far)", [0, 0, 0]))
    # The player's jet hovers over its stand by the tower: the side view flies it.
    jet.jet(lv, "JetStand")
    # The general's limousine waits by the gate.
    x, z, yaw = lv.pads["LimousinePad"]
    limousine = lv.put("Car", x, z, 90, {"Body/MeshRenderer": {"material": "RotorDark"}})
    limousine["scale"] = [1, 1, 1.5]
    # Soldiers drill by the barracks and walk the apron; the ground crew by the hangars.
    people = random.Random(10101)
    military_people(lv, people)
    lv.deco(path("GateRoad", "Road", [(-300, -200), (-200, -120), (-200, -80)], 8))
    lv.deco(obj("Gate", [-200, 0, -80], children=[
        mesh("PostL", "box", "Concrete", [-6, 2, 0], [1, 4, 1]), mesh("PostR", "box", "Concrete", [6, 2, 0], [1, 4, 1]),
        mesh("Bar", "box", "FuelRed", [0, 2.2, 0], [11, 0.3, 0.3])]))
    trees.scatter(lv, rnd, (-320, -320, 320, 320), 40, kinds=("Pine", "Tree"),
                  avoid=[(0, 75, 310), (-240, -230, 30), (-200, -120, 20)],
                  paths=[(line, 7), ([(-300, -200), (-200, -120), (-200, -80)], 7)])
    bonus_sets.place(lv, [(-230, -170), (180, -180), (-80, -240), (40, -280), (260, -260)], rnd)
    # The base's own extras: a third hangar row in set 1, parked lorries in set 2.
    lv.put("Hangar", 200, 92, 270, into=1)
    trucks.truck(lv, 150, 50, 90, "Military", "Military", into=2)
    lv.build()
