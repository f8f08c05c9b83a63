"""Gas bottles, the armed breakables (Walldestroy's `GoHighARMED`): a cage of
bottles stands by every fuel station and by the airfield's fuel tanks. A
bottle is a loose body the vortex can carry off; once it has been up in the
vortex's high zone ("high") it is armed, and it blows up where it lands, or
6 s after it was armed if it is still in the air. A bottle that is only
knocked over never goes off. Each blast scores a few damage points.

    armed.place(lv)      beside the fuel stations and fuel tanks of the level
                         (called by Level.build before its checks)
"""
from features import defences
from features.stacks import placed
from lib.breakables import points
from lib.objects import local_frame, mesh, obj
from lib.output import template

PALETTE = {
    "GasRed":        {"color": [0.78, 0.12, 0.10, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "GasYellow":     {"color": [0.92, 0.75, 0.12, 1], "blend": "opaque", "lit": True, "emissive": 0},
}
SOUNDS = {"GasBlast": "explosion"}

# Where a cage stands, in the frame of what it stands by: (local x, local z).
BESIDE = {"FuelStation": (-9.0, 6.0), "FuelTank": (-7.0, -7.0)}
CAGE = [(-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), (0.5, 0.5)]  # four bottles, 1 m apart


def write_templates():
    for name, mat in (("GasBottle", "GasRed"), ("GasBottleYellow", "GasYellow")):
        template(name, obj(name, [0, 0, 0], layer="Debris", comps=[
            {"type": "RigidBody", "mass": 0.5, "drag": 0.3, "angular_drag": 0.3},
            {"type": "BoxCollider", "center": [0, 0.65, 0], "size": [0.4, 1.3, 0.4]},
            {"type": "Walldestroy", "GoHighARMED": True, "Wall": ["GasBlast"]}],
            children=[mesh("Bottle", "cylinder", mat, [0, 0.6, 0], [0.4, 1.2, 0.4]),
                      mesh("Valve", "cylinder", "Metal", [0, 1.3, 0], [0.15, 0.2, 0.15], shadow=False)]))
    # A fireball like a SAM rocket's, with a shorter push.
    blast = defences._blast("GasBlast", 2.0, 1.4, 26, 5.0, 8.0)
    blast["components"].insert(0, points(None, 10))
    template("GasBlast", blast)


def place(lv):
    for kind, x, z, yaw in list(placed(lv.objects)):
        if kind not in BESIDE:
            continue
        cx, cz = local_frame(x, z, yaw)(*BESIDE[kind])
        at = local_frame(cx, cz, yaw)
        for i, (dx, dz) in enumerate(CAGE):
            bx, bz = at(dx, dz)
            lv.put("GasBottle" if i % 2 == 0 else "GasBottleYellow", round(bx, 3), round(bz, 3), yaw)
