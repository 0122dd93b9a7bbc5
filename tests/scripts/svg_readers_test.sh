#!/usr/bin/env bash
# The page as SVG read by other programs: well-formed for xmllint, drawn by rsvg-convert as our PNG
# draws it, markers defined once, and titles with characters XML cannot hold.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

for tool in xmllint rsvg-convert compare convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done

typical="$data/typical_graph.csv"
titles=(--set 0=周波数特性 --set 4='周波数 (Hz)' --set 5='ゲイン (dB)' --set 6='位相 (度)' --set 1=対数目盛り
        --series 3:axis=2)

"$render" "$typical" -o "$work/page.svg" "${titles[@]}" 2>/dev/null || fail "SVG: exit $?"
"$render" "$typical" -o "$work/page.png" "${titles[@]}" 2>/dev/null || fail "PNG: exit $?"
xmllint --noout "$work/page.svg" 2>"$work/xmllint.err" || fail "SVG is not well-formed: $(head -3 "$work/xmllint.err")"
grep -c '<text' "$work/page.svg" | grep -qx '[1-9][0-9]*' || fail "SVG has no text"
grep -q '>ゲイン (dB)</text>' "$work/page.svg" || fail "the Y1 title is not one text"

# rsvg draws what the PNG shows: after a slight blur (smoothed against aliased edges) at most a few
# pixels differ by more than a quarter.
if rsvg-convert "$work/page.svg" -o "$work/rsvg.png" 2>"$work/rsvg.err"; then
    convert "$work/rsvg.png" -blur 0x1 "$work/a.png"
    convert "$work/page.png" -blur 0x1 "$work/b.png"
    differing=$(compare -metric AE -fuzz 25% "$work/a.png" "$work/b.png" null: 2>&1)
    [ "${differing%%.*}" -le 60 ] 2>/dev/null || fail "rsvg's drawing differs from the PNG in $differing pixels"
else
    fail "rsvg-convert cannot read the SVG: $(head -3 "$work/rsvg.err")"
fi

# Every circle of a series is one definition placed many times.
"$render" "$typical" -o "$work/circles.svg" --all mark=1 2>/dev/null || fail "circles: exit $?"
uses=$(grep -c '<use ' "$work/circles.svg")
definitions=$(grep -c '<ellipse' "$work/circles.svg")
[ "$uses" -ge 30 ] && [ "$definitions" -le 3 ] || fail "$uses circles from $definitions definitions"

# Control characters in the titles are dropped; the file stays well-formed.
"$render" "$typical" -o "$work/control.svg" --set 0="$(printf 'a\001b\010c')" --set 4="$(printf 'x\037<y>&')" \
    2>/dev/null || fail "control characters: exit $?"
xmllint --noout "$work/control.svg" 2>/dev/null || fail "control characters make the SVG ill-formed"
grep -q '>abc</text>' "$work/control.svg" || fail "the graph title is not 'abc'"
grep -q '>x&lt;y&gt;&amp;</text>' "$work/control.svg" || fail "the X title is not escaped"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "svg_readers_test: all checks passed"
