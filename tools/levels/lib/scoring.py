"""Which tally categories a placed kind scores when it breaks, read from the
templates written in this run the way the game reaches them: a Walldestroy's
template lists (WindowExp, Wall, DestroyPopup) bring broken versions into
being, and their AddPoints flags name the categories; broken versions that
hold further breakables are followed too."""
import math

from lib import facts
from lib.output import written_template

_LISTS = ("WindowExp", "Wall", "DestroyPopup")


def _walk(o):
    yield o
    for c in o.get("children", []):
        yield from _walk(c)


def _lists(comp):
    for f in _LISTS:
        for t in comp.get(f, []):
            yield t


def _brought(name, seen):
    """Categories that bringing template `name` into being adds to."""
    if name in seen:
        return set()
    seen.add(name)
    root = written_template(name)
    if root is None:
        raise SystemExit("template %r is named by a template list but not written" % name)
    out = set()
    for o in _walk(root):
        for c in o.get("components", []):
            if c.get("type") == "AddPoints":
                out |= {k for k in facts.tally_flags() if c.get(k)}
            elif c.get("type") == "Walldestroy":
                for t in _lists(c):
                    out |= _brought(t, seen)
    return out


def breakables(kind):
    """For each breakable object of template `kind` (its root and any
    descendant with a Walldestroy), the set of categories it scores."""
    root = written_template(kind)
    if root is None:
        return []
    found = []
    for o in _walk(root):
        cats = set()
        for c in o.get("components", []):
            if c.get("type") == "Walldestroy":
                for t in _lists(c):
                    cats |= _brought(t, set())
        if any(c.get("type") == "Walldestroy" for c in o.get("components", [])):
            found.append(cats)
    return found


def counts(objects):
    """Category -> breakables among the placed `objects` (template instances;
    plain objects and their children are walked for instances)."""
    out = {}
    for o in objects:
        for x in _walk(o):
            if "template" in x and x.get("active", True):
                for cats in breakables(x["template"]):
                    for cat in cats:
                        out[cat] = out.get(cat, 0) + 1
    return out


def check_spread(level_name, goals, objects, factor=1.5):
    """Every goal category has at least `factor` times its count of scoring
    breakables among `objects` (the level outside its bonus sets)."""
    have = counts(objects)
    short = []
    for cat, n in goals:
        need = int(math.ceil(factor * n))
        if have.get(cat, 0) < need:
            short.append("%s: %d breakables score %s outside the bonus sets; %d needed (%.1f x its goal of %d)"
                         % (level_name, have.get(cat, 0), cat, need, factor, n))
    return short
