"""The materials generated content adds to content/materials.json. The shared
map colours are here; each feature and level module lists its own in PALETTE,
and every entry has one owner. Entries already in materials.json win."""
import json
import os

from lib import output
from lib.claims import Claims

# Ground, map and HUD colours several levels share.
SHARED = {
    "Pavement":      {"color": [0.58, 0.57, 0.55, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FieldGreen":    {"color": [0.45, 0.66, 0.28, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FieldPlowed":   {"color": [0.42, 0.30, 0.20, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "HillGreen":     {"color": [0.40, 0.58, 0.30, 1], "blend": "opaque", "lit": True, "emissive": 0},
    "FinishFlag":    {"color": [0.95, 0.20, 0.20, 1], "blend": "opaque", "lit": False, "emissive": 0.6},
    "HudTick":       {"color": [0.35, 0.90, 0.40, 1], "blend": "opaque", "lit": False, "emissive": 1},
}

_entries = Claims("palette entry")


def declare(entries, owner):
    """Adds a module's PALETTE."""
    _entries.declare(entries, owner)


declare(SHARED, "lib.palette")


def add_palette():
    """Writes materials.json with the declared entries it lacks appended, as text
    before the closing brace, leaving the lines others wrote as they are. It is
    read from content/ and, under --out, always written into the output folder."""
    source = os.path.join(output.CONTENT, "materials.json")
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        have = json.loads(text)
    except ValueError as e:
        raise SystemExit("%s: not valid JSON: %s" % (source, e))
    missing = [k for k in _entries if k not in have]
    if missing:
        end = text.rstrip().rfind("}")
        body = text[:end].rstrip()
        lines = []
        for k in missing:
            lines.append("  %-16s %s" % (json.dumps(k) + ":", json.dumps(_entries[k])))
        sep = ",\n" if body.strip() != "{" else "\n"
        text = body + sep + ",\n".join(lines) + "\n}\n"
    elif not output.redirected():
        return
    output.write_text(output.content_path("materials.json"), text)
