#!/usr/bin/env bash
# kelvaro-render --formula: data from formulas without a data file, drawn and exported as a read
# of the same numbers, and the converter's messages with their own exit status.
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

# The CSV of two formulas: X, the values, and an empty field where 1/x has no value.
run 0 --formula 'sin(x)' --formula '1/x' --x '-1:1:5' -o "$work/f.csv"
python3 - "$work/f.csv" <<'PY' || fail "formula CSV: $(cat "$work/f.csv")"
import math, sys
rows = [line.split(",") for line in open(sys.argv[1], encoding="ascii", newline="").read().split("\r\n") if line]
assert len(rows) == 5, rows
for i, (x, s, r) in enumerate(rows):
    assert abs(float(x) - (-1 + 0.5 * i)) < 1e-14, rows
    assert abs(float(s) - math.sin(float(x))) < 1e-14, rows
    assert (r == "") == (i == 2), rows
PY

# Logarithmic X and constants; the page drawn is the page of the same numbers read from the CSV.
run 0 --formula 'a*x^2' --const 'a = 2' --x 1:1000:10 --xlog -o "$work/log.csv"
run 0 --formula 'a*x^2' --const 'a = 2' --x 1:1000:10 --xlog -o "$work/formula.svg" --set 1=対数目盛り
run 0 "$work/log.csv" -o "$work/read.svg" --set 1=対数目盛り
# Series names differ (the read's come from its file's name); nothing else may.
sed 's/NoTitle_ /log.csv_ /g' "$work/formula.svg" | cmp -s - "$work/read.svg" || fail "--formula draws otherwise than a read of its numbers"

# Faults: the converter's message on standard error, status 4, no output.
expect_fault() {
    local message=$1
    shift
    run 4 "$@" -o "$work/fault.png"
    grep -qF "数式→データコンバータ: $message" "$work/stderr" || fail "$*: $(cat "$work/stderr")"
    [ ! -e "$work/fault.png" ] || fail "$*: an output was written"
}
expect_fault '式 2行目: 3文字目「x」: ここに変数は置けません(演算子がありません)。' --formula x --formula '2 x' --x 0:1:10
expect_fault '式 1行目: 式の終わり: 括弧が閉じていません。' --formula 'sin(x' --x 0:1:10
expect_fault 'Ｘのデータ数は3000点までです。' --formula x --x 0:1:3001
expect_fault '定数 1行目: 1文字目「pi」: この名前は関数か決まった定数に使われています。' --formula x --const 'pi = 3' --x 0:1:10
expect_fault 'Ｘの終了値: 1文字目「foo」: 使えない名前か数値です。' --formula x --x 0:foo:10
expect_fault '--x は 開始:終了:点数 の形で書いてください。' --formula x --x 0:1
hundred=()
for i in $(seq 100); do hundred+=(--formula x); done
expect_fault '式は99個までです。' "${hundred[@]}" --x 0:1:10

# Arguments that do not go together are bad arguments.
run 2 --formula x -o "$work/a.csv"
run 2 "$data/typical_graph.csv" --formula x --x 0:1:3 -o "$work/a.csv"
run 2 "$data/typical_graph.csv" --x 0:1:3 -o "$work/a.csv"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "render_formula_test: all checks passed"
