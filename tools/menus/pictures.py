"""The pictures the menu shows, all rendered by the game itself: one of each
built level seen from above, and the tornado at the stages of the three menu
pictures seen from beside it. gen_menus.py names them in the menu scenes;
render_pictures.py makes the files under content/images/."""

TILE_SIZE = (320, 240)       # drawn at 160x120 on the level tiles
TORNADO_SIZE = (300, 360)    # drawn in the 320x420 picture panel

# The menu's tornado pictures (objects TOR2, TOR3, TOR4) and the stage each shows.
TORNADO_STAGES = [("TOR2", "EF2"), ("TOR3", "EF3"), ("TOR4", "EF4")]


def level_picture(k):
    return "LEVEL%d" % k


def tornado_picture(stage):
    return "Tornado%s" % stage


def all_pictures(built):
    """(picture name, tornado picture arguments) for every picture of the menu."""
    out = []
    for k in sorted(built):
        out.append((level_picture(k), ["LEVEL%d" % k, "--view", "overview", "--size", "%dx%d" % TILE_SIZE]))
    for _, stage in TORNADO_STAGES:
        out.append((tornado_picture(stage), ["LEVEL1", "--view", "side", "--stage", stage, "--frames", "90",
                                             "--size", "%dx%d" % TORNADO_SIZE]))
    return out
