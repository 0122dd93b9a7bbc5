#!/usr/bin/env bash
# kelvaro-render --print through a private CUPS scheduler onto a PDF queue whose PPD declares an
# unprintable border of 4 mm left and 5 mm top: the frame must land at the sheet's margins,
# measured on the page CUPS-PDF wrote, at its size, in portrait and landscape, on A4 and A3;
# with offsets 0 it lands where the queue's border pushes it.
# On catalogue paper the print leaves out the ruling that the canvas shows.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
here=$(dirname "$0")
source "$here/common.sh"
source "$here/private_cups.sh"
need pdftoppm
need pdfinfo
need python3
need convert
cups_available || { echo "SKIP: no private CUPS scheduler here (needs root, cupsd, CUPS-PDF, unshare)"; exit 0; }
cups_start || { fail "the private scheduler did not start"; exit 1; }
cups_add_queue margins "$data/test_margins.ppd" || { fail "the queue was not added"; exit 1; }
# Like many queues, this one fits pages to its printable area unless the job says otherwise.
lpadmin -p margins -o print-scaling-default=fit -o fit-to-page-default=true ||
    { fail "the queue does not take a scaling default"; exit 1; }

settings() {  # FILE PORTRAIT_TOP PORTRAIT_LEFT LANDSCAPE_TOP LANDSCAPE_LEFT
    printf '[PrinterSetting]\r\nPortait_TM=%s\r\nPortait_LM=%s\r\nLandscape_TM=%s\r\nLandscape_LM=%s\r\n' \
        "$2" "$3" "$4" "$5" >"$1"
}
settings "$work/offsets.ini" 5 4 5 4
settings "$work/zero.ini" 0 0 0 0
# Catalogue paper 8: an A4 sheet ruled 180 x 250 mm from (15, 23.5) mm.
printf '"Ruled sheet",210,297,0,15,23.5,15,23.5,17,24\r\n' >"$work/catalogue.dat"

# Qt's print engine keeps the PPD's margins unturned in landscape (4 mm left, 5 mm top of the
# turned page), so the landscape offsets are the same numbers. CUPS-PDF writes a landscape page
# turned onto the upright sheet, the page's top along the sheet's left edge: there the frame's
# top margin is its left, and its left margin lies from the sheet's bottom (A4 sheet 842 pt =
# 297.04 mm high: 297.04 - 25 - 150 = 122.04; A3 1191 pt = 420.16 mm).
# name | settings | paper index | orientation | sheet size (pt) | expected left top width height (mm, upright sheet)
cases=(
    "A4 portrait|offsets.ini|2|縦|595 x 842|25 30 150 100"
    "A4 portrait, offsets 0|zero.ini|2|縦|595 x 842|29 35 150 100"
    "A4 landscape|offsets.ini|2|横|595 x 842|30 122.04 100 150"
    "A3 portrait|offsets.ini|1|縦|842 x 1191|25 30 150 100"
    "A3 landscape|offsets.ini|1|横|842 x 1191|30 245.16 100 150"
    "A4 catalogue paper|offsets.ini|8|縦|595 x 842|25 30 150 100"
)
# ruled_pixels IMAGE GEOMETRY: pixels darker than the paper's white within GEOMETRY.
ruled_pixels() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 90% -negate -format '%[fx:round(mean*w*h)]' info:
}
# The canvas, unlike the print, shows the catalogue paper's ruling there (96 dpi).
"$render" "$data/typical_graph.csv" -o "$work/canvas.png" --catalogue "$work/catalogue.dat" --paper 8 \
    --set 18=25 --set 19=30 --set 20=150 --set 21=100 2>"$work/canvas.err" || fail "canvas: $(cat "$work/canvas.err")"
n=$(ruled_pixels "$work/canvas.png" 642x359+76+642)
[ "${n:-0}" -ge 1000 ] || fail "catalogue paper: the canvas shows no ruling below the graph ($n pixels)"

for row in "${cases[@]}"; do
    IFS='|' read -r name ini paper orientation size expected <<<"$row"
    cups_clear_output
    if ! "$render" "$data/typical_graph.csv" --print margins --settings "$work/$ini" \
        --catalogue "$work/catalogue.dat" --paper "$paper" --set "17=$orientation" --set 18=25 --set 19=30 --set 20=150 --set 21=100 2>"$work/print.err"; then
        fail "$name: kelvaro-render --print failed: $(cat "$work/print.err")"
        continue
    fi
    if ! pdf=$(cups_wait_pdf margins 60); then
        fail "$name: CUPS-PDF wrote nothing: $(cups_log | tail -n 20)"
        continue
    fi
    pdfinfo "$pdf" | grep -q "Page size: *$size pts" || fail "$name: page is $(pdfinfo "$pdf" | grep 'Page size')"
    rm -f "$work"/page*.pgm
    pdftoppm -r 508 -gray -aa no -aaVector no -f 1 -l 1 "$pdf" "$work/page" 2>/dev/null
    measured=$(python3 "$here/frame_lines.py" "$work"/page*.pgm 20) || { fail "$name: no frame found"; continue; }
    read -r left top _ _ width height <<<"$measured"
    actual="$left $top $width $height"
    ok=$(awk -v a="$actual" -v e="$expected" 'BEGIN {
        n = split(a, x, " "); split(e, y, " ");
        for (i = 1; i <= n; i++) if (x[i] - y[i] > 0.2 || y[i] - x[i] > 0.2) { print "no"; exit }
        print "yes" }')
    [ "$ok" = yes ] || fail "$name: frame at left top width height $actual mm, expected $expected (±0.2)"
    if [ "$paper" = 8 ]; then
        # Below the graph, where the sheet is ruled, the print is blank (508 dpi: 20 pixels a mm).
        n=$(ruled_pixels "$work"/page*.pgm 3400x1900+400+3400)
        [ "${n:-1}" = 0 ] || fail "$name: $n pixels of ruling printed below the graph"
    fi
done

# A queue that does not exist is refused before anything is printed.
if "$render" "$data/typical_graph.csv" --print no_such_queue 2>"$work/none.err"; then
    fail "printing on a missing queue succeeded"
fi
grep -q "no_such_queue" "$work/none.err" || fail "missing queue: $(cat "$work/none.err")"

[ "$failures" = 0 ] || exit 1
echo "PASS"
