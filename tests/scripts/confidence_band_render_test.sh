#!/usr/bin/env bash
# The fits' confidence bands reach every file kelvaro-render writes when the settings file's
# [ConfidenceBand] section shows them: each picture differs from the one without bands, and the
# SVG holds two more dashed lines in the series' colour. $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

printf '0,1.9\r\n1,3.1\r\n2,5.4\r\n3,6.2\r\n4,8.3\r\n5,9.1\r\n6,11.4\r\n7,12.2\r\n8,14.3\r\n9,15.1\r\n' >"$work/line.csv"
printf '[ConfidenceBand]\r\nShow=1\r\n' >"$work/bands.ini"
: >"$work/plain.ini"

for kind in svg pdf png emf wmf bmp picture.pdf; do
    extra=()
    [ "$kind" = picture.pdf ] && extra=(--picture)
    for ini in bands plain; do
        if ! "$render" "$work/line.csv" -o "$work/$ini.$kind" --series 1:style=3 --series 1:color=4 \
            --settings "$work/$ini.ini" "${extra[@]}" 2>"$work/err"; then
            fail "$kind with $ini.ini: $(head -c 400 "$work/err")"
        fi
    done
    [ -s "$work/bands.$kind" ] || fail "$kind: no file with bands"
    cmp -s "$work/bands.$kind" "$work/plain.$kind" && fail "$kind: the bands changed nothing"
done

# Each band line is one dashed path in red (colour 4), in a group of that pen.
dashed() {
    python3 - "$1" <<'PY'
import re, sys
svg = open(sys.argv[1], encoding="utf-8").read()
groups = re.findall(r'<g fill="none" stroke="#ff0000"[^>]*stroke-dasharray="[0-9][^"]*"[^>]*>(.*?)</g>', svg, re.S)
print(sum(g.count("<path") for g in groups))
PY
}
bands=$(dashed "$work/bands.svg")
plain=$(dashed "$work/plain.svg")
[ "$bands" = $((plain + 2)) ] || fail "SVG: $bands dashed red paths with bands, $plain without (want two more)"

[ "$failures" -eq 0 ] && echo "confidence bands: every output kind draws them"
exit "$failures"
