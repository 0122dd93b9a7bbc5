#!/usr/bin/env bash
# Compares what kelvaro-render writes now with what a base commit's build writes, byte for byte:
# CSV, EMF, WMF, BMP, PNG, SVG, PDF (on its rendered pages), the --report output, the messages and
# the exit status, for the test documents under a table of option sets.
#
# usage: scripts/compare_render_outputs.sh [BASE] [NEW_RENDER]
#   BASE        the commit to compare against (default HEAD~1); built once into build-compare/
#   NEW_RENDER  the kelvaro-render to check (default build/kelvaro-render, built first)
# Exit 0 when every output is equal, 1 when any differs (each difference is listed).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
base=${1:-HEAD~1}
new_render=${2:-}

base_sha=$(git rev-parse --verify "$base^{commit}") || { echo "no commit '$base'" >&2; exit 2; }
base_src="$root/build-compare/src-$base_sha"
base_build="$root/build-compare/build-$base_sha"
if [ ! -x "$base_build/kelvaro-render" ]; then
    rm -rf "$base_src"
    mkdir -p "$base_src"
    git archive "$base_sha" | tar -x -C "$base_src"
    cmake -S "$base_src" -B "$base_build" -DCMAKE_BUILD_TYPE=Release -DKELVARO_BUILD_TESTS=OFF \
        -DKELVARO_BUILD_BENCHMARKS=OFF >/dev/null || exit 2
    cmake --build "$base_build" -j2 --target kelvaro-render >/dev/null || exit 2
fi
if [ -z "$new_render" ]; then
    cmake --build build -j2 --target kelvaro-render >/dev/null || exit 2
    new_render="$root/build/kelvaro-render"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_compare_XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Each program runs from a folder of its own with the same catalogue beside it.
for side in base new; do
    mkdir -p "$work/$side/bin" "$work/$side/out"
    printf '"Sheet",200,280,0,15,20,10,17.5,17,25\r\n"Log",180,260,2,10,15,12,20,20,30\r\n' \
        >"$work/$side/bin/GraphPaper.dat"
done
cp "$base_build/kelvaro-render" "$work/base/bin/"
cp "$new_render" "$work/new/bin/kelvaro-render"

data=tests/data
# name|document|options
cases=(
    "plain|typical_graph.csv|"
    "titles_log|typical_graph.csv|--set 0=周波数特性 --set 4=周波数 --set 5=ゲイン --set 6=位相 --set 1=対数目盛り --series 3:axis=2"
    "loglog|picture_graph.csv|--set 1=対数目盛り --set 2=対数目盛り --all mark=3"
    "markers|window_sample.csv|--all mark=5 --all color=4 --all width=2 --all pattern=1"
    "polyline|window_sample.csv|--all style=1 --all pattern=3 --series 2:axis=2"
    "spline|picture_graph.csv|--all style=2 --all pattern=2"
    "linear_fit|window_sample.csv|--all style=3"
    "quadratic_fit|picture_graph.csv|--all style=4 --series 3:axis=2"
    "cubic_fit|picture_graph.csv|--all style=5 --zoom 60"
    "exp_fit|picture_graph.csv|--all style=6"
    "log_fit|picture_graph.csv|--all style=7 --set 1=対数目盛り"
    "fit_failure|iris_petals.csv|--all style=6 --set 7=-5 --set 8=5"
    "zoom_landscape|typical_graph.csv|--zoom 35 --paper 3 --set 17=横 --set 18=25 --set 19=40"
    "ranges|window_sample.csv|--set 7=-1 --set 8=6 --set 9=0.5 --set 10=0 --set 11=10"
    "catalogue|typical_graph.csv|--paper 8"
    "catalogue_log|picture_graph.csv|--paper 9 --set 1=対数目盛り --zoom 80"
    "range_error|typical_graph.csv|--set 7=100 --set 8=1"
    "iris|iris_petals.csv|--all mark=1"
    "header|reader_header.csv|"
    "sample|reader_sample.csv|--all style=1"
)
kinds=(csv emf wmf bmp png svg pdf)

differences=0
differ() { echo "DIFFERS: $*"; differences=$((differences + 1)); }

# Page images of a PDF, one checksum a page, so that the file's dates and ids do not count.
pdf_pages() {
    pdftoppm -r 72 "$1" "$1.page" 2>/dev/null && cat "$1".page* | md5sum
}

compared=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name document options <<<"$entry"
    read -ra opts <<<"$options"
    for kind in "${kinds[@]}"; do
        for picture in "" "--picture"; do
            [ -n "$picture" ] && case $kind in png | svg | pdf) ;; *) continue ;; esac
            label="$name.$kind${picture:+ --picture}"
            file="$name${picture:+_picture}.$kind"
            for side in base new; do
                (cd "$work/$side/bin" && ./kelvaro-render "$root/$data/$document" -o "$work/$side/out/$file" \
                    --report "${opts[@]}" $picture >"$work/$side/out/$file.stdout" 2>"$work/$side/out/$file.stderr")
                echo $? >"$work/$side/out/$file.status"
            done
            for part in stdout stderr status; do
                cmp -s "$work/base/out/$file.$part" "$work/new/out/$file.$part" || differ "$label: $part"
            done
            if [ -e "$work/base/out/$file" ] || [ -e "$work/new/out/$file" ]; then
                if [ ! -e "$work/base/out/$file" ] || [ ! -e "$work/new/out/$file" ]; then
                    differ "$label: written by one side only"
                elif [ "$kind" = pdf ]; then
                    [ "$(pdf_pages "$work/base/out/$file")" = "$(pdf_pages "$work/new/out/$file")" ] ||
                        differ "$label: rendered pages"
                else
                    cmp -s "$work/base/out/$file" "$work/new/out/$file" || differ "$label: file bytes"
                fi
            fi
            compared=$((compared + 1))
        done
    done
done

echo "$compared outputs compared against ${base_sha:0:10}: $differences differ"
[ "$differences" -eq 0 ]
