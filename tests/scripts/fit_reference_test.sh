#!/usr/bin/env bash
# Fits of measured data drawn by kelvaro-render agree with numpy's least squares to the four
# decimals of the function texts. $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
data="$2/iris_petals.csv"

# The system's python carries numpy; a python of its own earlier on PATH may not.
python=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import numpy' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "FAIL: no python3 with numpy (scripts/setup.sh installs python3-numpy)"
    exit 1
fi

# Styles: 3..5 polynomials of order 1..3, 6 exponential, 7 logarithmic.
for style in 3 4 5 6 7; do
    if ! "$render" "$data" -o "$work/fit$style.svg" --series "1:style=$style" --report \
        >"$work/report$style.json" 2>"$work/stderr$style"; then
        fail "kelvaro-render style $style: $(head -c 400 "$work/stderr$style")"
        continue
    fi
    "$python" - "$data" "$work/report$style.json" "$style" <<'PY' || fail "style $style: $(head -c 600 "$work/report$style.json")"
import json, re, sys
import numpy as np

data_path, report_path, style = sys.argv[1], sys.argv[2], int(sys.argv[3])
table = np.loadtxt(data_path, delimiter=",")
x, y = table[:, 0], table[:, 1]
report = json.load(open(report_path, encoding="utf-8"))
assert report["messages"] == [], report["messages"]
texts = [s["fitText"] for s in report["series"] if s["column"] == 1]
assert len(texts) == 1, report["series"]
text = texts[0]

number = r"(-?\d\.\d*E[+-]\d+)"
lines = text.split("\r\n")
assert len(lines) == 3, lines
if style in (3, 4, 5):
    order = style - 2
    terms = [r"\(" + number + r"\)" + re.escape("*X" * p) + r" \+ " for p in range(order, 0, -1)]
    match = re.fullmatch(r"Y=" + "".join(terms) + r"\(" + number + r"\)", lines[0])
    assert match, lines[0]
    ours = [float(v) for v in match.groups()]              # c(order) .. c0
    reference = list(np.polyfit(x, y, order))              # highest power first
elif style == 6:
    match = re.fullmatch(r"Y=\(" + number + r"\) \* \(" + number + r"\) \^ X", lines[0])
    assert match, lines[0]
    ours = [float(v) for v in match.groups()]              # A, B
    c1, c0 = np.polyfit(x, np.log(y), 1)
    base = float(np.float32(2.7182818))                    # the fit's powers use this E
    reference = [base ** c0, base ** c1]
else:
    match = re.fullmatch(r"Y=\(" + number + r"\) \* \(LogX\) \^ 2 \+ \(" + number + r"\) \* \(LogX\) \+ \("
                         + number + r"\)", lines[0])
    assert match, lines[0]
    ours = [float(v) for v in match.groups()]              # c2, c1, c0
    reference = list(np.polyfit(np.log(x), y, 2))
    assert lines[1] == "（対数の底はe=2.7182818..です。）", lines[1]

for got, want in zip(ours, reference):
    # Four decimals of the mantissa: half a unit of the fourth decimal at the text's exponent.
    exponent = int(np.floor(np.log10(abs(want)))) if want != 0 else 0
    assert abs(got - want) <= 0.5e-4 * 10.0 ** exponent * (1 + 1e-9), (got, want, text)

assert lines[2] == "1.4E+0 ≦ X ≦ 5.1E+0", lines[2]
if style != 7:
    assert lines[1] == "", lines[1]

# The report's statistics, in the space in which the fit is solved, against numpy's least squares.
fit = [s["fit"] for s in report["series"] if s["column"] == 1][0]
columns = {3: [np.ones_like(x), x], 4: [np.ones_like(x), x, x * x], 5: [np.ones_like(x), x, x * x, x ** 3],
           6: [np.ones_like(x), x], 7: [np.ones_like(x), np.log(x), np.log(x) ** 2]}[style]
design = np.vstack(columns).T
target = np.log(y) if style == 6 else y
coefficients = np.linalg.lstsq(design, target, rcond=None)[0]
residuals = target - design @ coefficients
n, p = design.shape
rss = float(residuals @ residuals)
errors = np.sqrt(np.diag(rss / (n - p) * np.linalg.inv(design.T @ design)))
r2 = 1 - rss / float(((target - target.mean()) ** 2).sum())
def close(got, want):
    return abs(got - want) <= 1e-9 * abs(want)
assert fit["n"] == n and fit["dof"] == n - p and fit["converged"] is True, fit
assert all(close(q["value"], c) for q, c in zip(fit["parameters"], coefficients)), fit
assert all(close(q["stdError"], e) for q, e in zip(fit["parameters"], errors)), fit
assert close(fit["rss"], rss) and close(fit["rSquared"], r2), fit
assert close(fit["residualStdDev"], (rss / (n - p)) ** 0.5), fit
assert close(fit["adjustedRSquared"], 1 - (1 - r2) * (n - 1) / (n - p)), fit
PY
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "fit_reference: 5 passed, 0 failed"
