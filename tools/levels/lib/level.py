"""The Level builder: a level's mood, clock and start, the objects placed on
its ground (named as the editor names copies), its five bonus sets, and the
scene it writes with the tornado, the mission controller and the HUD."""
import math

from features import volumes
from lib import facts, scoring
from lib.hud import countdown_component, hud
from lib.objects import inst, obj
from lib.output import write
from lib.terrain import footing

BONUS_SETS = 5


class Level:
    def __init__(self, number, mood, countdown, seconds, alwaysmove, start, heading):
        """`mood`: the scene's description and environment; `countdown`: the clock
        counts down from `seconds` (else it counts up); `alwaysmove`: the wind's
        push on the tornado; `start` (x, z) and `heading` (degrees): where it starts."""
        self.n = number
        self.mood = mood
        self.goals = facts.goals(number)
        if not countdown and not facts.count_up_clock(number):
            raise SystemExit("LEVEL%d: the mission controller runs no counting-up clock in this level; "
                             "give it a countdown" % number)
        self.countdown = countdown
        self.seconds = seconds
        self.alwaysmove = alwaysmove
        self.start = start
        self.heading = heading
        self.objects = []
        self.counter = {}
        self.bonus = {i: [] for i in range(1, BONUS_SETS + 1)}
        self.hills = None  # a Hills when the ground rolls
        # Named places (x, z, radius) where location volumes belong, and pads
        # (x, z, yaw) kept clear for things a later pass stands there.
        self.places = {}
        self.pads = {}
        # Checks a later pass adds (busy roads, "Ground" slabs), run by build()
        # once everything is placed; each returns the problems it finds.
        self.checks = []
        # What a level hangs under its tornado besides what every tornado carries.
        self.riders = []
        # What the drop-down panel says a second in (the level's task, briefly),
        # and the messages of the marked places not named after one.
        self.task = "Wreck what the goals ask"
        self.flags_of = {}
        # Fields that a unit of the level sets on the tornado's components, by
        # component path ("EnableDissable": the jet takes over the side view).
        self.tornado_overrides = {}

    def place(self, name, x, z, radius):
        """Marks the named place (a farm, a town) at (x, z) for its location volume."""
        self.places[name] = (x, z, radius)

    def pad(self, name, x, z, yaw=0):
        """Keeps a pad clear at (x, z) for what will stand there (a gun, a jet)."""
        self.pads[name] = (x, z, yaw)

    def ground_y(self, x, z, radius=0.0):
        return self.hills.y(x, z, radius) if self.hills else 0.0

    def name_for(self, kind):
        k = self.counter.get(kind, 0)
        self.counter[kind] = k + 1
        return kind if k == 0 else "%s (%d)" % (kind, k)

    def put(self, kind, x, z, yaw=0, overrides=None, into=None, y=0.0, scale=None):
        """A copy of template `kind` standing on the ground at (x, z), in the
        scene or, with `into`, in that bonus set."""
        f = footing(kind)
        base_y = f.root
        base_y += self.ground_y(x, z, f.reach * (scale or 1.0))
        o = inst(kind, self.name_for(kind), [x, base_y + y, z], [0, yaw, 0], scale, overrides)
        (self.bonus[into] if into else self.objects).append(o)
        return o

    def deco(self, o):
        self.objects.append(o)

    def build(self):
        self.play_pieces()
        # Enough of every goal's kind outside the bonus sets that the player
        # has a choice and must travel: half as many again as the goal asks.
        short = scoring.check_spread("LEVEL%d" % self.n, self.goals, self.objects)
        for check in self.checks:
            short += check(self)
        if short:
            raise SystemExit("\n".join(short))
        self.furnish()
        write("scenes", "LEVEL%d" % self.n, self.scene())

    def play_pieces(self):
        """What the game's behaviours need placed among the level's own things,
        before the checks see them: stacks by the barns, warehouses and camps,
        LEVEL10's fight round the jet, gas bottles by the fuel stations and tanks."""
        from features import armed, stacks, strike
        stacks.place(self)
        strike.place(self)
        armed.place(self)

    def furnish(self):
        """What every level carries besides its map: the sky (weather and rain,
        lightning's "SunBeams", "CloudShaddows"), the panels with the task on
        the drop-down, a location volume at each marked place, and the rings of
        turn-back and far-edge volumes round the playable area (bounds.py)."""
        from features import bounds, locations, panels, weather
        weather.sky(self)
        panels.place(self, self.task)
        locations.at_marked_places(self, self.flags_of)
        bounds.rings(self)

    def scene(self):
        """The scene as content JSON: the tornado, the controller, the level
        shell, what was placed, the bonus sets and the HUD."""
        # The tornado's height is frozen: it keeps the ground height of its start.
        tornado = inst("Tornado", "Tornado", [self.start[0], self.ground_y(*self.start), self.start[1]],
                       [0, self.heading, 0],
                       overrides={"UserControl": {"L%d" % self.n: True, "Alwaysmove": self.alwaysmove}},
                       children=[
                           # The mission controller rides with the tornado so that its
                           # trigger meets the finish line of a timed run.
                           obj("COUNTDOWNcontrol", [0, 1, 0], layer="Volumes",
                               comps=[countdown_component(self.n, self.goals, self.countdown, self.seconds),
                                      {"type": "SphereCollider", "is_trigger": True, "radius": 3}]),
                           inst("PlasticPaper", "PlasticPaper", [0, 0, 0]),
                           # Wakes the vehicles that wait switched off in its way.
                           volumes.rescue_volume()] + self.riders)
        tornado["overrides"].update(self.tornado_overrides)
        sets = []
        for i in range(1, BONUS_SETS + 1):
            sets.append(obj("STUFFHOLER1 (%d)" % i, [0, 0, 0], children=self.bonus[i]))
        scene = {
            "description": self.mood["description"],
            "environment": self.mood["environment"],
            "objects": [tornado, obj("LevelShell", comps=[{"type": "LevelShell"}])] + self.objects + sets
                       + [hud(self.goals, self.countdown)],
        }
        return scene


def near_path(x, z, points, half_width):
    """Whether (x, z) lies within `half_width` of the polyline `points`."""
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        if math.hypot(x - (ax + t * dx), z - (az + t * dz)) < half_width:
            return True
    return False
