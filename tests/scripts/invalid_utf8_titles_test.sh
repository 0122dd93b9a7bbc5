#!/usr/bin/env bash
# Titles holding bytes that are no UTF-8 read as the same characters in every file: each maximal
# invalid subpart is one U+FFFD, so every output equals the one for the title with its U+FFFDs
# spelled out, pdftotext reads those characters back, and the report stays the same valid JSON.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
need pdftotext
need python3

typical="$data/typical_graph.csv"
R=$'\uFFFD'
# name|typed title|the characters every file shows
cases=(
    "overlong_slash|A"$'\xC0\xAF'"B|A${R}${R}B"
    "overlong_three_bytes|x"$'\xE0\x80\xAE'"y|x${R}${R}${R}y"
    "lone_continuations|"$'\x80'"グラフ"$'\xBF'"|${R}グラフ${R}"
    "truncated_before_ascii|周波数"$'\xE6\xB3'" (Hz)|周波数${R} (Hz)"
    "truncated_at_the_end|ゲイン"$'\xF0\x9F\x98'"|ゲイン${R}"
    "surrogate|a"$'\xED\xA0\x80'"b|a${R}${R}${R}b"
    "beyond_u10ffff|"$'\xF4\x90\x80\x80'"1|${R}${R}${R}${R}1"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name typed read <<<"$entry"
    for kind in svg png pdf emf wmf; do
        for side in typed read; do
            title=${!side}
            "$render" "$typical" -o "$work/$name.$side.$kind" --set 0="$title" --set 4="$title" \
                2>"$work/$name.$side.$kind.err" || fail "$name.$kind ($side): exit $?"
        done
        cmp -s "$work/$name.typed.$kind" "$work/$name.read.$kind" ||
            fail "$name: the $kind differs from the one of the title read as '$read'"
    done
    # What PDF readers extract: the graph title and the X title, each as read.
    extracted=$(pdftotext "$work/$name.typed.pdf" - 2>/dev/null)
    count=$(grep -cxF -- "$read" <<<"$extracted")
    [ "$count" = 2 ] || fail "$name: pdftotext reads '$read' $count times, not twice"
    python3 - "$work/$name.typed.svg" "$read" <<'EOF' || fail "$name: the SVG does not hold the titles as read"
import sys, xml.etree.ElementTree as ET
texts = [t.text for t in ET.parse(sys.argv[1]).iter("{http://www.w3.org/2000/svg}text")]
sys.exit(0 if texts.count(sys.argv[2]) == 2 else 1)
EOF
    for side in typed read; do
        title=${!side}
        "$render" "$typical" --report --set 0="$title" --set 4="$title" >"$work/$name.$side.json" 2>/dev/null ||
            fail "$name: report ($side) exit $?"
    done
    cmp -s "$work/$name.typed.json" "$work/$name.read.json" || fail "$name: the report differs"
    python3 -m json.tool "$work/$name.typed.json" >/dev/null 2>&1 || fail "$name: the report is no JSON"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "invalid_utf8_titles_test: all checks passed"
