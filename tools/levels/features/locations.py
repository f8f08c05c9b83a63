"""Named places of a level: invisible volumes carrying `GeneralUpdate`, whose
message drops down on the panel of panels.py when the tornado enters (a
town, a farm, the airfield, the open country, the map's far edges).

Placement helpers:

    locations.place(lv, "Farm3", x, z, radius)     a volume showing that flag's message
    locations.place(lv, ["level12A", "MIDDLEofnoware"], x, z, radius, height)
    locations.at_marked_places(lv, {"Village": "level3A"})
                         a volume at each place the level marked with lv.place(name, x, z, radius):
                         named after a flag ("Farm3", "LevelReset (2)") it shows that flag,
                         others show the flags the mapping gives them (or nothing is placed)

Flags (the game's own, tested in this order): MainlevelA, MainlevelB,
level1A, level1B, level2A, level2B, level3A, level3B, level12A, level12B,
level12C, LevelReset (back to the menu 6 s later), MIDDLEofnoware (turn
back), Farm1 ... Farm6. MainlevelC, MainlevelD, level4A and level4B exist but
show nothing.
"""
from lib.objects import obj

FLAGS = ["MainlevelA", "MainlevelB", "MainlevelC", "MainlevelD", "level1A", "level1B", "level2A",
         "level2B", "level3A", "level3B", "level4A", "level4B", "level12A", "level12B", "level12C",
         "LevelReset", "MIDDLEofnoware", "Farm1", "Farm2", "Farm3", "Farm4", "Farm5", "Farm6"]


def volume(name, flags, x, z, radius, height=60.0, y=0.0):
    """The volume as an object: a tall trigger box `radius` metres each way."""
    flags = [flags] if isinstance(flags, str) else list(flags)
    for f in flags:
        if f not in FLAGS:
            raise SystemExit("location %r: no message flag %r (one of %s)" % (name, f, ", ".join(FLAGS)))
    comp = {"type": "GeneralUpdate"}
    for f in flags:
        comp[f] = True
    return obj(name, [x, y + height / 2, z], layer="Volumes", comps=[
        {"type": "BoxCollider", "is_trigger": True, "size": [radius * 2, height, radius * 2]}, comp])


def place(lv, flags, x, z, radius=40.0, height=60.0):
    """A named place at (x, z) on the level's ground; named after its first flag."""
    first = flags if isinstance(flags, str) else flags[0]
    o = volume(lv.name_for("Place " + first), flags, x, z, radius, height, lv.ground_y(x, z))
    lv.deco(o)
    return o


def at_marked_places(lv, flags_of=None, height=60.0):
    """Volumes at the places `lv` marked (Level.place), in the order they were
    marked: a place named after a flag, or after one with a number ("LevelReset
    (2)"), shows that flag; `flags_of` gives the flags of the others by name."""
    flags_of = flags_of or {}
    made = []
    for name, (x, z, radius) in lv.places.items():
        flags = flags_of.get(name)
        if flags is None:
            base = name.split(" (")[0]
            if base not in FLAGS:
                continue
            flags = base
        made.append(place(lv, flags, x, z, radius, height))
    return made

