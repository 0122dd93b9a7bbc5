#!/usr/bin/env bash
# The calibration wizard's test print through a private CUPS scheduler onto a PDF queue whose PPD
# declares an unprintable border of 4 mm left and 5 mm top: on the portrait sheet the arrow tips
# lie 5 mm from the top edge and 4 mm from the left edge; on the landscape sheet they lie on the
# borders of the printable area as the queue's border falls on the turned page (CUPS-PDF writes it
# turned onto the upright sheet, the page's top along the sheet's left edge).
# $1: the build folder, $2: tests/data.
set -u
here=$(dirname "$0")
source "$here/common.sh"
source "$here/private_cups.sh"
need pdftoppm
need pdfinfo
need python3
program="$1/tests/calibration_print_test"
[ -x "$program" ] || { fail "no $program"; exit 1; }
cups_available || { echo "SKIP: no private CUPS scheduler here (needs root, cupsd, CUPS-PDF, unshare)"; exit 0; }
cups_start || { fail "the private scheduler did not start"; exit 1; }
cups_add_queue margins "$data/test_margins.ppd" || { fail "the queue was not added"; exit 1; }
# Like many queues, this one fits pages to its printable area unless the job says otherwise.
lpadmin -p margins -o print-scaling-default=fit -o fit-to-page-default=true ||
    { fail "the queue does not take a scaling default"; exit 1; }

if ! KELVARO_CALIBRATION_QUEUE=margins QT_QPA_PLATFORM=offscreen "$program" printsOnTheQueueOfTheScript \
    >"$work/print.out" 2>&1; then
    fail "the test print failed: $(cat "$work/print.out")"
    exit 1
fi
if ! pdf=$(cups_wait_pdf margins 60); then
    fail "CUPS-PDF wrote nothing: $(cups_log | tail -n 20)"
    exit 1
fi
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || fail "the job has $pages pages, not 2"
pdftoppm -r 254 -gray -aa no -aaVector no "$pdf" "$work/sheet" 2>/dev/null

# Prints the tips of the top and the left arrow in mm from the sheet's top-left corner (x y x y)
# for an upright sheet (portrait) or a turned one (landscape page on the upright sheet).
measure() {
    python3 - "$1" "$2" <<'PY'
import sys
path, turned = sys.argv[1], sys.argv[2] == "turned"
with open(path, "rb") as f:
    data = f.read()
fields, at = [], 0
while len(fields) < 4:  # magic, width, height, maxval
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(data[start:at])
at += 1
w, h = int(fields[1]), int(fields[2])
pixels = data[at:at + w * h]
dark = lambda x, y: pixels[y * w + x] < 128
per_mm = 10.0
def first(cells):
    for c in cells:
        if c is not None:
            return c
    return None
def scan_rows(x0, x1, ys):  # first y with ink between columns x0..x1
    return first(y for y in ys if any(dark(x, y) for x in range(x0, x1)))
def scan_cols(y0, y1, xs):
    return first(x for x in xs if any(dark(x, y) for y in range(y0, y1)))
mm = lambda p: (p + 0.5) / per_mm
px = lambda v: int(round(v * per_mm))
if not turned:
    # Top tip near x = 4 + 25 mm, searched downwards; left tip near y = 5 + 45 mm, rightwards.
    top = scan_rows(px(28.5), px(29.5), range(h))
    left = scan_cols(px(49.5), px(50.5), range(w))
    print(f"{mm(px(29) - 0.5):.2f} {mm(top):.2f} {mm(left):.2f} {mm(px(50) - 0.5):.2f}")
else:
    # The turned page's top runs along the sheet's left edge and its left edge along the
    # sheet's bottom: the top arrow points left at 29 mm above the bottom, the left arrow
    # points down at 50 mm from the left.
    top = scan_cols(h - px(29.5), h - px(28.5), range(w))
    left = scan_rows(px(49.5), px(50.5), range(h - 1, -1, -1))
    print(f"{mm(top):.2f} {h / per_mm - mm(left):.2f}")
PY
}

near() {  # ACTUAL EXPECTED
    awk -v a="$1" -v e="$2" 'BEGIN { d = a - e; if (d < 0) d = -d; exit !(d <= 0.2) }'
}

read -r _ top left _ <<<"$(measure "$work/sheet-1.pgm" upright)"
near "$top" 5 || fail "portrait: the top arrow's tip is $top mm from the top edge, not 5"
near "$left" 4 || fail "portrait: the left arrow's tip is $left mm from the left edge, not 4"
# Landscape: the printable area's top border is 5 mm in from the sheet's left edge, its left
# border 4 mm up from the sheet's bottom edge.
read -r top left <<<"$(measure "$work/sheet-2.pgm" turned)"
near "$top" 5 || fail "landscape: the top arrow's tip is $top mm from the turned page's top edge, not 5"
near "$left" 4 || fail "landscape: the left arrow's tip is $left mm from the turned page's left edge, not 4"
[ "$failures" = 0 ] || exit 1
echo "PASS"
