"""The levels: one module levelN.py per scene "LEVELN", found in the folder
and built in level order, so adding a level is adding a file.

A level module opens with a docstring saying what the level is, and defines

    build()            lays out the level on a lib.level.Level and calls its build()
    PALETTE = {...}    optional: materials only this level uses

Its goals are not written here: Level takes them from lib.facts, which holds
the mission controller's goals for all twelve levels.
"""
import os
import re

from lib import discover, palette

_FOLDER = os.path.dirname(__file__)
_NAME = r"level([1-9][0-9]*)"


def numbers():
    """The level numbers that have a module, in order (without importing them)."""
    return sorted(int(m.group(1)) for m in (re.fullmatch(_NAME, f[:-3]) for f in os.listdir(_FOLDER)
                                            if f.endswith(".py")) if m)


def load():
    mods = discover.modules("levels", _FOLDER, _NAME, key=lambda n: int(n[len("level"):]))
    for m in mods:
        palette.declare(getattr(m, "PALETTE", {}), m.__name__)
    return mods
