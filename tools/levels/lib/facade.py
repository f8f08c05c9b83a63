"""Walls as faces to dress: windows, doors, cracks and soot placed by where
they sit on a face of a box-shaped building, so that an intact building and
the burnt dressing its broken version lays over it agree to the centimetre.

A face is one side of a box centred on the origin: "front" (-Z), "back"
(+Z), "left" (-X), "right" (+X). A point on it is (a, y): `a` across the face
(metres along +X on front and back, along +Z on the sides), `y` up from the
box's centre."""
import math

from lib.objects import mesh, obj

FACES = ("front", "back", "left", "right")


class Face:
    def __init__(self, side, half):
        """`half`: the box's half sizes (x, y, z)."""
        if side not in FACES:
            raise SystemExit("unknown face %r (%s)" % (side, ", ".join(FACES)))
        self.side = side
        self.half = half
        self.across_z = side in ("left", "right")
        self.sign = -1 if side in ("front", "left") else 1

    def pos(self, a, y, out=0.0):
        """The point (a, y) of the face, `out` metres in front of it."""
        hx, _, hz = self.half
        if self.across_z:
            return [self.sign * (hx + out), y, a]
        return [a, y, self.sign * (hz + out)]

    def size(self, w, h, t):
        """A box `w` across, `h` high and `t` thick, lying on the face."""
        return [t, h, w] if self.across_z else [w, h, t]

    def turn(self, degrees):
        """A rotation in the face's plane."""
        return [degrees, 0, 0] if self.across_z else [0, 0, degrees]

    def width(self):
        hx, _, hz = self.half
        return 2 * (hz if self.across_z else hx)


def panel(name, face, mat, a, y, w, h, t=0.06, out=0.0, shadow=False, turn=0.0):
    """A flat box on a face: a pane, a frame, a door, a soot mark."""
    return mesh(name, "box", mat, face.pos(a, y, out + t / 2), face.size(w, h, t),
                face.turn(turn) if turn else None, shadow=shadow)


def window(name, face, a, y, w, h, pane="WindowPane", trim="WhitePaint", frame=True, mullions=False,
           shutters=None):
    """An intact window: the pane, a sill, and optionally a light frame,
    glazing bars and a pair of shutters."""
    kids = [panel(name, face, pane, a, y, w, h, t=0.06, out=0.02),
            panel(name + "Sill", face, trim, a, y - h / 2 - 0.1, w + 0.4, 0.12, t=0.22)]
    if frame:
        kids.append(panel(name + "Frame", face, trim, a, y, w + 0.24, h + 0.24, t=0.05))
    if mullions:
        kids.append(panel(name + "BarV", face, trim, a, y, 0.07, h, t=0.04, out=0.08))
        kids.append(panel(name + "BarH", face, trim, a, y, w, 0.07, t=0.04, out=0.08))
    if shutters:
        for i, s in enumerate((-1, 1)):
            kids.append(panel("%sShutter%d" % (name, i), face, shutters, a + s * (w / 2 + 0.36), y, 0.5, h + 0.1,
                              t=0.05))
    return kids


def burnt_window(name, face, a, y, w, h, glow=False, frame=True, shutters=False, soot=True):
    """A burst window laid over an intact one (window() with the same
    arguments): a black hole with a charred sill (and frame), with `soot`
    licking up the wall above it and, when `glow`, fire inside."""
    kids = [panel(name + "Hole", face, "WindowHole", a, y, w + 0.04, h + 0.04, t=0.03, out=0.13),
            panel(name + "SillChar", face, "CharWood", a, y - h / 2 - 0.1, w + 0.46, 0.17, t=0.25)]
    if frame:
        kids.append(panel(name + "Char", face, "CharWood", a, y, w + 0.36, h + 0.36, t=0.1))
    if soot:
        kids.append(panel(name + "Soot", face, "Soot", a, y + h / 2 + 0.7, w + 0.3, 1.2, t=0.02, out=0.17))
    if shutters:
        for i, s in enumerate((-1, 1)):
            kids.append(panel("%sShutterChar%d" % (name, i), face, "CharWood", a + s * (w / 2 + 0.36), y, 0.56,
                              h + 0.16, t=0.08))
    if glow:
        kids.append(panel(name + "Glow", face, "Ember", a, y - h / 2 + 0.22, w * 0.8, 0.3, t=0.02, out=0.17))
    return kids


def crack(name, face, a, y, length, heading, rnd, mat="Crack", width=0.09, steps=4):
    """A jagged crack from (a, y) running `length` metres at `heading`
    degrees from the face's across direction, in `steps` kinks."""
    kids = []
    seg = length / steps
    for i in range(steps):
        h = heading + rnd.uniform(-35, 35)
        da, dy = math.cos(math.radians(h)) * seg, math.sin(math.radians(h)) * seg
        # A roll lifts +X (the across axis of front and back); a pitch
        # lowers +Z (that of the sides).
        turn = -h if face.across_z else h
        kids.append(panel("%s%d" % (name, i), face, mat, a + da / 2, y + dy / 2, seg + width, width * (1.6 - i * 0.25),
                          t=0.02, out=0.1, turn=turn))
        a, y = a + da, y + dy
    return kids


def group(name, kids, pos=None):
    return obj(name, pos or [0, 0, 0], children=kids)
