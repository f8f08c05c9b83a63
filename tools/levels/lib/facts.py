"""What the game itself decides about missions: the sixteen tally categories,
the HUD objects and fields of each category, and each level's goals and clock
rules. The game prints them (`tornado goals --json`, from its tables in
src/mission/); this module runs that command once and hands the answers to
the rest of the generator, which reads them only through here.

The command is the built `tornado`: the one named by `use_binary()` (the
generator's --tornado PATH), else $TORNADO_BIN, else build/release/tornado,
else build/dev/tornado."""
import json
import os
import subprocess

from lib.output import ROOT

_binary = None
_facts = None


def use_binary(path):
    """Run `path` for the facts (None: $TORNADO_BIN or the build folders)."""
    global _binary, _facts
    _binary, _facts = path, None


def binary():
    """The tornado command to ask, checked to exist."""
    if _binary:
        chosen, how = _binary, "--tornado"
    elif os.environ.get("TORNADO_BIN"):
        chosen, how = os.environ["TORNADO_BIN"], "TORNADO_BIN"
    else:
        for sub in ("release", "dev"):
            path = os.path.join(ROOT, "build", sub, "tornado")
            if os.path.isfile(path) and os.access(path, os.X_OK):
                return path
        raise SystemExit("the level goals come from the game (`tornado goals --json`), but no tornado command is "
                         "built under build/release/ or build/dev/: build one (cmake --preset dev && "
                         "cmake --build --preset dev) or name it with --tornado PATH or TORNADO_BIN")
    if not (os.path.isfile(chosen) and os.access(chosen, os.X_OK)):
        raise SystemExit("%s %s: no such executable tornado command" % (how, chosen))
    return chosen


def _load():
    global _facts
    if _facts is None:
        cmd = binary()
        run = subprocess.run([cmd, "goals", "--json"], capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit("%s goals --json failed (exit %d):\n%s" % (cmd, run.returncode,
                                                                      (run.stdout + run.stderr).rstrip()))
        try:
            _facts = json.loads(run.stdout)
            _facts["by_name"] = {c["name"]: c for c in _facts["categories"]}
            _facts["by_level"] = {lv["level"]: lv for lv in _facts["levels"]}
        except (ValueError, KeyError, TypeError) as e:
            raise SystemExit("%s goals --json: unexpected output (%s)" % (cmd, e))
    return _facts


def _level(n):
    lv = _load()["by_level"].get(n)
    if lv is None:
        raise SystemExit("LEVEL%d: the mission controller has no goals for this level" % n)
    return lv


def goals(level):
    """The level's goals as a list of (category, count), in the controller's check order."""
    return [(g["category"], g["value"]) for g in _level(level)["goals"]]


def count_up_clock(level):
    """Whether a counting-up clock runs in the level (level 12's never does)."""
    return _level(level)["count_up_clock"]


def _hud(c):
    return (c["line_object"], c["shown_field"], c["suffix_field"], c["tick_object"])


def hud_line(category):
    """(HUD line object, show flag, suffix field, tick object) of a goal category."""
    c = _load()["by_name"].get(category)
    if c is None or c["line_object"] is None or c["tick_object"] is None:
        known = ", ".join(name for name, _ in hud_categories())
        raise SystemExit("goal category %r has no HUD line found by name (known: %s)" % (category, known))
    return _hud(c)


def hud_categories():
    """(category, hud_line(category)) of every category with a HUD line and tick found by name."""
    return [(c["name"], _hud(c)) for c in _load()["categories"]
            if c["line_object"] is not None and c["tick_object"] is not None]


def tally_flag(category):
    """The AddPoints flag of a tally category, checked against the sixteen."""
    c = _load()["by_name"].get(category)
    if c is None:
        raise SystemExit("%r is not a tally category (known: %s)"
                         % (category, ", ".join(c["name"] for c in _load()["categories"])))
    return c["flag"]


def tally_flags():
    """The AddPoints flags of all sixteen tally categories, in tally order."""
    return [c["flag"] for c in _load()["categories"]]
