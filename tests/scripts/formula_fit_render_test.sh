#!/usr/bin/env bash
# kelvaro-render --fit, --start, --bounds: the NIST Misra1a problem fitted from its first certified
# start gives the certified values in the report; a failed fit says why; bad values are refused.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

grep -v '^#' "$data/nist_misra1a.txt" | awk '{ print $2 "," $1 }' >"$work/misra1a.csv"
model='1=b1*(1-exp(-b2*x))'

# check REPORT PYTHON-ASSERTIONS...
check() {
    local report=$1
    shift
    python3 - "$report" "$@" <<'PY' || fail "report: $(head -c 600 "$report")"
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
fit = [s for s in report["series"] if s["column"] == 1][0].get("fit")
for check in sys.argv[2:]:
    assert eval(check), check
PY
}

if "$render" "$work/misra1a.csv" --report -o "$work/misra.svg" --fit "$model" --start 1=b1=500,b2=1e-4 \
    >"$work/ok.json" 2>"$work/err"; then
    # Certified: b1 2.3894212918E+02 (sd 2.7070075241E+00), b2 5.5015643181E-04 (sd 7.2668688436E-06),
    # residual standard deviation 1.0187876330E-01.
    check "$work/ok.json" 'fit["converged"] is True and fit["n"] == 14 and fit["dof"] == 12' \
        '[p["name"] for p in fit["parameters"]] == ["b1", "b2"]' \
        'abs(fit["parameters"][0]["value"] / 2.3894212918E+02 - 1) < 1e-6' \
        'abs(fit["parameters"][1]["value"] / 5.5015643181E-04 - 1) < 1e-6' \
        'abs(fit["parameters"][0]["stdError"] / 2.7070075241E+00 - 1) < 1e-4' \
        'abs(fit["parameters"][1]["stdError"] / 7.2668688436E-06 - 1) < 1e-4' \
        'abs(fit["residualStdDev"] / 1.0187876330E-01 - 1) < 1e-6' \
        '"message" not in fit and report["messages"] == []' \
        'report["series"][0]["fitText"].startswith("Y=b1*(1-exp(-b2*x))\r\nb1=2.3894E+2, b2=5.5016E-4\r\n")'
    grep -q '<path\|<polyline' "$work/misra.svg" || fail "the fitted curve is not in the SVG"
else
    fail "--fit exited non-zero: $(head -c 400 "$work/err")"
fi

# A start from which the problem does not converge: the fit says so, nothing is claimed.
"$render" "$work/misra1a.csv" --report --fit '1=b1*(1-exp(-b2*x))' --start 1=b1=1,b2=1 \
    --bounds 1=b2=0:1 >"$work/bad.json" 2>"$work/err" || true
check "$work/bad.json" 'fit is not None and fit["converged"] is False and fit["message"] != ""' \
    'any(m["title"] == "近似エラー" and m["text"].startswith("ユーザー定義式で、近似中にエラーが発生しました。") for m in report["messages"]) or fit["converged"]'

# Bad values: exit 2 with a message.
for args in "--fit 1=" "--fit x=a*x" "--start 1=b1" "--start 1=b1=abc" "--bounds 1=b1=2:1" "--bounds 1=b1=3" \
    "--fit 1=a*(x"; do
    # shellcheck disable=SC2086
    "$render" "$work/misra1a.csv" --report $args >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "kelvaro-render $args exited $status, expected 2"
    [ -s "$work/err" ] || fail "kelvaro-render $args gave no message"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "formula_fit_render: 1 passed, 0 failed"
