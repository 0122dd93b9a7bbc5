#!/usr/bin/env bash
# The graph file through kelvaro-render: a graph saved and opened again in a new process draws its
# PNG, EMF and PDF to the same bytes as before saving; saving the opened graph again gives the
# same file; the file opens after its folder was moved and where its paper is not in the
# catalogue; --data draws another data file with the graph's settings; bad files are refused; a
# graph written where the printer offsets are others prints its frame at the typed margins.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

# run CODE ARGS...: runs kelvaro-render, keeps stderr, checks the exit status.
run() {
    local want=$1
    shift
    "$render" "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$want" ] || fail "kelvaro-render $* exited $got, expected $want ($(head -c 400 "$work/stderr"))"
}

same() { cmp -s "$1" "$2" || fail "$3: $(basename "$1") and $(basename "$2") differ"; }

printf '"方眼紙 1mm A4",210,297,0,15,20,10,17.5,17,25\r\n' >"$work/catalogue.dat"
: >"$work/empty.dat"
printf '1,2.5,20\r\n10,4,21.5\r\n100,7.25,23\r\n1000,9,26\r\n10000,12.125,30\r\n' >"$work/m.csv"

# A graph set up by entries: Japanese titles, logarithmic X, a Y2 series, a quadratic fit,
# markers, a dash, colours and widths, a catalogue paper and a 25/30/100/80 mm frame.
setup=(--catalogue "$work/catalogue.dat" --paper 8 --set "0=温度と圧力" --set "4=時間 (秒)" --set "5=圧力"
    --set "6=温度" --set "1=対数目盛り" --set 10=20 --series 2:axis=2 --series 1:style=4 --series 1:mark=5
    --series 2:pattern=1 --series 2:color=4 --series 2:width=2 --series 1:color=2 --series 1:width=1
    --set 18=25 --set 19=30 --set 20=100 --set 21=80)
for kind in png emf pdf; do run 0 "$work/m.csv" "${setup[@]}" -o "$work/before.$kind"; done
run 0 "$work/m.csv" "${setup[@]}" --save-graph "$work/saved.kelvaro"
[ -s "$work/saved.kelvaro" ] || fail "--save-graph wrote nothing"
# A data file is drawn without printer offsets, a graph file with those of the settings file;
# with no settings file the graph keeps its frame as written.
for kind in png emf pdf; do
    run 0 "$work/saved.kelvaro" --catalogue "$work/catalogue.dat" --settings "$work/absent.ini" -o "$work/after.$kind"
    same "$work/before.$kind" "$work/after.$kind" "graph file opened again"
done
run 0 "$work/saved.kelvaro" --catalogue "$work/catalogue.dat" --settings "$work/absent.ini" \
    --save-graph "$work/again.kelvaro"
same "$work/saved.kelvaro" "$work/again.kelvaro" "graph file saved again"
# A settings file whose offsets are none opens it as the data file was drawn too.
printf '[PrinterSetting]\r\nPortait_TM=0\r\nPortait_LM=0\r\nLandscape_TM=0\r\nLandscape_LM=0\r\n' >"$work/none.ini"
run 0 "$work/saved.kelvaro" --catalogue "$work/catalogue.dat" --settings "$work/none.ini" -o "$work/none.png"
same "$work/before.png" "$work/none.png" "graph file opened with no offsets"

# The kept file of version 1 (bold 14 pt title, a dragged title): drawn, saved and drawn again.
fixture="$data/graph_v1.kelvaro"
for kind in png emf pdf; do run 0 "$fixture" --catalogue "$work/empty.dat" -o "$work/fixture.$kind"; done
run 0 "$fixture" --catalogue "$work/empty.dat" --save-graph "$work/fixture1.kelvaro"
run 0 "$work/fixture1.kelvaro" --catalogue "$work/empty.dat" --save-graph "$work/fixture2.kelvaro"
same "$work/fixture1.kelvaro" "$work/fixture2.kelvaro" "kept graph file saved twice"
for kind in png emf pdf; do
    run 0 "$work/fixture1.kelvaro" --catalogue "$work/empty.dat" -o "$work/fixture1.$kind"
    same "$work/fixture.$kind" "$work/fixture1.$kind" "kept graph file saved and opened"
done

# The folder moved, and a catalogue that has the paper: the same drawing. The name decides nothing.
mkdir -p "$work/a/b"
cp "$work/fixture1.kelvaro" "$work/a/b/グラフ.kelvaro"
mv "$work/a" "$work/moved"
run 0 "$work/moved/b/グラフ.kelvaro" --catalogue "$work/catalogue.dat" -o "$work/moved.png"
same "$work/fixture.png" "$work/moved.png" "graph file in a moved folder"
cp "$work/fixture1.kelvaro" "$work/graph.txt"
run 0 "$work/graph.txt" --catalogue "$work/empty.dat" -o "$work/named.emf"
same "$work/fixture.emf" "$work/named.emf" "graph file under another name"

# --data: the graph's data written out and drawn through the graph again is the graph itself; a
# file with more columns draws with defaults for the new ones.
run 0 "$fixture" --catalogue "$work/empty.dat" -o "$work/own.csv"
run 0 "$fixture" --catalogue "$work/empty.dat" --data "$work/own.csv" -o "$work/template.png"
same "$work/fixture.png" "$work/template.png" "--data with the graph's own data"
printf '1,2,3,4\r\n2,3,4,5\r\n3,5,6,7\r\n' >"$work/wide.csv"
run 0 "$fixture" --catalogue "$work/empty.dat" --data "$work/wide.csv" --save-graph "$work/wide.kelvaro"
python3 - "$work/wide.kelvaro" <<'PY' || fail "--data into the graph: $(head -c 600 "$work/wide.kelvaro")"
import json, sys
g = json.load(open(sys.argv[1], encoding="utf-8"))
assert g["data"]["name"] == "wide.csv" and g["data"]["columns"] == 4, g["data"]
assert g["sheet"][0] == "温度と圧力" and g["sheet"][1] == "対数目盛り", g["sheet"]
assert g["series"][1]["line"] == 4 and g["series"][2]["axis"] == 2, g["series"]
assert g["series"][3]["axis"] == 1 and g["series"][3]["line"] == 1, g["series"]
PY
run 2 "$work/m.csv" --data "$work/wide.csv" -o "$work/x.png"

# The written files follow the schema in docs/.
if python3 -c 'import jsonschema' 2>/dev/null; then
    python3 - "$(dirname "$0")/../../docs/graph-file.schema.json" "$work/saved.kelvaro" "$fixture" <<'PY' ||
import json, sys, jsonschema
schema = json.load(open(sys.argv[1], encoding="utf-8"))
for path in sys.argv[2:]:
    jsonschema.validate(json.load(open(path, encoding="utf-8")), schema)
PY
        fail "a graph file does not follow docs/graph-file.schema.json"
fi

# Bad files: the message on standard error, status 1, no output.
head -c 900 "$fixture" >"$work/cut.kelvaro"
sed 's/"version": 1/"version": 2/' "$fixture" >"$work/newer.kelvaro"
for bad in cut newer; do
    run 1 "$work/$bad.kelvaro" -o "$work/$bad.png"
    [ ! -e "$work/$bad.png" ] || fail "$bad graph file wrote an image"
done
grep -q '版 2' "$work/stderr" || fail "newer version not named: $(cat "$work/stderr")"

# Written where the printer offsets are 4 mm left and 5 mm top, printed into a PDF where they are
# 6 and 7 mm: the frame keeps the margins typed into the sheet, 25 and 30 mm from the paper's
# edges. Without the writer's offsets in the file it is measured from those here, 2 mm off.
if command -v pdftoppm >/dev/null; then
    printf '[PrinterSetting]\r\nPortait_LM=4\r\nPortait_TM=5\r\n' >"$work/writer.ini"
    printf '[PrinterSetting]\r\nPortait_LM=6\r\nPortait_TM=7\r\n' >"$work/reader.ini"
    run 0 "$work/saved.kelvaro" --catalogue "$work/catalogue.dat" --settings "$work/writer.ini" \
        --save-graph "$work/writer.kelvaro"
    python3 - "$work/writer.kelvaro" <<'PY' || fail "the writer's offsets and frame: $(grep -E 'printerOffsets|frame' "$work/writer.kelvaro")"
import json, sys
g = json.load(open(sys.argv[1], encoding="utf-8"))
assert g["printerOffsets"] == [4, 5], g["printerOffsets"]
assert abs(g["frame"][0] - 21 * 56.7) < 1e-6 and abs(g["frame"][1] - 25 * 56.7) < 1e-6, g["frame"]
assert g["sheet"][18] == "25" and g["sheet"][19] == "30", g["sheet"][18:20]
PY
    sed 's/"printerOffsets": \[4, 5\],//' "$work/writer.kelvaro" >"$work/keyless.kelvaro"
    for row in "writer|25 30" "keyless|27 32"; do
        IFS='|' read -r name expected <<<"$row"
        run 0 "$work/$name.kelvaro" --catalogue "$work/catalogue.dat" --settings "$work/reader.ini" \
            -o "$work/$name.pdf"
        rm -f "$work"/frame*.pgm
        pdftoppm -r 508 -gray -aa no -aaVector no -f 1 -l 1 "$work/$name.pdf" "$work/frame" 2>/dev/null
        measured=$(python3 "$(dirname "$0")/frame_lines.py" "$work"/frame*.pgm 20) ||
            { fail "$name: no frame on the page"; continue; }
        read -r left top _ <<<"$measured"
        awk -v a="$left $top" -v e="$expected" 'BEGIN { split(a, x, " "); split(e, y, " ");
            for (i = 1; i <= 2; i++) if (x[i] - y[i] > 0.2 || y[i] - x[i] > 0.2) exit 1 }' ||
            fail "$name: frame at left $left, top $top mm, expected $expected (±0.2)"
    done
fi

[ "$failures" -eq 0 ]
