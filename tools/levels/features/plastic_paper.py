"""The debris particle set "PlasticPaper" that rides with the tornado: the
plastic and paper bits breakables start when they break."""
from lib.objects import obj
from lib.output import template


def write_templates():
    em = lambda n, col: obj(n, [0, 4, 0], comps=[
        {"type": "ParticleEmitter", "rate": 0, "lifetime": 6, "speed": 10, "spread": 70, "size": 0.35,
         "size_end": 0.3, "color": col, "color_end": col[:3] + [0], "gravity": 0.15, "shape_radius": 6,
         "max_particles": 400}])
    root = obj("PlasticPaper", [0, 0, 0], comps=[
        {"type": "particalstart", "Particals1": "Plastic", "Particals2": "Paper"}],
        children=[em("Plastic", [0.85, 0.3, 0.3, 1]), em("Paper", [0.95, 0.94, 0.88, 1])])
    template("PlasticPaper", root)
