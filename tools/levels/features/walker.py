"""The walker (LEVEL11): a steel robot some 12 m tall that the player's four
controls drive alongside the tornado (RoboControl on the tornado's "Controls"),
swinging towards a point on its left or right as it turns. Its two feet step
in a cycle driven by Footmove in its walker role: a moving phase, then a rest
twice as long, each time turning to face the tornado's ground marks.

Footmove belongs to the inhabitants' behaviours; the feet carry it once the
game knows the type (asked through `tornado fields Footmove`), and are plain
feet until then: run the generator again when it lands.

Helper: walker(lv, x, z, yaw=0, into=None), usually into a bonus set."""
import subprocess

from lib import facts
from lib.objects import mesh, obj
from lib.output import template
from lib.terrain import Footing

PALETTE = {
    "RobotSteel":    {"color": [0.42, 0.45, 0.50, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RobotDark":     {"color": [0.16, 0.17, 0.19, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "RobotVisor":    {"color": [0.20, 0.85, 1.00, 1], "blend": "opaque", "lit": False, "emissive": 1},
    "RobotHazard":   {"color": [0.95, 0.75, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
}

FOOTINGS = {"Walker": Footing(4.0)}

# How the feet step: one phase lasts this long (rest is twice it). They keep
# their place under the walker (FootSpeed 0): the ground marks they step to
# are the tornado's, which a walker's feet would otherwise walk off after.
FOOT = {"Robot": True, "waitspeed": 0.6, "FootSpeed": 0, "wigglerate": 0, "wiggleMagnitude": 0}

_footmove = None


def footmove_known():
    """Whether the built game registers Footmove (asked once)."""
    global _footmove
    if _footmove is None:
        run = subprocess.run([facts.binary(), "fields", "Footmove"], capture_output=True, text=True)
        _footmove = run.returncode == 0
    return _footmove


def _foot(name, x):
    """A foot with its leg: the leg turns with the foot."""
    comps = [dict({"type": "Footmove"}, **FOOT)] if footmove_known() else []
    return obj(name, [x, 0, 0], comps=comps, children=[
        mesh("Boot", "box", "RobotDark", [0, 0.5, 0.4], [1.8, 1.0, 3.2]),
        mesh("Toe", "prism", "RobotHazard", [0, 0.4, 2.3], [1.7, 0.8, 0.8], [90, 0, 0]),
        mesh("Shin", "cylinder", "RobotSteel", [0, 3.0, 0], [1.0, 4.2, 1.0]),
        mesh("Knee", "sphere", "RobotDark", [0, 5.2, 0.2], [1.3, 1.3, 1.3]),
        mesh("Thigh", "cylinder", "RobotSteel", [0, 6.9, 0], [1.2, 3.4, 1.2])])


def _walker():
    torso = [
        mesh("Hips", "box", "RobotDark", [0, 8.6, 0], [5.4, 1.0, 2.4]),
        mesh("Torso", "box", "RobotSteel", [0, 10.4, 0], [4.4, 2.8, 3.2]),
        mesh("Visor", "box", "RobotVisor", [0, 10.9, 1.62], [3.0, 0.6, 0.05], shadow=False),
        mesh("Stripe", "box", "RobotHazard", [0, 9.4, 1.62], [4.0, 0.3, 0.05]),
        mesh("GunL", "cylinder", "RobotDark", [-2.7, 10.2, 1.0], [0.6, 3.0, 0.6], [90, 0, 0]),
        mesh("GunR", "cylinder", "RobotDark", [2.7, 10.2, 1.0], [0.6, 3.0, 0.6], [90, 0, 0]),
        mesh("Mast", "cylinder", "RobotDark", [1.2, 12.5, -0.8], [0.12, 1.6, 0.12]),
    ]
    template("Walker", obj("Walker", [0, 0, 0], comps=[
        # Upright and at its height; the steering turns it.
        {"type": "RigidBody", "mass": 40, "drag": 1.5, "angular_drag": 4, "use_gravity": False,
         "freeze_position_y": True, "freeze_rotation_x": True, "freeze_rotation_y": True, "freeze_rotation_z": True},
        {"type": "BoxCollider", "center": [0, 6.5, 0], "size": [5.4, 13, 3.6]},
        {"type": "RoboControl", "Maskedlayers": ["Controls"], "myTargetR": "TargetR", "myTargetL": "TargetL",
         "Cruise": 0, "MaxSpeed": 6, "Acceleration": 3000, "Deceleration": 3000}],
        children=torso + [_foot("FootL", -1.6), _foot("FootR", 1.6),
                          obj("TargetR", [14, 0, 10]), obj("TargetL", [-14, 0, 10])]))


def write_templates():
    _walker()


def walker(lv, x, z, yaw=0, into=None):
    """A walker standing at (x, z) facing `yaw`, in the scene or, with `into`,
    in that bonus set; the player's controls drive it with the tornado."""
    return lv.put("Walker", x, z, yaw, into=into)
