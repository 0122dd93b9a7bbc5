#!/usr/bin/env bash
# The typical graph's EMF and WMF opened in the programs Linux users paste pictures into:
# LibreOffice Draw (converted to PDF and PNG) and Inkscape (converted to SVG). The Japanese
# titles must come out as text, each series in its colour at a visible weight, and every circle
# marker as a ring where emf2svg draws one.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
need soffice
need inkscape
need pdftotext
need pdftoppm
need convert
need emf2svg-conv
need rsvg-convert
need xmllint
need python3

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

# The series at 96 dpi: pixels clearly of the series' colour. A one-pixel line with its markers
# gives some 650; drawn a twip wide it gives none, and the line alone about half.
series_colours=("0000FF|b>0.7&&r<0.5&&g<0.5" "00FF00|g>0.7&&r<0.5&&b<0.5")
check_series() {  # LABEL IMAGE
    local entry n
    for entry in "${series_colours[@]}"; do
        n=$(convert "$2" -background white -flatten -trim -fx "(${entry#*|})?1:0" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
        [ "${n:-0}" -ge 500 ] || fail "$1: only ${n:-0} pixels of series colour #${entry%%|*}"
    done
}

# The circle markers as emf2svg draws them, and as ring centres from the EMF's ellipses.
emf2svg-conv -i "$work/typical.emf" -o "$work/reference.svg" && rsvg-convert "$work/reference.svg" -o "$work/reference.png" &&
    convert "$work/reference.png" -background white -flatten -colorspace gray -depth 8 "$work/reference.pgm" ||
    fail "emf2svg did not draw typical.emf"
check_rings() {  # LABEL IMAGE
    local found expected
    convert "$2" -background white -flatten -trim -colorspace gray -depth 8 "$work/rings.pgm"
    read -r found expected < <(python3 "$(dirname "$0")/marker_rings.py" "$work/typical.emf" "$work/reference.pgm" "$work/rings.pgm")
    [ "${expected:-0}" -ge 10 ] || fail "$1: emf2svg shows only ${expected:-0} whole circle markers"
    [ "${found:-0}" -ge $((${expected:-0} - 1)) ] || fail "$1: ${found:-0} of ${expected:-0} circle markers drawn"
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
        check_series "LibreOffice, $ext" "$out/typical.png"
        check_rings "LibreOffice, $ext" "$out/typical.png"
        # Its PDF export draws every ring as well, here without antialiasing as a screen shows a
        # one-pixel line.
        pdftoppm -r 96 -aaVector no -png -singlefile "$out/typical.pdf" "$out/typical_pdf" ||
            fail "LibreOffice, $ext: pdftoppm could not draw the PDF export"
        check_rings "LibreOffice, $ext (its PDF)" "$out/typical_pdf.png"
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
    if rsvg-convert "$work/ink_emf.svg" -o "$work/ink_emf.png"; then
        check_series "Inkscape, emf" "$work/ink_emf.png"
        check_rings "Inkscape, emf" "$work/ink_emf.png"
    else
        fail "Inkscape's SVG of typical.emf does not render"
    fi
else
    fail "Inkscape did not convert typical.emf: $(tail -n 5 "$work/inkscape.log")"
fi

# Inkscape finishes the WMF with an SVG that is XML (the face names it copies are ASCII), with an
# ellipse for every marker and a stroke in each series' colour. It draws every pen of width 0 one
# logical unit wide, a twip under the placeable header's 1440 units an inch, which no WMF that GDI
# draws alike avoids: the weights are not checked on its pixels.
if timeout 60 inkscape --export-type=svg -o "$work/ink_wmf.svg" "$work/typical.wmf" >"$work/inkscape.log" 2>&1; then
    xmllint --noout "$work/ink_wmf.svg" 2>"$work/xmllint.log" || fail "Inkscape, wmf: $(head -n 3 "$work/xmllint.log")"
    markers=$(python3 "$(dirname "$0")/wmf_records.py" "$work/typical.wmf" 0x0418)
    drawn=$(grep -o '<ellipse' "$work/ink_wmf.svg" | wc -l)
    [ "${markers:-0}" -ge 10 ] && [ "$drawn" = "$markers" ] ||
        fail "Inkscape, wmf: $drawn ellipses for the WMF's ${markers:-0} circle markers"
    for colour in 000000 0000ff 00ff00; do
        grep -qi "stroke:#$colour" "$work/ink_wmf.svg" || fail "Inkscape, wmf: no stroke in #$colour"
    done
else
    fail "Inkscape did not convert typical.wmf: $(tail -n 5 "$work/inkscape.log")"
fi

[ "$failures" = 0 ] || exit 1
echo "PASS"
