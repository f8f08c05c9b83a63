"""Object sounds: the `PlaySoundAwake` components that give breakables,
animals, vehicles and weapons their sounds, from our synthesized clips
(content/sounds.json and content/sounds/*.json).

Helpers for the modules that write templates and for level modules:

    sounds.components(kind)          the components for a kind of thing (a list)
    sounds.attach(o, kind)           the object dict `o` with them added (placed animals, vehicles)
    sounds.loud_template(name, base, kind)
                                     writes template `name`: template `base` with them added,
                                     for a broken version a Walldestroy list can name

Kinds: "house", "wood", "tree", "metal", "glass" (broken versions: a crash
as they come into being, a second a moment later), "cow", "sheep", "person"
(a cry when the tornado reaches them, and for the animals a call now and
then), "car", "truck", "plane", "heli" (engines now and then, a thud when
they land), "debris" (a thud on landing), "lifted" (a whoosh in the
vortex's high zone), "siren", "alarm" (a town's or camp's ambience),
"turret", "missile" (a shot as they come into being), "explosion".
"""
from lib.objects import inst
from lib.output import template


def _sound(clips, volume=0.8, volume2=0.7, **switches):
    c = {"type": "PlaySoundAwake", "playsoundclip": list(clips), "Volume": volume, "Volume2": volume2}
    c.update(switches)
    return c


def _broken(clips, volume=1.0, volume2=0.7, later=0.35):
    return [_sound(clips, volume, volume2, DestructionSound=True, Seconds2=later)]


def _calls(clips, cry_delay, every):
    # Two components: the cry comes two waits of Seconds2 after the tornado
    # reaches the animal, and the repeating call redraws its own Seconds2.
    return [_sound(clips, 0.5, 0.9, AnimalTrig=True, Seconds2=cry_delay),
            _sound(clips, 0.35, 0.35, playrandomsounds=True, LongStart=True, RandomizeTime=True,
                   Random1=every[0], Random2=every[1])]


def _engine(clips, every, volume=0.5):
    return [_sound(clips, volume, 0.6, playrandomsounds=True, LongStart=True, RandomizeTime=True,
                   Random1=every[0], Random2=every[1]),
            _sound(["thud", "crash_metal"], 0.9, 0.6, TriggerSet=True, Seconds1=0)]


KINDS = {
    "house": lambda: _broken(["crash_brick", "crash", "glass", "glass_small"]),
    "wood": lambda: _broken(["crash_wood", "crash", "creak"]),
    "tree": lambda: _broken(["crash_wood", "creak"], 0.8, 0.5, 0.5),
    "metal": lambda: _broken(["crash_metal", "crash"]),
    "glass": lambda: _broken(["glass", "glass_small"], 0.8, 0.6, 0.15),
    "cow": lambda: _calls(["moo", "moo_long"], 0.2, (8, 20)),
    "sheep": lambda: _calls(["baa", "baa_high"], 0.15, (6, 15)),
    "person": lambda: [_sound(["scream"], 0.6, 0.7, AnimalTrig=True, Seconds2=0.1)],
    "car": lambda: _engine(["engine", "horn"], (6, 14)),
    "truck": lambda: _engine(["truck", "horn"], (6, 14)),
    "plane": lambda: _engine(["jet"], (3, 5), 0.7),
    "heli": lambda: _engine(["rotor"], (2.5, 3), 0.7),
    "debris": lambda: [_sound(["thud"], 0.7, 0.5, TriggerSet=True, Seconds1=0)],
    "lifted": lambda: [_sound(["whoosh", "creak"], 0.6, 0.5, GoHigh=True, Seconds2=0.8)],
    "siren": lambda: [_sound(["siren"], 0.45, 0.45, playrandomsounds=True, LongStart=True, RandomizeTime=True,
                             Random1=15, Random2=40)],
    "alarm": lambda: [_sound(["alarm"], 0.45, 0.45, playrandomsounds=True, LongStart=True, RandomizeTime=True,
                             Random1=10, Random2=25)],
    "turret": lambda: [_sound(["gunshot"], 0.8, 0.5, DestructionSound=True, Seconds2=0.12)],
    "missile": lambda: [_sound(["missile"], 0.8, 0.5, PlayAwakeOne=True, Seconds1=0)],
    "explosion": lambda: _broken(["explosion"], 1.0, 0.6, 0.4),
}


def components(kind):
    if kind not in KINDS:
        raise SystemExit("no object sounds of kind %r (one of %s)" % (kind, ", ".join(sorted(KINDS))))
    return KINDS[kind]()


def attach(o, kind):
    """`o` (an object or template instance dict) with the sounds of `kind` added."""
    o.setdefault("components", [])
    o["components"] = o["components"] + components(kind)
    return o


def loud_template(name, base, kind, write=template):
    """Template `name`: template `base` as it is, with the sounds of `kind` on its root."""
    write(name, attach(inst(base, base, [0, 0, 0]), kind))
