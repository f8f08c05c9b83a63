"""Finds the modules of a folder (features/, levels/) so that adding one is
adding a file: no shared list to edit."""
import importlib
import os
import re


def modules(package, folder, pattern=r"[a-z][a-z0-9_]*", key=None):
    """Imports `package`.NAME for every NAME.py in `folder` whose NAME matches
    `pattern` (files starting with "_" are skipped), ordered by `key(NAME)` or by name."""
    names = [f[:-3] for f in os.listdir(folder)
             if f.endswith(".py") and not f.startswith("_") and re.fullmatch(pattern, f[:-3])]
    names.sort(key=key)
    return [importlib.import_module("%s.%s" % (package, n)) for n in names]
