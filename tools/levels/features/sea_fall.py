"""What falls into the sea goes under: a piece that carries `splash()`
(Splash) and touches the sea's "SeaSurface" volume is gone in a splash of
spray, and in its place a piece of flotsam settles in the foam and sinks
(SinkSpeed, ever faster) until it meets the sea's solid "Ocean", where it is
gone (DestroyGameOBJ). Pieces that never reach a sea are cleared on time as
before; the sea's other debris still rests on the water and fades.

    sea_fall.splash()    the Splash component for a debris piece's extras
"""
from lib import effects
from lib.breakables import cleanup
from lib.objects import mesh, obj
from lib.output import template

SPLASHES = ["SeaSplash", "SeaSplashFoam"]
SINK = 0.35  # the flotsam's sinking speed to begin with, metres a second

def splash():
    return {"type": "Splash", "Water1": list(SPLASHES)}


def _splash(name, count, height, foam):
    spray = effects.emitter("Spray", [0, 0.3, 0], (0.95, 0.98, 1.0, 0.95), (0.85, 0.92, 1.0, 0.0), count=count,
                            size=1.2, size_end=3.2, speed=height, spread=25, lifetime=1.6, gravity=0.9, radius=1.0)
    ring = effects.emitter("Foam", [0, 0.1, 0], (0.95, 0.97, 1.0, 0.8), (0.9, 0.95, 1.0, 0.0), count=foam,
                           size=1.6, size_end=4.5, speed=3.0, spread=88, lifetime=2.6, radius=1.5)
    # Slowed by the water (a heavy drag) and pushed down by the sinking as it
    # falls; its first touch of the sea's solid "Ocean" ends it.
    flotsam = obj("Flotsam", [0, 0.4, 0], [8, 25, -6], [1.4, 0.5, 1.0], [
        {"type": "MeshRenderer", "mesh": "box", "material": "Burnt"},
        {"type": "RigidBody", "mass": 1.0, "drag": 3.0, "angular_drag": 2.0},
        {"type": "BoxCollider"},
        {"type": "SinkSpeed", "SinkSpeed1": SINK},
        {"type": "DestroyGameOBJ"}] + cleanup(12), layer="Debris")
    template(name, obj(name, [0, 0, 0], comps=[{"type": "DeleteObjecttimer", "timerdel": 4}],
                       children=[spray, ring, flotsam]))


def write_templates():
    _splash("SeaSplash", 40, 9.0, 16)
    _splash("SeaSplashFoam", 26, 6.0, 24)
