#!/usr/bin/env python3
"""Writes the tornado, the breakables with their broken versions, and the
level scenes LEVEL1 ... as content JSON.

The game reads only the JSON this script writes (content/templates/*.json,
content/scenes/LEVEL*.json, new palette entries in content/materials.json);
run it again after changing a level or a feature family and commit both.

    python3 tools/levels/gen_levels.py [--out DIR] [--tornado PATH]

The templates come from the feature families in features/ (one module per
family), the scenes from the level modules in levels/ (levelN.py for
"LEVELN"), both found in their folders; lib/ holds the building blocks. See
README.md beside this script.

Every map is laid out on a ground square, flat or rolling (LEVEL4, where
everything stands at the terrain height under it); positions are metres, +X
right (east), +Z forward (north), +Y up. Art is composed of the engine's
unit primitives (box, cylinder, cone, sphere, plane, quad, prism), each of
size 1 centred on its object.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import features  # noqa: E402
import levels  # noqa: E402
from lib import facts, output, palette  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="Writes the level scenes and the templates they use.")
    output.add_argument(parser)
    parser.add_argument("--tornado", metavar="PATH",
                        help="the built tornado command whose `goals --json` gives the goals and HUD names "
                             "(default: $TORNADO_BIN, else build/release/tornado, else build/dev/tornado)")
    args = parser.parse_args()
    output.use(args.out)
    facts.use_binary(args.tornado)
    features.load()
    level_modules = levels.load()
    palette.add_palette()
    features.write_templates()
    if output.unsounded():
        raise SystemExit("SOUNDS names templates no family writes: %s" % ", ".join(output.unsounded()))
    for m in level_modules:
        m.build()


if __name__ == "__main__":
    main()
