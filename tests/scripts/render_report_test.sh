#!/usr/bin/env bash
# kelvaro-render drawing: the JSON report, PNG, SVG and PDF pages, options and the range error.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

# run CODE ARGS...: runs kelvaro-render, keeps stdout and stderr, checks the exit status.
run() {
    local want=$1
    shift
    "$render" "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$want" ] || fail "kelvaro-render $* exited $got, expected $want ($(head -c 400 "$work/stderr"))"
}

# py EXPR-SCRIPT: runs a python check on the report in $work/stdout; prints what fails.
check_report() {
    python3 - "$work/stdout" "$@" <<'PY' || fail "report: $(head -c 300 "$work/stdout")"
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
checks = sys.argv[2:]
assert set(report) == {"axes", "series", "messages"}, report.keys()
assert set(report["axes"]) == {"x", "y1", "y2"}
for axis in report["axes"].values():
    assert set(axis) == {"min", "max", "scale", "offset", "factorExponent", "labels"}, axis.keys()
    for label in axis["labels"]:
        assert set(label) == {"text", "exponent", "left", "top"}, label.keys()
for series in report["series"]:
    assert {"column", "fitText"} <= set(series) <= {"column", "fitText", "fit"}, series.keys()
for message in report["messages"]:
    assert set(message) == {"title", "text"}
x, y1, y2 = (report["axes"][k] for k in ("x", "y1", "y2"))
for check in checks:
    assert eval(check), check
PY
}

typical="$data/typical_graph.csv"

# The typical graph: log X, two series on Y1, one on Y2, Japanese titles.
run 0 "$typical" -o "$work/graph.png" --report --set 0=周波数特性 --set 4='周波数 (Hz)' --set 5='ゲイン (dB)' \
    --set 6='位相 (度)' --set 1=対数目盛り --series 3:axis=2
check_report \
    'x["min"] == 10 and x["max"] == 100000' \
    '[l["text"] for l in x["labels"]] == ["10"] * 5' \
    '[l["exponent"] for l in x["labels"]] == ["1", "2", "3", "4", "5"]' \
    'x["scale"] == 1050 and x["offset"] == 150' \
    '[l["text"] for l in y2["labels"]] == ["-100", "-80", "-60", "-40", "-20", "0"]' \
    'y1["factorExponent"] == "" and y1["labels"][0]["text"] == "-50"' \
    '[s["column"] for s in report["series"]] == [1, 2, 3]' \
    'report["messages"] == []'
[ "$(identify -format '%wx%h' "$work/graph.png" 2>/dev/null)" = "794x1123" ] ||
    fail "A4 PNG at 96 dpi is $(identify -format '%wx%h' "$work/graph.png" 2>&1), not 794x1123"

# The report alone: printed, and nothing written beside it.
mkdir "$work/alone"
(cd "$work/alone" && run 0 "$typical" --report --all style=4)
check_report 'all(s["fitText"].startswith("Y=") for s in report["series"])' 'x["labels"] != []'
[ -z "$(ls -A "$work/alone")" ] || fail "--report without -o wrote $(ls -A "$work/alone")"
run 2 "$typical" --all style=4
grep -q 'no output given' "$work/stderr" || fail "neither -o nor --report: $(cat "$work/stderr")"

# Zoom 50: the canvas page is half as large.
run 0 "$typical" -o "$work/half.png" --zoom 50
[ "$(identify -format '%wx%h' "$work/half.png" 2>/dev/null)" = "397x561" ] ||
    fail "A4 PNG at zoom 50 is $(identify -format '%wx%h' "$work/half.png" 2>&1)"

# Landscape A5 as SVG.
run 0 "$typical" -o "$work/graph.svg" --paper 3 --set 17=横
grep -q '<svg' "$work/graph.svg" || fail "SVG has no svg element"
grep -q 'width="794' "$work/graph.svg" || fail "A5 landscape SVG is not 794 px wide: $(grep -o 'width="[^"]*"' "$work/graph.svg" | head -1)"

# PDF at true size: A4 page, frame 25 mm from the left edge and 40 mm from the top.
run 0 "$typical" -o "$work/graph.pdf" --set 18=25 --set 19=40 --zoom 75
size=$(pdfinfo "$work/graph.pdf" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
python3 -c "import sys; w, h = map(float, sys.argv[1:3]); assert abs(w - 595.28) < 0.5 and abs(h - 841.89) < 0.5" \
    $size 2>/dev/null || fail "PDF page size is '$size' pts, not A4"
pdftoppm -gray -r 254 "$work/graph.pdf" "$work/page" 2>/dev/null
python3 - "$work"/page*.pgm <<'PY' || fail "PDF frame is not 25 mm from the left and 40 mm from the top"
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4]
def dark(x, y): return pixels[y * width + x] < 128
# 10 pixels per millimetre. The frame's left edge is the first column dark all the way down
# the frame (rows 42..88 mm), its top edge the first row dark all the way across (26..90 mm).
left = next(x for x in range(width) if all(dark(x, y) for y in range(420, 880, 10)))
assert abs(left - 250) <= 2, left
top = next(y for y in range(height) if all(dark(x, y) for x in range(260, 900, 10)))
assert abs(top - 400) <= 2, top
PY

# Styles: every series as a quadratic fit gives fit texts in the report.
run 0 "$typical" -o "$work/fit.png" --report --all style=4
check_report 'all(s["fitText"].startswith("Y=") for s in report["series"])' 'len(report["series"]) == 3'

# The range error: exit 3, the message on stderr and in the report, no image.
run 3 "$typical" -o "$work/error.png" --report --set 7=100 --set 8=1
grep -q '^設定エラー: 指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。$' "$work/stderr" ||
    fail "range error: no message on stderr"
check_report 'report["messages"] == [{"title": "設定エラー", "text": "指定範囲条件が不適切かもしくは、対数表にしようとしてエラーが発生しました。"}]' \
    'x["labels"] == [] and x["min"] == 100'
[ ! -e "$work/error.png" ] || fail "range error: an image was written"

# A logarithmic Y1 over negative gains is the range error as well.
run 3 "$typical" -o "$work/error.pdf" --set 2=対数目盛り

# A catalogue paper beside the program: the canvas shows its ruling, the printed page does not.
mkdir -p "$work/bin"
cp "$render" "$work/bin/"
printf '"Sheet",200,280,0,15,20,10,17.5,17,25\r\n' >"$work/bin/GraphPaper.dat"
"$work/bin/kelvaro-render" "$typical" -o "$work/ruled.png" --paper 8 >/dev/null 2>"$work/stderr" ||
    fail "catalogue paper: exit $? ($(cat "$work/stderr"))"
[ "$(identify -format '%wx%h' "$work/ruled.png" 2>/dev/null)" = "756x1058" ] ||
    fail "200 x 280 mm canvas is $(identify -format '%wx%h' "$work/ruled.png" 2>&1), not 756x1058"
colours=$(convert "$work/ruled.png" -format %c histogram:info: 2>/dev/null)
echo "$colours" | grep -qi '#00C0C0' || fail "canvas: no outer ruling colour"
echo "$colours" | grep -qi '#88E5E5' || fail "canvas: no inner ruling colour"
"$work/bin/kelvaro-render" "$typical" -o "$work/ruled.pdf" --paper 8 >/dev/null 2>&1 || fail "catalogue paper PDF failed"
pdftoppm -png -r 96 "$work/ruled.pdf" "$work/ruled_pdf" 2>/dev/null
convert "$work"/ruled_pdf*.png -format %c histogram:info: 2>/dev/null | grep -qi '#00C0C0\|#88E5E5' &&
    fail "printed page shows the ruling"

# Bad options.
run 2 "$typical" -o "$work/bad.png" --series 1:mark=99
run 2 "$typical" -o "$work/bad.png" --series 1:colour=1
run 2 "$typical" -o "$work/bad.png" --series 42:mark=1
run 2 "$typical" -o "$work/bad.png" --set 22=x
run 2 "$typical" -o "$work/bad.png" --paper 99
run 2 "$typical" -o "$work/bad.png" --set 18=-5

# Titles with quotes and backslashes come out as proper JSON strings.
run 0 "$typical" -o "$work/quote.svg" --report --all style=3 --set '0=a "b" \c'
check_report 'report["messages"] == []'

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "render_report_test: all checks passed"
