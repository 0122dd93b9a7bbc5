#!/usr/bin/env bash
# The typical graph's EMF and WMF opened in the programs Linux users paste pictures into:
# LibreOffice Draw (converted to PDF and PNG) and Inkscape (converted to SVG). The Japanese
# titles must come out as text, and each series in its colour.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
need soffice
need inkscape
need pdftotext
need convert

titles=("周波数特性" "周波数 (Hz)" "ゲイン (dB)" "位相 (度)")
for ext in emf wmf; do
    "$render" "$data/typical_graph.csv" -o "$work/typical.$ext" --set "0=${titles[0]}" --set "4=${titles[1]}" \
        --set "5=${titles[2]}" --set "6=${titles[3]}" --set 1=対数目盛り --series 3:axis=2 2>"$work/$ext.err" ||
        fail "kelvaro-render -o typical.$ext: $(cat "$work/$ext.err")"
done

# LibreOffice keeps its profile in the scratch home; each conversion gets its own folder.
export HOME="$work/home"
mkdir -p "$HOME"
lo() {  # FORMAT FILE OUTDIR
    mkdir -p "$3"
    timeout 180 soffice --headless --convert-to "$1" --outdir "$3" "$2" >"$work/soffice.log" 2>&1
}

# count_colour IMAGE HEX: pixels of exactly that colour.
count_colour() {
    convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format '%[fx:mean*w*h]' info: 2>/dev/null |
        awk '{ printf "%d", $1 }'
}

for ext in emf wmf; do
    out="$work/lo_$ext"
    if lo pdf "$work/typical.$ext" "$out" && [ -s "$out/typical.pdf" ]; then
        text=$(pdftotext "$out/typical.pdf" - 2>/dev/null)
        for t in "${titles[@]}"; do
            grep -qF -- "$t" <<<"$text" || fail "LibreOffice, $ext: title '$t' is not in the text ($(tr '\n' ' ' <<<"$text"))"
        done
    else
        fail "LibreOffice did not convert typical.$ext to PDF: $(cat "$work/soffice.log")"
    fi
    if lo png "$work/typical.$ext" "$out" && [ -s "$out/typical.png" ]; then
        for colour in 0000FF 00FF00; do
            n=$(count_colour "$out/typical.png" "$colour")
            [ "${n:-0}" -ge 50 ] || fail "LibreOffice, $ext: only ${n:-0} pixels of series colour #$colour"
        done
    else
        fail "LibreOffice did not convert typical.$ext to PNG: $(cat "$work/soffice.log")"
    fi
done

# Inkscape reads the EMF's texts as text.
if timeout 180 inkscape --export-type=svg -o "$work/ink_emf.svg" "$work/typical.emf" >"$work/inkscape.log" 2>&1; then
    for t in "${titles[@]}"; do
        grep -qF -- "$t" "$work/ink_emf.svg" || fail "Inkscape, emf: title '$t' is not in the SVG"
    done
    for colour in 0000ff 00ff00; do
        grep -qi "stroke:#$colour" "$work/ink_emf.svg" || fail "Inkscape, emf: no stroke in #$colour"
    done
else
    fail "Inkscape did not convert typical.emf: $(tail -n 5 "$work/inkscape.log")"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS"
