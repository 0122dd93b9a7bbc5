#!/usr/bin/env python3
"""Counts the circle markers of an EMF that a program's rendering of it shows.

usage: marker_rings.py EMF REFERENCE.pgm IMAGE.pgm
REFERENCE is the picture rendered at 96 dpi by a trusted reader, IMAGE the program's rendering at
96 dpi (anywhere on its page). The two are aligned on the top-left of what they draw; each
ellipse (EMR_ELLIPSE, or a closed figure of four Bezier curves) is looked for as a ring of dark pixels around its centre (markers half covered by
the frame's edge show no whole ring). Prints "FOUND EXPECTED": the rings found in IMAGE and in
REFERENCE.
"""
import math
import struct
import sys

from frame_lines import read_pgm


def ellipses(path):
    with open(path, 'rb') as f:
        data = f.read()
    scale = [1.0, 1.0]
    viewport = window = None
    found = []
    pos = 0
    while pos + 8 <= len(data):
        kind, size = struct.unpack_from('<II', data, pos)
        if size < 8:
            break
        if kind == 11:
            viewport = struct.unpack_from('<ii', data, pos + 8)
        elif kind == 9:
            window = struct.unpack_from('<ii', data, pos + 8)
        elif kind == 42:
            found.append(struct.unpack_from('<iiii', data, pos + 8))
        elif kind in (2, 85) and struct.unpack_from('<I', data, pos + 24)[0] == 13:
            # EMR_POLYBEZIER(16): the on-curve points 0, 3, 6 and 9 touch the ellipse's box.
            form = '<hh' if kind == 85 else '<ii'
            step = struct.calcsize(form)
            points = [struct.unpack_from(form, data, pos + 28 + i * step) for i in (0, 3, 6, 9)]
            xs = [p[0] for p in points]
            ys = [p[1] for p in points]
            found.append((min(xs), min(ys), max(xs), max(ys)))
        elif kind == 14:
            break
        pos += size
    if viewport and window:
        scale = [viewport[0] / window[0], viewport[1] / window[1]]
    return [((l + r) / 2 * scale[0], (t + b) / 2 * scale[1], (r - l) / 2 * scale[0]) for l, t, r, b in found]


def ink_origin(dark, width):
    """Top-left of the bounding box of the dark pixels."""
    where = [i for i, v in enumerate(dark) if v]
    return (min(i % width for i in where), where[0] // width) if where else (0, 0)


def ring_at(dark, width, height, cx, cy, radius):
    """Directions of 16 around the centre in which the ring is dark."""
    hits = 0
    for k in range(16):
        angle = 2 * math.pi * k / 16
        seen = False
        for dr in (-0.7, 0.0, 0.7):
            x = int(round(cx + (radius + dr) * math.cos(angle)))
            y = int(round(cy + (radius + dr) * math.sin(angle)))
            if 0 <= x < width and 0 <= y < height and dark[y * width + x]:
                seen = True
        hits += seen
    return hits


def rings(path, circles, reference_origin, slack):
    """Rings found within SLACK pixels of their place."""
    dark, width, height = read_pgm(path)
    origin = ink_origin(dark, width)
    origin = (reference_origin[0] - origin[0], reference_origin[1] - origin[1])
    found = 0
    for cx, cy, radius in circles:
        best = max(ring_at(dark, width, height, cx - origin[0] + dx, cy - origin[1] + dy, radius)
                   for dx in range(-slack, slack + 1) for dy in range(-slack, slack + 1))
        found += best >= 13
    return found


def main():
    circles = ellipses(sys.argv[1])
    dark, width, _ = read_pgm(sys.argv[2])
    origin = ink_origin(dark, width)
    # The readers place the picture to a pixel or two. The reference is taken at the exact place: a
    # shifted ring on a marker that the frame's edge covers would count the frame's own lines.
    print(rings(sys.argv[3], circles, origin, 2), rings(sys.argv[2], circles, origin, 0))


main()
