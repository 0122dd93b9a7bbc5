#!/usr/bin/env bash
# kelvaro-render on absurd sizes and texts: raster images beyond the limit are refused before
# their memory is taken, and SVG files stay well-formed XML whatever the titles hold.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
graph="$data/picture_graph.csv"

# measure ARGS...: runs kelvaro-render; prints its exit status and peak memory in MB.
measure() {
    python3 - "$render" "$@" <<'PY'
import resource, subprocess, sys
code = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=open(sys.argv[-1] + ".err", "w"),
                      timeout=60).returncode
print(code, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
}

# An 8000 mm catalogue paper and a 4000 mm frame: the page or picture is far beyond the limit.
printf '"Huge",8000,8000,0,15,20,10,17.5,17,25\r\n' >"$work/huge.dat"
while read -r name args; do
    # shellcheck disable=SC2086
    read -r code mb <<<"$(measure "$graph" $args -o "$work/$name")"
    [ "$code" = 2 ] || fail "$name: exit $code, expected 2"
    [ "$mb" -lt 100 ] || fail "$name: $mb MB taken before the refusal"
    [ ! -e "$work/$name" ] || fail "$name: a file was written"
    grep -q "is larger than 16384 pixels a side" "$work/$name.err" || fail "$name: no limit message: $(cat "$work/$name.err")"
done <<EOF2
paper.png --catalogue $work/huge.dat --paper 8
frame.bmp --set 20=4000 --set 21=4000
frame.png --set 20=4000 --set 21=4000 --picture
EOF2
# The same paper as SVG has no pixels to count.
"$render" "$graph" --catalogue "$work/huge.dat" --paper 8 -o "$work/paper.svg" 2>/dev/null ||
    fail "8000 mm paper as SVG: exit $?"

# Control characters and non-characters in the four titles: the SVG stays readable and keeps the
# rest of each title.
titles=(--set "0=$(printf 'T\001i\010t\013l\014e\037\357\277\276!')" --set "4=$(printf 'X\001軸')"
    --set "5=$(printf 'Y\0371')" --set "6=$(printf 'Y\0102')")
for picture in "" --picture; do
    svg="$work/titles$picture.svg"
    "$render" "$graph" "${titles[@]}" $picture -o "$svg" 2>"$work/svg.err" || fail "control titles: exit $?"
    if command -v xmllint >/dev/null; then
        xmllint --noout "$svg" 2>"$work/xmllint.err" || fail "SVG$picture is not XML: $(head -3 "$work/xmllint.err")"
    fi
    ! LC_ALL=C grep -q $'[\x01-\x08\x0B\x0C\x0E-\x1F]' "$svg" || fail "SVG$picture holds control characters"
    grep -q '軸' "$svg" || fail "SVG$picture lost the rest of a title"
done

# The output is the input and the read stopped early: refused, and the file keeps every line.
seq 1 4000 | awk '{print $1 "," $1 * 2}' >"$work/long.csv"
printf '1 2\r\n3 x\r\n5 6\r\n' >"$work/stop.csv"
ln -s long.csv "$work/to_long.csv"
cp "$work/long.csv" "$work/long.before"
cp "$work/stop.csv" "$work/stop.before"
while read -r input output; do
    "$render" "$work/$input" -o "$work/$output" >/dev/null 2>"$work/self.err"
    code=$?
    [ "$code" = 2 ] || fail "$input -o $output: exit $code, expected 2"
    grep -q "read only in part" "$work/self.err" || fail "$input -o $output: no message: $(cat "$work/self.err")"
done <<EOF2
long.csv long.csv
long.csv to_long.csv
to_long.csv long.csv
stop.csv stop.csv
EOF2
cmp -s "$work/long.csv" "$work/long.before" || fail "the long input was overwritten"
cmp -s "$work/stop.csv" "$work/stop.before" || fail "the stopped input was overwritten"
# Another output, or the input read whole, is written as before.
"$render" "$work/long.csv" -o "$work/other.csv" 2>/dev/null || fail "long.csv -o other.csv failed"
[ "$(wc -l <"$work/other.csv")" = 3000 ] || fail "other.csv does not hold 3000 lines"
"$render" "$work/other.csv" -o "$work/other.csv" 2>/dev/null || fail "a whole read was not written over its input"

exit $((failures > 0))
