#!/usr/bin/env bash
# Calibration through the window's wizard (offscreen) on a private CUPS scheduler with two PDF
# queues of different unprintable borders (4 mm left 5 mm top; 6 mm left 7 mm top): margins typed
# once, each queue calibrated from its own test print measured as a ruler would, then printed on
# without typing the margins again: the frame lands at 25.00 / 30.00 mm within 0.05 mm on each.
# A free-size catalogue paper on the queue that takes custom sizes lands there too.
# $1: the build folder, $2: tests/data.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
source "$here/private_cups.sh"
need pdftoppm
need pdfinfo
need python3
window_test="$1/tests/window_print_cups_test"
[ -x "$window_test" ] || { fail "no $window_test"; exit 1; }
cups_available || { echo "SKIP: no private CUPS scheduler here (needs root, cupsd, CUPS-PDF, unshare)"; exit 0; }
cups_start || { fail "the private scheduler did not start"; exit 1; }
cups_add_queue margins "$data/test_margins.ppd" || { fail "the queue was not added"; exit 1; }
cups_add_queue custom "$data/test_custom_margins.ppd" || { fail "the second queue was not added"; exit 1; }
for queue in margins custom; do
    # Like many queues, these fit pages to their printable area unless the job says otherwise.
    lpadmin -p "$queue" -o print-scaling-default=fit -o fit-to-page-default=true ||
        { fail "the queue does not take a scaling default"; exit 1; }
done

# The measuring the window test asks for: "arrows QUEUE" (the four values of the wizard's boxes,
# from the test print) or "frame QUEUE" (the frame's left and top), from the newest page the
# queue wrote, which is then removed.
cat >"$work/measure.sh" <<MEASURE
source "$here/private_cups.sh"
cups_dir="$cups_dir"
pdf=\$(cups_wait_pdf "\$2" 60) || { echo "CUPS-PDF wrote nothing" >&2; exit 1; }
rm -f "$work"/m-*.pgm
height=\$(pdfinfo "\$pdf" | awk '/^Page size:/ { printf "%.4f", \$5 * 25.4 / 72 }')
if [ "\$1" = arrows ]; then
    # 1016 dpi (40 dots a mm) over the 60 mm corner each arrow lies in.
    pdftoppm -r 1016 -gray -aa no -aaVector no -f 1 -l 1 -x 0 -y 0 -W 2400 -H 2400 "\$pdf" "$work/m-portrait"
    pdftoppm -r 1016 -gray -aa no -aaVector no -f 2 -l 2 -x 0 -y \$(awk -v h="\$height" 'BEGIN { printf "%d", (h - 60) * 40 }') \
        -W 2400 -H 2600 "\$pdf" "$work/m-landscape"
    read -r pt pl <<<"\$(python3 "$here/arrow_tips.py" "$work"/m-portrait*.pgm 40 upright 0 0 "\$height")"
    read -r lt ll <<<"\$(python3 "$here/arrow_tips.py" "$work"/m-landscape*.pgm 40 turned 0 \
        \$(awk -v h="\$height" 'BEGIN { printf "%.4f", int((h - 60) * 40) / 40 }') "\$height")"
    # As read off a ruler: tenths of a millimetre, and hundredths where the eye is good.
    printf '%.2f %.2f %.2f %.2f\n' "\$pt" "\$pl" "\$lt" "\$ll"
else
    pdftoppm -r 508 -gray -aa no -aaVector no -f 1 -l 1 "\$pdf" "$work/m-frame"
    python3 "$here/frame_lines.py" "$work"/m-frame*.pgm 20 | awk '{ print \$1, \$2 }'
fi
rm -f "\$pdf"
MEASURE

if ! KELVARO_CALIBRATE_QUEUES="margins custom" KELVARO_MEASURE="$work/measure.sh" QT_QPA_PLATFORM=offscreen \
    timeout 400 "$window_test" calibrateEachQueueThenPrintWithoutRetyping >"$work/window.out" 2>&1; then
    fail "calibration in the window: $(grep -E 'FAIL|Loc|Actual|Expected|measuring' "$work/window.out" | head -n 8)"
fi

# kelvaro-render with the settings the wizard would have written for the custom queue: a
# free-size catalogue paper (180 x 250 mm) on it uses the queue's own border.
printf '[PrinterSetting.custom]\r\nPortait_TM=7\r\nPortait_LM=6\r\nLandscape_TM=7\r\nLandscape_LM=6\r\n' >"$work/custom.ini"
printf '"Free size",180,250,0,15,23.5,15,23.5,17,24\r\n' >"$work/catalogue.dat"
cups_clear_output
if "$render" "$data/typical_graph.csv" --print custom --settings "$work/custom.ini" --catalogue "$work/catalogue.dat" \
    --paper 8 --set 18=25 --set 19=30 --set 20=150 --set 21=100 2>"$work/print.err"; then
    grep -q "with offsets top 7 mm, left 6 mm\$" "$work/print.err" || fail "free size: offsets: $(cat "$work/print.err")"
    if frame=$(bash "$work/measure.sh" frame custom); then
        read -r left top <<<"$frame"
        awk -v l="$left" -v t="$top" 'BEGIN { exit !((l - 25) ^ 2 <= 0.0025 && (t - 30) ^ 2 <= 0.0025) }' ||
            fail "free size: frame at left $left, top $top mm, not 25, 30"
    else
        fail "free size: nothing measured: $(cups_log | tail -n 20)"
    fi
else
    fail "free size: kelvaro-render --print failed: $(cat "$work/print.err")"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS"
