"""Feature families: one module per family of things the tornado meets, with
the templates of that family and the placement helpers levels use.

Every module NAME.py of this folder is a family; they are found in sorted
name order, so adding a family is adding a file (no list to edit). A family
module opens with a docstring saying what it is for, and defines

    write_templates()  writes the family's templates with lib.output.template
                       (may be left out by a module of placement helpers only)
    PALETTE = {...}    optional: materials it adds to content/materials.json
    FOOTINGS = {...}   optional: kind -> lib.terrain.Footing, how each of its
                       kinds sits on the ground (default: reach 1 m, root 0)
    SOUNDS = {...}     optional: template name -> kind of features/sounds.py;
                       the template gets those sounds on its root when written

and the helpers levels call, taking the Level first: houses.house(lv, x, z, ...).
A palette entry, footing or template written by two families is an error.
Keep every random.Random seeded and its call order as it is: a changed order
changes the output.
"""
import os

from lib import discover, output, palette, terrain

_loaded = None


def load():
    """The family modules, with their palette entries and footings declared."""
    global _loaded
    if _loaded is None:
        _loaded = discover.modules("features", os.path.dirname(__file__))
        for m in _loaded:
            palette.declare(getattr(m, "PALETTE", {}), m.__name__)
            terrain.declare_footings(getattr(m, "FOOTINGS", {}), m.__name__)
            output.declare_sounds(getattr(m, "SOUNDS", {}), m.__name__)
    return _loaded


def write_templates():
    for m in load():
        if hasattr(m, "write_templates"):
            m.write_templates()
