#!/usr/bin/env python3
"""The tips of the calibration sheet's arrows on a printed page, measured as a ruler would.

Usage: arrow_tips.py PAGE.pgm DOTS_PER_MM upright|turned X0_MM Y0_MM SHEET_HEIGHT_MM
PAGE.pgm is a crop of the sheet's corner region whose top-left corner lies at (X0, Y0) mm on the
upright sheet. Prints "top left": the distances (mm) of the arrow tips from the page's top and
left edges. Upright: the first ink from the top and from the left. Turned (a landscape page
printed onto the upright sheet, its top along the sheet's left edge and its left edge along the
sheet's bottom): the first ink from the sheet's left and from its bottom. Render without
anti-aliasing.
"""
import sys

from frame_lines import read_pgm


def main():
    dark, width, height = read_pgm(sys.argv[1])
    per_mm = float(sys.argv[2])
    turned = sys.argv[3] == "turned"
    x0, y0, sheet_height = (float(v) for v in sys.argv[4:7])
    rows = [y for y in range(height) if any(dark[y * width:(y + 1) * width])]
    columns = [x for x in range(width) if any(dark[x::width])]
    if not rows or not columns:
        raise SystemExit("no ink on the page")
    if turned:
        top = x0 + (columns[0] + 0.5) / per_mm
        left = sheet_height - (y0 + (rows[-1] + 0.5) / per_mm)
    else:
        top = y0 + (rows[0] + 0.5) / per_mm
        left = x0 + (columns[0] + 0.5) / per_mm
    print("%.3f %.3f" % (top, left))


if __name__ == "__main__":
    main()
