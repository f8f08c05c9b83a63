#!/usr/bin/env python3
"""Renders the menu's pictures with the game (`tornado picture`) into
content/images/: each built level from above and the tornado at three stages.
Needs a display (it runs under scripts/with-display.sh when there is none) and
a built game; commit the pictures it writes. It is not one of the gen_*
generators that the content check reruns, since pictures depend on the GL
driver that draws them.

    python3 tools/menus/render_pictures.py [--tornado build/release/tornado] [--out DIR]
"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "levels"))

import levels  # noqa: E402
import pictures  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="Renders the menu's pictures into content/images/.")
    parser.add_argument("--tornado", help="the game to render with (default: build/release/tornado, "
                                          "else build/dev/tornado)")
    parser.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "content", "images"))
    args = parser.parse_args()
    game = args.tornado
    if not game:
        for build in ("release", "dev"):
            candidate = os.path.join(ROOT, "build", build, "tornado")
            if os.path.isfile(candidate):
                game = candidate
                break
    if not game or not os.path.isfile(game):
        raise SystemExit("no built game found; build it first or pass --tornado")
    os.makedirs(args.out, exist_ok=True)
    env = dict(os.environ)
    # A sanitizer build reports the GL driver's own leaks at exit.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    env.pop("TORNADO_CONTENT", None)
    display = [] if env.get("DISPLAY") else [os.path.join(ROOT, "scripts", "with-display.sh")]
    failed = 0
    for name, picture_args in pictures.all_pictures(set(levels.numbers())):
        out = os.path.join(args.out, name + ".png")
        cmd = display + [game, "picture"] + picture_args + ["--seed", "1", "--out", out]
        run = subprocess.run(cmd, env=env, capture_output=True, text=True)
        if run.returncode != 0 or not os.path.isfile(out):
            failed += 1
            print("%s: failed (exit %d)\n%s" % (name, run.returncode, run.stderr.strip()), file=sys.stderr)
        else:
            print(os.path.relpath(out, ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
