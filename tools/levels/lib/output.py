"""Where the generators write: into content/ (and tests/content/ for fixtures),
or with --out DIR the whole tree into DIR, for comparing with what is committed."""
import json
import os

from lib.claims import Claims

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(ROOT, "content")
FIXTURES = os.path.join(ROOT, "tests", "content")

# Under --out DIR, the test fixtures go into this folder of DIR, and what is
# installed beside the game (dist/: desktop entry, icons) into DIR/dist/.
OUT_FIXTURES = "fixtures"
OUT_DIST = "dist"
DIST = os.path.join(ROOT, "dist")

_content = CONTENT
_fixtures = FIXTURES


def add_argument(parser):
    parser.add_argument("--out", metavar="DIR",
                        help="write the whole output tree (scenes/, templates/, materials.json) into DIR "
                             "instead of content/; test fixtures go into DIR/%s/" % OUT_FIXTURES)


def use(out_dir):
    """Send every later write into `out_dir` (None: the repository's own folders)."""
    global _content, _fixtures
    if out_dir is None:
        _content, _fixtures = CONTENT, FIXTURES
    else:
        if os.path.exists(out_dir) and not os.path.isdir(out_dir):
            raise SystemExit("--out %s: not a folder" % out_dir)
        _content = os.path.abspath(out_dir)
        _fixtures = os.path.join(_content, OUT_FIXTURES)


def redirected():
    """True when the output goes somewhere other than content/."""
    return _content != CONTENT


def content_path(*parts):
    return os.path.join(_content, *parts)


def fixture_path(*parts):
    return os.path.join(_fixtures, *parts)


def dist_path(*parts):
    """dist/ of the repository, or DIR/dist/ under --out DIR."""
    return os.path.join(DIST if _content == CONTENT else os.path.join(_content, OUT_DIST), *parts)


def committed_path(rel):
    """The committed file that `rel`, a path inside an --out folder, stands for."""
    parts = rel.replace(os.sep, "/").split("/")
    if parts[0] == OUT_FIXTURES:
        return os.path.join(FIXTURES, *parts[1:])
    if parts[0] == OUT_DIST:
        return os.path.join(DIST, *parts[1:])
    return os.path.join(CONTENT, *parts)


_written = set()


def write_text(path, text):
    """Writes one output file; a file written twice in one run is an error (two
    families writing the same template, two levels with one number)."""
    write_bytes(path, text.encode("utf-8"))


def write_bytes(path, data):
    path = os.path.abspath(path)
    if path in _written:
        raise SystemExit("%s is written twice in one run" % shown(path))
    _written.add(path)
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    except OSError as e:
        raise SystemExit("cannot write %s: %s" % (shown(path), e.strerror or e))


def shown(path):
    """A path as messages show it: from the repository's root when inside it."""
    rel = os.path.relpath(path, ROOT)
    return path if rel.startswith("..") else rel


def write(sub, name, data):
    """content/<sub>/<name>.json, one space of indent per level."""
    write_text(content_path(sub, name + ".json"), json.dumps(data, indent=1, ensure_ascii=False) + "\n")


_templates = {}
_sounds = Claims("object sounds of")


def declare_sounds(entries, owner):
    """Adds a module's SOUNDS: template name -> kind of features/sounds.py."""
    _sounds.declare(entries, owner)


def unsounded():
    """Templates a SOUNDS table names that no family wrote."""
    return sorted(n for n in _sounds if n not in _templates)


def template(name, root):
    if name in _sounds:
        # The template sounds as its kind: the sounds' components on its root.
        from features import sounds
        root = dict(root, components=root.get("components", []) + sounds.components(_sounds[name]))
    _templates[name] = root
    write("templates", name, root)


def written_template(name):
    """The root of template `name` as written in this run, or None."""
    return _templates.get(name)
