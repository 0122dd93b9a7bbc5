#!/usr/bin/env bash
# The printed page as PDF read by other programs: qpdf checks its structure, pdffonts sees the
# embedded subset, pdftotext gives back the Japanese titles, the markers are reused forms, and the
# frame lands where the sheet's margins put it.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

for tool in qpdf pdffonts pdftotext pdfinfo pdftoppm python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done

typical="$data/typical_graph.csv"
"$render" "$typical" -o "$work/page.pdf" --set 0=周波数特性 --set 4='周波数 (Hz)' --set 5='ゲイン (dB)' \
    --set 6='位相 (度)' --set 1=対数目盛り --series 3:axis=2 --all mark=1 2>/dev/null || fail "PDF: exit $?"

qpdf --check "$work/page.pdf" >"$work/check" 2>&1 || fail "qpdf --check: $(tail -3 "$work/check")"
pdffonts "$work/page.pdf" >"$work/fonts" 2>&1
# name, type, encoding, emb, sub, uni: embedded, a subset, with a Unicode map.
grep -Eq '^[A-Z]{6}\+IPAPGothic +CID TrueType +Identity-H +yes +yes +yes' "$work/fonts" ||
    fail "font not embedded as a subset with a Unicode map: $(cat "$work/fonts")"
pdftotext "$work/page.pdf" "$work/page.txt" 2>/dev/null
for title in 周波数特性 '周波数 (Hz)' 'ゲイン (dB)' '位相 (度)'; do
    grep -qF "$title" "$work/page.txt" || fail "pdftotext does not give back '$title'"
done

# A4 exactly: 11907 x 16840 twips are 595.35 x 842 points.
grep -q '^Page size: *595.35 x 842 pts' <(pdfinfo "$work/page.pdf" 2>/dev/null) ||
    fail "page size: $(pdfinfo "$work/page.pdf" 2>/dev/null | grep 'Page size')"

# Every circle of the page is one of a few forms.
qpdf --qdf --object-streams=disable "$work/page.pdf" "$work/qdf.pdf" 2>/dev/null
forms=$(grep -ac '/Subtype /Form' "$work/qdf.pdf")
placed=$(grep -aoE '/E[0-9]+ Do' "$work/qdf.pdf" | wc -l)
[ "$forms" -ge 1 ] && [ "$forms" -le 3 ] && [ "$placed" -ge 30 ] || fail "$placed circles drawn from $forms forms"

# The page at true size: a frame typed 25 mm from the left and 30 mm from the top lies there on the
# page, whatever printer offsets the settings file holds (the PDF page has no unprintable margin).
printf '[PrinterSetting]\r\nPortait_LM=0\r\nPortait_TM=0\r\n' >"$work/zero.ini"
printf '[PrinterSetting]\r\nPortait_LM=4\r\nPortait_TM=5\r\n' >"$work/offsets.ini"
for ini in zero offsets; do
    "$render" "$typical" --settings "$work/$ini.ini" -o "$work/frame_$ini.pdf" --set 18=25 --set 19=30 --set 20=150 \
        --set 21=100 2>/dev/null || { fail "frame, $ini offsets: exit $?"; continue; }
    rm -f "$work"/frame*.pgm
    pdftoppm -r 508 -gray -aa no -aaVector no -f 1 -l 1 "$work/frame_$ini.pdf" "$work/frame" 2>/dev/null
    measured=$(python3 "$(dirname "$0")/frame_lines.py" "$work"/frame*.pgm 20) || { fail "frame, $ini offsets: not found"; continue; }
    read -r left top _ _ width height <<<"$measured"
    awk -v a="$left $top $width $height" 'BEGIN { split(a, x, " "); split("25 30 150 100", y, " ");
        for (i = 1; i <= 4; i++) if (x[i] - y[i] > 0.2 || y[i] - x[i] > 0.2) exit 1 }' ||
        fail "frame, $ini offsets: left top width height $left $top $width $height mm, expected 25 30 150 100 (±0.2)"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "pdf_readers_test: all checks passed"
