#!/usr/bin/env bash
# Times kelvaro-render against gnuplot and matplotlib on the largest document (3000 rows x 99
# series, every series a polyline with a hollow circle at each point, on an A4 portrait page) for
# PNG at 96 dpi, PDF and SVG: whole processes under /usr/bin/time, the median of several runs.
# Prints a Markdown table of wall time, CPU time (user + system), file size and peak memory.
#
# usage: bench/peers.sh [KELVARO_RENDER] [RUNS]
#   KELVARO_RENDER  the program to time (default: build/kelvaro-render beside this script's folder)
#   RUNS            runs per cell (default 5)
# gnuplot (gnuplot-nox) and matplotlib (python3-matplotlib) are installed from Debian when missing.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
render=${1:-$here/../build/kelvaro-render}
runs=${2:-5}
python=/usr/bin/python3  # Debian's, where python3-matplotlib lives

[ -x "$render" ] || { echo "peers.sh: no kelvaro-render at $render (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || missing_time=1

need=()
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
"$python" -c 'import matplotlib' 2>/dev/null || need+=(python3-matplotlib)
[ -z "${missing_time:-}" ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
    echo "peers.sh: installing ${need[*]}" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y -q "${need[@]}" >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_peers_XXXXXX")
trap 'rm -rf "$work"' EXIT

# The document of bench/largest_document.h: X = row, series c = sin(row / 100 + c) * 100 + 10 c.
"$python" - "$work/maxdoc.csv" <<'PY'
import math, sys
rows = (",".join([str(r)] + ["%.6f" % (math.sin(r * 0.01 + c) * 100 + c * 10) for c in range(1, 100)])
        for r in range(3000))
with open(sys.argv[1], "w", newline="") as f:
    f.write("\r\n".join(rows))
PY

cat >"$work/plot.gp" <<'GP'
set datafile separator ","
if (kind eq "png") set terminal pngcairo size 794,1123
if (kind eq "pdf") set terminal pdfcairo size 21cm,29.7cm
if (kind eq "svg") set terminal svg size 794,1123
set output out
set multiplot
set size 1,0.33
set origin 0,0.67
unset key
plot for [c=2:100] data using 1:c with linespoints pointtype 6 pointsize 0.3 linewidth 0.5
unset multiplot
GP

cat >"$work/plot.py" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
data, out, kind = sys.argv[1:4]
table = np.loadtxt(data, delimiter=",")
figure = plt.figure(figsize=(8.27, 11.69), dpi=96)
axes = figure.add_axes([0.12, 0.7, 0.8, 0.28])
for c in range(1, table.shape[1]):
    axes.plot(table[:, 0], table[:, c], marker="o", markersize=2, markerfacecolor="white", linewidth=0.5)
figure.savefig(out, format=kind, dpi=96)
PY

# run NAME KIND: times the program RUNS times and prints "wall cpu bytes peakKB" (medians).
measure() {
    local name=$1 kind=$2 out="$work/out.$2"
    local -a walls=() cpus=() peaks=()
    for ((i = 0; i < runs; i++)); do
        rm -f "$out"
        case $name in
        kelvaro) /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$render" "$work/maxdoc.csv" -o "$out" --all mark=1 \
                     >/dev/null 2>&1 ;;
        gnuplot) /usr/bin/time -f "%e %U %S %M" -o "$work/time" gnuplot -e "kind='$kind'; out='$out'; data='$work/maxdoc.csv'" \
                     "$work/plot.gp" >/dev/null 2>&1 ;;
        matplotlib) /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$python" "$work/plot.py" "$work/maxdoc.csv" "$out" \
                        "$kind" >/dev/null 2>&1 ;;
        esac
        read -r wall user sys peak <"$work/time"
        walls+=("$wall")
        cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')")
        peaks+=("$peak")
    done
    local size=0
    [ -f "$out" ] && size=$(stat -c %s "$out")
    median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    echo "$(median "${walls[@]}") $(median "${cpus[@]}") $size $(median "${peaks[@]}")"
}

cell() {  # wall cpu bytes peak -> "0.31 s (CPU 0.20 s), 0.5 MB, peak 98 MB"
    awk -v w="$1" -v c="$2" -v b="$3" -v p="$4" -v kind="$5" 'BEGIN {
        if (b == 0) { print "failed"; exit }
        size = kind == "png" ? "" : sprintf(", %.1f MB", b / 1e6)
        printf "%.2f s (CPU %.2f s)%s, peak %d MB", w, c, size, p / 1024 }'
}

gnuplot_version=$(gnuplot --version | awk '{ print $2 }')
matplotlib_version=$("$python" -c 'import matplotlib; print(matplotlib.__version__)')
echo "Median of $runs runs on $(uname -m), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
echo
echo "| output | Kelvaro | gnuplot $gnuplot_version | matplotlib $matplotlib_version |"
echo "|---|---|---|---|"
for kind in png pdf svg; do
    row="| ${kind^^} |"
    for name in kelvaro gnuplot matplotlib; do
        read -r wall cpu bytes peak < <(measure "$name" "$kind")
        row+=" $(cell "$wall" "$cpu" "$bytes" "$peak" "$kind") |"
    done
    [ "$kind" = png ] && row=${row/| PNG |/| PNG 96 dpi |}
    echo "$row"
done
