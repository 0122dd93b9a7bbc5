#!/usr/bin/env python3
"""The graph frame's edges on a printed page, in millimetres from the paper's edges.

Usage: frame_lines.py PAGE.pgm DOTS_PER_MM
Prints "left top right bottom width height" (mm). The frame's sides are the outermost lines
whose dark pixels (nearly) reach the most of any line: they run the whole height or width of
the frame, ticks and labels do not. Render the page without anti-aliasing.
"""
import sys


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P5" or fields[3] != b"255":
        raise SystemExit("not an 8-bit binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height]
    # 1 for a dark pixel, 0 otherwise.
    return pixels.translate(bytes(1 if v < 128 else 0 for v in range(256))), width, height


def sides(counts):
    """The middles of the first and the last line whose count is within 5 % of the largest."""
    top = max(counts)
    full = [i for i, c in enumerate(counts) if c >= 0.95 * top and c > 0]
    if not full:
        raise SystemExit("no frame on the page")
    first_end = full[0]
    while first_end + 1 in full:
        first_end += 1
    last_start = full[-1]
    while last_start - 1 in full:
        last_start -= 1
    return (full[0] + first_end + 1) / 2.0, (last_start + full[-1] + 1) / 2.0


def main():
    dark, width, height = read_pgm(sys.argv[1])
    per_mm = float(sys.argv[2])
    columns = [sum(dark[x::width]) for x in range(width)]
    rows = [sum(dark[y * width:(y + 1) * width]) for y in range(height)]
    left, right = sides(columns)
    top, bottom = sides(rows)
    values = [left, top, right, bottom, right - left, bottom - top]
    print(" ".join("%.2f" % (v / per_mm) for v in values))


if __name__ == "__main__":
    main()
