"""Not a family: the demo of the sky, the panels, the named places and the
object sounds, written as the test fixture tests/content/scenes/demo_weather.json
(with its loud broken versions in tests/content/templates/). A small farm
under weather, the tornado placed as the levels place it, the level's panels,
"SunBeams" and "CloudShaddows", named places and sounds on what breaks and
on the animals. Look at it with

    scripts/with-display.sh ./build/dev/tornado play demo_weather --overlay tests/content \\
        --prefs :memory: --seed 3 --screenshot /tmp/x.png --frames 240
"""
import json
import random

from features import locations, panels, sounds, trees, weather
from lib.level import Level
from lib.map_pieces import patch, path
from lib.objects import inst, obj
from lib.output import fixture_path, write_text
from lib.terrain import ground

MOOD = {"description": "The weather demo: a farm under a grey sky, with rain, lightning, the panels, "
                       "named places and the sounds of what breaks.",
        "environment": {"sun_direction": [0.45, -0.6, 0.4], "sun_color": [0.95, 0.9, 0.82, 1],
                        "ambient": [0.42, 0.44, 0.5, 1], "sky_top": [0.36, 0.52, 0.78, 1],
                        "sky_horizon": [0.78, 0.8, 0.84, 1], "fog_color": [0.76, 0.78, 0.82, 1],
                        "fog_start": 140, "fog_end": 600}}

# The broken versions the demo's breakables turn into: the shipped ones with their sounds.
LOUD = {"demo_weather_BrokenHouse": ("BrokenHouse", "house"), "demo_weather_BrokenShed": ("BrokenShed", "wood"),
        "demo_weather_BrokenBarn": ("BrokenBarn", "wood"), "demo_weather_BrokenCow": ("BrokenCow", "cow")}


def write_fixture(sub, name, data):
    write_text(fixture_path(sub, name + ".json"), json.dumps(data, indent=1, ensure_ascii=False) + "\n")


def storm():
    """Strikes of the storm at set times, to watch without pressing the button:
    the lightning templates at fixed places, switched on one after another."""
    spots = [(-15, -20), (25, 40), (20, 100), (-20, 160)]
    strikes = [inst(weather.LIGHTNING[i % 3], "Strike%d" % i, [x, weather.STRIKE_HEIGHT, z])
               for i, (x, z) in enumerate(spots)]
    return obj("Storm", [0, 0, 0], comps=[
        {"type": "EnableTimer", "enablesomething1": "Storm/Strike0", "enablesomething2": "Storm/Strike1",
         "enablesomething3": "Storm/Strike2", "enablesomething4": "Storm/Strike3",
         "timerEN1": 5, "timerEN2": 4.5, "timerEN3": 5.45, "timerEN4": 6}], children=strikes)


def write_templates():
    for name, (base, kind) in LOUD.items():
        sounds.loud_template(name, base, kind, lambda n, root: write_fixture("templates", n, root))
    # The wind pushes the tornado north through the farm, so the demo plays by
    # itself. Its mission is the free roam's, which has no goals to meet: a
    # demo unlocks no level.
    lv = Level(12, MOOD, True, 300, 12000, (0, -90), 0)
    rnd = random.Random(1409)
    lv.deco(ground("Grass"))
    lv.deco(patch("FieldWheat", "Field", -70, 30, 80, 60, 5))
    lv.deco(patch("FieldPlowed", "FieldPlowed", 80, 20, 70, 80, -8))
    road = [(-200, -40), (-40, -10), (40, 10), (200, 30)]
    lv.deco(path("DirtRoad", "Dirt", road, 7))
    # Along the tornado's way north (x = 0), so it meets them as it drifts.
    loud_house = {"Walldestroy": {"WindowExp": ["demo_weather_BrokenHouse"]}}
    for x, z, yaw in [(-6, 30, 0), (8, 62, 90), (-4, 110, 180)]:
        lv.put("House", x, z, yaw, overrides=loud_house)
    for x, z, yaw in [(6, 12, 15), (-8, 84, 0)]:
        lv.put("Shed", x, z, yaw, overrides={"Walldestroy": {"WindowExp": ["demo_weather_BrokenShed"]}})
    lv.put("Barn", 40, 45, 90, overrides={"Walldestroy": {"WindowExp": ["demo_weather_BrokenBarn"]}})
    for i in range(4):
        cow = lv.put("Cow", -9 + i * 6, -10 + (i % 2) * 5, i * 40,
                     overrides={"Walldestroy": {"WindowExp": ["demo_weather_BrokenCow"]}})
        sounds.attach(cow, "cow")
    trees.scatter(lv, rnd, (-150, -130, 150, 130), 14,
                  avoid=[(0, 20, 24), (0, 80, 40), (40, 45, 20), (0, -90, 25)],
                  paths=[(road, 7)])
    locations.place(lv, "Farm3", 10, 30, 45)
    locations.place(lv, "level1A", -6, 30, 14)
    lv.deco(storm())
    weather.sky(lv)
    panels.place(lv, "Wreck the farm in the storm")
    scene = lv.scene()
    # A demo is no play of a level: its tornado leaves the play counters alone.
    scene["objects"][0]["overrides"]["UserControl"].pop("L12")
    write_fixture("scenes", "demo_weather", scene)
