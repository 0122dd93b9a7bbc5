#!/usr/bin/env bash
# kelvaro-render's settings file and catalogue: --version, --settings, --catalogue, and the
# files of a program run from its own folder, which stay beside it.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

version=$("$render" --version) || fail "--version exited $?"
[[ "$version" =~ ^kelvaro-render\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"
"$render" --help | grep -q -- '--catalogue FILE' || fail "--help lists no --catalogue"
"$render" --help | grep -q -- '--settings FILE' || fail "--help lists no --settings"

# A portable copy: the program's folder is writable and no installed data folder is beside it.
mkdir -p "$work/portable" "$work/home"
cp "$render" "$work/portable/"
printf '"Portable sheet",210,297,0,10,10,10,10,19,27\r\n' >"$work/portable/GraphPaper.dat"
HOME="$work/home" "$work/portable/kelvaro-render" "$data/reader_sample.csv" -o "$work/p.png" --paper 8 ||
    fail "portable copy: catalogue paper 8 not offered"
[ -z "$(ls -A "$work/home")" ] || fail "portable copy wrote into the home folder: $(ls -A "$work/home")"

# Catalogues named on the command line, one row per case: file content, expected exit status
# of a render on catalogue paper 8.
printf '"Named sheet",297,420,2,10,10,10,10,3,3\r\n' >"$work/one.dat"
printf '' >"$work/empty.dat"
while IFS='|' read -r label catalogue want; do
    HOME="$work/home" "$render" "$data/reader_sample.csv" -o "$work/n.png" --paper 8 --catalogue "$catalogue" \
        >/dev/null 2>"$work/stderr"
    got=$?
    [ "$got" -eq "$want" ] || fail "$label: exit $got, expected $want ($(cat "$work/stderr"))"
done <<ROWS
one record|$work/one.dat|0
empty catalogue|$work/empty.dat|2
missing catalogue|$work/missing.dat|2
a folder|$work|2
ROWS
HOME="$work/home" "$render" "$data/reader_sample.csv" -o "$work/n.png" --catalogue "$work/missing.dat" 2>"$work/stderr"
grep -q "cannot read the catalogue" "$work/stderr" || fail "missing catalogue: no message"

# --settings names the file and needs nothing else: no file is created beside the program.
"$render" "$data/reader_sample.csv" -o "$work/s.csv" --settings "$work/mine.ini" --catalogue "$work/one.dat" ||
    fail "--settings and --catalogue: exit $?"
"$render" "$data/reader_sample.csv" -o "$work/s.csv" --settings= 2>/dev/null && fail "--settings= accepted"

if [ "$failures" -gt 0 ]; then
    echo "config_files_test: $failures check(s) failed"
    exit 1
fi
echo "config_files_test: all checks passed"
