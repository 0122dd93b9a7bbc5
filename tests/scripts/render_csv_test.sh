#!/usr/bin/env bash
# kelvaro-render with a CSV output: exit codes, reader messages on standard error, and a round trip.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

# expect_exit CODE ARGS...: runs kelvaro-render and checks its exit status.
expect_exit() {
    local want=$1
    shift
    "$render" "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$want" ] || fail "kelvaro-render $* exited $got, expected $want ($(cat "$work/stderr"))"
}

expect_exit 0 --help
grep -q 'usage: kelvaro-render' "$work/stdout" || fail "--help prints no usage"
expect_exit 2
expect_exit 2 "$data/reader_sample.csv"
expect_exit 2 "$data/reader_sample.csv" -o "$work/out.xyz"
expect_exit 2 "$data/reader_sample.csv" -o
expect_exit 2 "$data/reader_sample.csv" --bogus -o "$work/out.csv"
expect_exit 2 "$data/reader_sample.csv" "$data/reader_sample.prn" -o "$work/out.csv"
expect_exit 2 "$work/missing.csv" -o "$work/out.csv"
grep -q 'インフォメーション: ファイルが見つかりません。' "$work/stderr" || fail "missing file: no message"
expect_exit 2 "$data" -o "$work/out.csv"
expect_exit 2 /dev/zero -o "$work/out.csv"
expect_exit 2 "$data/reader_sample.csv" -o "$work/no/such/folder/out.csv"

# A header line: the unsupported-format message, exit 1, no output.
expect_exit 1 "$data/reader_header.csv" -o "$work/header.csv"
grep -q '^インフォメーション: 対応してないファイルフォーマットです。読み込みを中止します。$' "$work/stderr" ||
    fail "header: no unsupported-format message"
[ ! -e "$work/header.csv" ] || fail "header: an output was written"

# The CSV file reads back to itself byte for byte.
expect_exit 0 "$data/reader_sample.csv" -o "$work/a.csv"
cmp -s "$data/reader_sample.csv" "$work/a.csv" || fail "round trip of reader_sample.csv differs"
expect_exit 0 "$work/a.csv" --output="$work/b.CSV"
cmp -s "$work/a.csv" "$work/b.CSV" || fail "second round trip differs"

# Blank-separated and LF-only files come out as CSV with CR LF.
expect_exit 0 "$data/reader_sample.prn" -o "$work/prn.csv"
printf '1,2\r\n3,4.5\r\n-5,6E+20\r\n' | cmp -s - "$work/prn.csv" || fail "blank-separated file: $(od -c "$work/prn.csv" | head -3)"
expect_exit 0 "$data/reader_lf.txt" -o "$work/lf.csv"
printf '1,2\r\n3,4\r\n' | cmp -s - "$work/lf.csv" || fail "LF-only file: $(od -c "$work/lf.csv" | head -3)"

# 3001 lines: the too-many-rows message, and 3000 rows written.
for i in $(seq 1 3001); do printf '%d,%d\r\n' "$i" "$((i * 2))"; done >"$work/long.csv"
expect_exit 0 "$work/long.csv" -o "$work/long_out.csv"
grep -q 'Ｘ軸方向のデータ数が許容範囲を超えました。' "$work/stderr" || fail "3001 lines: no too-many-rows message"
[ "$(wc -l <"$work/long_out.csv")" -eq 3000 ] || fail "3001 lines: $(wc -l <"$work/long_out.csv") rows written"

# Binary garbage ends in a defined exit status. The bytes come from a seeded generator, so that a
# failure comes back on the next run.
python3 -c 'import random, sys; random.seed(20261213); sys.stdout.buffer.write(random.randbytes(200000))' \
    >"$work/garbage.bin"
[ "$(stat -c %s "$work/garbage.bin")" -eq 200000 ] || fail "no garbage file written"
"$render" "$work/garbage.bin" -o "$work/garbage.csv" >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 1 ] || fail "garbage input exited $status"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "render_csv_test: all checks passed"
