#!/usr/bin/env python3
"""Checks that the committed generated content matches its generators: runs
every tools/*/gen_*.py with --out into a temporary folder and compares each
file it writes, byte for byte, with the committed one. Exits 1 naming every
file that differs or is not committed.

    python3 tools/check_generated.py [--keep DIR] [--tornado PATH]

The level generator asks the game for its goals and HUD names; --tornado
names the built command it runs (ctest passes the dev build's), as the
generators' TORNADO_BIN.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(TOOLS, "levels"))

from lib import output  # noqa: E402


def first_difference(a, b):
    """The first line (1-based) where two byte strings differ."""
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return i + 1
    return min(len(la), len(lb)) + 1


def check(out, tornado=None):
    problems = []
    generators = sorted(glob.glob(os.path.join(TOOLS, "*", "gen_*.py")))
    if not generators:
        problems.append("no generators found under %s" % TOOLS)
    for gen in generators:
        env = dict(os.environ)
        if tornado:
            env["TORNADO_BIN"] = tornado
        run = subprocess.run([sys.executable, "-B", gen, "--out", out], capture_output=True, text=True, env=env)
        if run.returncode != 0:
            problems.append("%s failed (exit %d):\n%s" % (os.path.relpath(gen, output.ROOT), run.returncode,
                                                          (run.stdout + run.stderr).rstrip()))
    written = set()
    for folder, dirs, files in os.walk(out):
        dirs.sort()
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(folder, f), out)
            committed = output.committed_path(rel)
            written.add(os.path.abspath(committed))
            name = os.path.relpath(committed, output.ROOT)
            if not os.path.isfile(committed):
                problems.append("%s: written by a generator but not committed" % name)
                continue
            with open(os.path.join(out, rel), "rb") as g, open(committed, "rb") as c:
                new, old = g.read(), c.read()
            if new != old:
                problems.append("%s: differs from its generator's output (first at line %d)"
                                % (name, first_difference(old, new)))
    # Generated folders hold only generated files; anything else is left over.
    for sub in ("scenes", "templates"):
        for path in sorted(glob.glob(os.path.join(output.CONTENT, sub, "*.json"))):
            if path.endswith(".edits.json"):
                # A designer's edits over a generated scene, made in the level editor.
                print("note: %s holds edits over its generated scene" % os.path.relpath(path, output.ROOT))
            elif os.path.abspath(path) not in written:
                print("note: %s is committed but no generator writes it" % os.path.relpath(path, output.ROOT))
    return problems, len(written)


def main():
    parser = argparse.ArgumentParser(description="Checks the committed generated content against its generators.")
    parser.add_argument("--keep", metavar="DIR", help="generate into DIR (kept) instead of a temporary folder")
    parser.add_argument("--tornado", metavar="PATH", help="the built tornado command the generators ask for the goals")
    args = parser.parse_args()
    tornado = os.path.abspath(args.tornado) if args.tornado else None
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        if os.listdir(args.keep):
            print("%s: not empty; --keep needs an empty or new folder" % args.keep)
            return 2
        problems, count = check(os.path.abspath(args.keep), tornado)
    else:
        with tempfile.TemporaryDirectory(prefix="tornado-generated-") as out:
            problems, count = check(out, tornado)
    for p in problems:
        print("FAIL " + p)
    if problems:
        print("%d problem(s); run the generators (tools/levels/gen_levels.py, tools/menus/gen_menus.py) "
              "and commit their output" % len(problems))
        return 1
    print("all %d generated files match the committed content" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
