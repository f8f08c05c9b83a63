#!/usr/bin/env python3
"""Writes the game's icon, a tornado under a storm cloud over green fields,
as the PNGs a desktop entry names (dist/linux/icons/NxN/tornado.png, for the
hicolor theme's sizes), the same shapes as a scalable SVG
(dist/linux/icons/scalable/tornado.svg), and the picture the game's window
shows as its own icon (content/images/icon.png). Drawn here from shapes, as
the game's art is; python3 standard library only.

    python3 tools/icon/gen_icon.py [--out DIR]   (with --out: DIR/dist/...)
"""
import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))

from lib import output  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)
WINDOW_ICON = 64  # the size the window hands the desktop
BASE = 256      # drawn at this size, then averaged down
SAMPLES = 2     # per pixel and axis at the base size, for smooth edges


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(dst, src, alpha):
    """`src` painted over `dst` with coverage `alpha`."""
    return mix(dst, src, max(0.0, min(1.0, alpha)))


SKY_TOP = (0.16, 0.19, 0.27)
SKY_LOW = (0.52, 0.55, 0.58)
FIELD = (0.33, 0.52, 0.24)
FIELD_FAR = (0.42, 0.58, 0.30)
CLOUD = (0.13, 0.14, 0.17)
CLOUD_LIT = (0.46, 0.48, 0.53)
FUNNEL_TOP = (0.78, 0.79, 0.82)
FUNNEL_LOW = (0.50, 0.47, 0.43)
DUST = (0.55, 0.45, 0.33)
DEBRIS = (0.20, 0.16, 0.13)


def funnel_centre(y):
    """The funnel's axis: a gentle S from the cloud down to the ground."""
    return 0.52 + 0.05 * math.sin(y * 5.2 + 0.6) - 0.04 * y


def funnel_half_width(y):
    """Wide under the cloud (y = 0.22), a thin rope at the ground (y = 0.83)."""
    t = max(0.0, min(1.0, (y - 0.22) / 0.61))
    return 0.03 + 0.20 * (1 - t) ** 1.7


def colour_at(x, y):
    """The icon's colour at (x, y), both 0..1 from the top left; None outside its rounded square."""
    r = 0.14  # corner radius
    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
    if math.hypot(x - cx, y - cy) > r:
        return None
    horizon = 0.80
    if y < horizon:
        c = mix(SKY_TOP, SKY_LOW, (y / horizon) ** 1.4)
    else:
        c = mix(FIELD_FAR, FIELD, (y - horizon) / (1 - horizon))
        if int((x + (y - horizon) * 2.2) * 9) % 2 == 0:  # furrows running off
            c = mix(c, FIELD_FAR, 0.35)
    # The dust skirt at the ground and the funnel above it.
    c = over(c, DUST, 0.75 * max(0.0, 1 - math.hypot((x - funnel_centre(0.83)) / 0.17, (y - 0.84) / 0.05)))
    if 0.14 < y < 0.86:
        half = funnel_half_width(y)
        d = abs(x - funnel_centre(y)) / half
        if d < 1:
            t = (y - 0.22) / 0.61
            body = mix(FUNNEL_TOP, FUNNEL_LOW, max(0.0, min(1.0, t)))
            # Shaded to a column, and banded where the wind winds round it.
            body = mix(body, (0.30, 0.30, 0.33), 0.35 * d * d)
            band = 0.5 + 0.5 * math.sin(y * 60 - (x - funnel_centre(y)) / half * 2.4)
            body = mix(body, (0.42, 0.42, 0.45), 0.28 * band)
            edge = min(1.0, (1 - d) * half * 180)
            c = over(c, body, edge)
    # The storm cloud it hangs from.
    # Dark underneath, lit along its top.
    for (px, py, rx, ry) in ((0.50, 0.17, 0.48, 0.12), (0.22, 0.21, 0.22, 0.08), (0.80, 0.20, 0.22, 0.08),
                             (0.40, 0.10, 0.22, 0.07), (0.64, 0.09, 0.24, 0.07)):
        d = math.hypot((x - px) / rx, (y - py) / ry)
        if d < 1:
            lit = max(0.0, min(1.0, (py - y) / ry + 0.2))
            c = over(c, mix(CLOUD, CLOUD_LIT, lit), min(1.0, (1 - d) * 6))
    # Debris swirling round the funnel.
    for (px, py, s) in ((0.30, 0.55, 0.020), (0.72, 0.42, 0.018), (0.66, 0.66, 0.024), (0.37, 0.36, 0.014),
                        (0.76, 0.58, 0.012), (0.28, 0.70, 0.016)):
        if abs(x - px) < s and abs(y - py) < s * 0.7:
            c = DEBRIS
    return c


def render(size):
    """RGBA rows at the base size, supersampled."""
    rows = []
    n = SAMPLES
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(n):
                for si in range(n):
                    c = colour_at((i + (si + 0.5) / n) / size, (j + (sj + 0.5) / n) / size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            k = n * n
            # Colours are kept premultiplied by coverage until written.
            row.append((acc[0] / k, acc[1] / k, acc[2] / k, acc[3] / k))
        rows.append(row)
    return rows


def downsample(rows, size):
    """Area-averages the base image down to `size`."""
    base = len(rows)
    out = []
    f = base / size
    for j in range(size):
        y0, y1 = j * f, (j + 1) * f
        row = []
        for i in range(size):
            x0, x1 = i * f, (i + 1) * f
            acc = [0.0] * 4
            area = 0.0
            for yy in range(int(y0), min(base, int(math.ceil(y1)))):
                wy = min(y1, yy + 1) - max(y0, yy)
                for xx in range(int(x0), min(base, int(math.ceil(x1)))):
                    w = wy * (min(x1, xx + 1) - max(x0, xx))
                    p = rows[yy][xx]
                    for c in range(4):
                        acc[c] += p[c] * w
                    area += w
            row.append(tuple(a / area for a in acc))
        out.append(row)
    return out


def png(rows):
    """An RGBA PNG of premultiplied rows."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for (r, g, b, a) in row:
            if a > 0:
                r, g, b = r / a, g / a, b / a
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def hex_colour(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v * 255)))) for v in c)


def svg():
    """The icon's shapes as SVG in a 256 unit square: the same sky, fields,
    funnel, cloud and debris as colour_at draws, each a plain shape."""
    S = 256.0

    def n(v):
        return ("%.2f" % (v * S)).rstrip("0").rstrip(".")
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '<defs>',
           '<clipPath id="square"><rect width="256" height="256" rx="%s"/></clipPath>' % n(0.14)]
    horizon = 0.80
    stops = "".join('<stop offset="%.3f" stop-color="%s"/>' % (t, hex_colour(mix(SKY_TOP, SKY_LOW, t ** 1.4)))
                    for t in (0.0, 0.25, 0.5, 0.75, 1.0))
    out.append('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % stops)
    out.append('<linearGradient id="field" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
               '<stop offset="1" stop-color="%s"/></linearGradient>' % (hex_colour(FIELD_FAR), hex_colour(FIELD)))
    out.append('<radialGradient id="dust"><stop offset="0" stop-color="%s" stop-opacity="0.75"/>'
               '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
               % (hex_colour(DUST), hex_colour(DUST)))
    out.append('<linearGradient id="funnel" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
               '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
               % (n(0.22), n(0.83), hex_colour(FUNNEL_TOP), hex_colour(FUNNEL_LOW)))
    out.append('<linearGradient id="cloud" x1="0" y1="0" x2="0" y2="1"><stop offset="0.1" stop-color="%s"/>'
               '<stop offset="0.6" stop-color="%s"/></linearGradient>' % (hex_colour(CLOUD_LIT), hex_colour(CLOUD)))
    out.append('</defs>')
    out.append('<g clip-path="url(#square)">')
    out.append('<rect width="256" height="%s" fill="url(#sky)"/>' % n(horizon))
    out.append('<rect y="%s" width="256" height="%s" fill="url(#field)"/>' % (n(horizon), n(1 - horizon)))
    # Furrows: the lighter bands running off to the left.
    drop = (1 - horizon) * 2.2
    for k in range(-4, 10, 2):
        x0, x1 = k / 9.0, (k + 1) / 9.0
        out.append('<polygon points="%s,%s %s,%s %s,%s %s,%s" fill="%s" fill-opacity="0.35"/>'
                   % (n(x0), n(horizon), n(x1), n(horizon), n(x1 - drop), n(1), n(x0 - drop), n(1),
                      hex_colour(FIELD_FAR)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#dust)"/>'
               % (n(funnel_centre(0.83)), n(0.84), n(0.17), n(0.05)))
    ys = [0.14 + i * (0.86 - 0.14) / 48 for i in range(49)]
    left = ["%s,%s" % (n(funnel_centre(y) - funnel_half_width(y)), n(y)) for y in ys]
    right = ["%s,%s" % (n(funnel_centre(y) + funnel_half_width(y)), n(y)) for y in reversed(ys)]
    out.append('<polygon points="%s" fill="url(#funnel)"/>' % " ".join(left + right))
    for (px, py, rx, ry) in ((0.50, 0.17, 0.48, 0.12), (0.22, 0.21, 0.22, 0.08), (0.80, 0.20, 0.22, 0.08),
                             (0.40, 0.10, 0.22, 0.07), (0.64, 0.09, 0.24, 0.07)):
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#cloud)"/>' % (n(px), n(py), n(rx), n(ry)))
    for (px, py, sz) in ((0.30, 0.55, 0.020), (0.72, 0.42, 0.018), (0.66, 0.66, 0.024), (0.37, 0.36, 0.014),
                         (0.76, 0.58, 0.012), (0.28, 0.70, 0.016)):
        out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>'
                   % (n(px - sz), n(py - sz * 0.7), n(2 * sz), n(1.4 * sz), hex_colour(DEBRIS)))
    out.append('</g>')
    out.append('</svg>')
    return ("\n".join(out) + "\n").encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description="Writes the game's icon in the desktop's sizes.")
    output.add_argument(parser)
    output.use(parser.parse_args().out)
    base = render(BASE)
    for size in SIZES:
        rows = base if size == BASE else downsample(base, size)
        output.write_bytes(output.dist_path("linux", "icons", "%dx%d" % (size, size), "tornado.png"), png(rows))
        if size == WINDOW_ICON:
            output.write_bytes(output.content_path("images", "icon.png"), png(rows))
    output.write_bytes(output.dist_path("linux", "icons", "scalable", "tornado.svg"), svg())


if __name__ == "__main__":
    main()
