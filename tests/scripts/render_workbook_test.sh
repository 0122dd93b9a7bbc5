#!/usr/bin/env bash
# kelvaro-render on workbooks written by LibreOffice Calc (the "workbooks" test fixture): each
# reads as the CSV of its values, --sheet chooses a sheet by name or number, bad workbooks say why.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
books=${KELVARO_WORKBOOK_FIXTURES:?the workbooks fixture folder}
[ -s "$books/workbook_mixed.xlsx" ] || bash "$(dirname "$0")/../workbook/make_workbooks.sh" "$books" "$data" ||
    { echo "FAIL: no workbooks"; exit 1; }

# expect_exit CODE ARGS...: runs kelvaro-render and checks its exit status.
expect_exit() {
    local want=$1
    shift
    "$render" "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$want" ] || fail "kelvaro-render $* exited $got, expected $want ($(cat "$work/stderr"))"
}

# Each workbook writes the same CSV, report and messages as the CSV of its values.
for kind in xlsx ods; do
    for pair in workbook_mixed:workbook_mixed_values workbook_ragged:workbook_ragged_values workbook_rows:workbook_rows \
        workbook_columns:workbook_columns \
        workbook_header:workbook_header; do
        book=${pair%%:*}
        csv=${pair#*:}
        "$render" "$books/src/$csv.csv" -o "$work/from_csv.csv" --report >"$work/csv.json" 2>"$work/csv.err"
        csvExit=$?
        "$render" "$books/$book.$kind" -o "$work/from_book.csv" --report >"$work/book.json" 2>"$work/book.err"
        bookExit=$?
        [ "$bookExit" -eq "$csvExit" ] || fail "$book.$kind exited $bookExit, its CSV $csvExit"
        cmp -s "$work/csv.err" "$work/book.err" || fail "$book.$kind: messages differ: $(cat "$work/book.err")"
        cmp -s "$work/csv.json" "$work/book.json" || fail "$book.$kind: reports differ"
        if [ -e "$work/from_csv.csv" ]; then
            cmp -s "$work/from_csv.csv" "$work/from_book.csv" || fail "$book.$kind: CSV output differs"
        fi
        rm -f "$work/from_csv.csv" "$work/from_book.csv"
    done

    # The sheet by name or number; the first by default.
    expect_exit 0 "$books/src/workbook_sheets_run2.csv" -o "$work/run2.csv"
    for sheet in "Run 2" 2; do
        expect_exit 0 "$books/workbook_sheets.$kind" --sheet "$sheet" -o "$work/sheet.csv"
        cmp -s "$work/run2.csv" "$work/sheet.csv" || fail "$kind --sheet '$sheet' read another sheet"
    done
    expect_exit 0 "$books/workbook_sheets.$kind" -o "$work/first.csv"
    printf '1,10\r\n' | cmp -s - "$work/first.csv" || fail "$kind: the first sheet is not the default"
    expect_exit 2 "$books/workbook_sheets.$kind" --sheet 3 -o "$work/none.csv"
    grep -q "has no sheet '3' (sheets: 'Run 1', 'Run 2')" "$work/stderr" || fail "$kind --sheet 3: $(cat "$work/stderr")"
    [ ! -e "$work/none.csv" ] || fail "$kind --sheet 3 wrote an output"

    # A truncated workbook: the message, exit 1, no output.
    head -c 3000 "$books/workbook_mixed.$kind" >"$work/cut.$kind"
    expect_exit 1 "$work/cut.$kind" -o "$work/cut.csv"
    grep -q '^インフォメーション: ブックが壊れています。読み込みを中止します。$' "$work/stderr" ||
        fail "cut.$kind: $(cat "$work/stderr")"
    [ ! -e "$work/cut.csv" ] || fail "cut.$kind: an output was written"

    # A million rows: the row limit, and the first 3000 rows.
    expect_exit 0 "$books/million.$kind" -o "$work/million.csv"
    grep -q 'Ｘ軸方向のデータ数が許容範囲を超えました。' "$work/stderr" || fail "million.$kind: no row-limit message"
    [ "$(wc -l <"$work/million.csv")" -eq 3000 ] || fail "million.$kind: $(wc -l <"$work/million.csv") rows written"
done

[ "$failures" -eq 0 ]
