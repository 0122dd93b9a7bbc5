#!/usr/bin/env bash
# The export picture as EMF, WMF and BMP, read by other programs' readers: emf2svg-conv, wmf2svg
# (libwmf) and ImageMagick's identify. Lines, markers and texts (Japanese included) must arrive.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
need emf2svg-conv
need wmf2svg
need identify

# u32 FILE OFFSET: a little-endian 32-bit value of a file.
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
count() { grep -o -- "$2" "$1" | wc -l; }

titles=(--set "0=測定結果のグラフ" --set "4=時間 t (s)" --set "5=電圧 V (mV)" --set "6=電流 I")
for ext in emf wmf bmp; do
    if ! "$render" "$data/picture_graph.csv" -o "$work/graph.$ext" "${titles[@]}" 2>"$work/$ext.err"; then
        fail "kelvaro-render -o graph.$ext failed: $(cat "$work/$ext.err")"
    fi
    [ -s "$work/graph.$ext" ] || fail "graph.$ext was not written"
done

# EMF: the header describes the file; emf2svg reads it to the end.
emf="$work/graph.emf"
if [ -s "$emf" ]; then
    [ "$(u32 "$emf" 0)" = 1 ] || fail "EMF: the first record is no header"
    [ "$(od -An -c -j 40 -N 4 "$emf" | tr -d ' ')" = "EMF" ] || fail "EMF: no signature"
    [ "$(u32 "$emf" 48)" = "$(stat -c %s "$emf")" ] || fail "EMF: header size $(u32 "$emf" 48) is not the file size"
    if emf2svg-conv -i "$emf" -o "$work/emf.svg" 2>"$work/emf2svg.err"; then
        svg="$work/emf.svg"
        # Series lines: at least two colours besides black and white, each on 20 segments or more.
        series_colours=$(grep -o 'stroke="#[0-9A-F]*"' "$svg" | grep -v -e '#000000' -e '#FFFFFF' | sort | uniq -c |
            awk '$1 >= 20' | wc -l)
        [ "$series_colours" -ge 2 ] || fail "EMF: $series_colours coloured series lines in the SVG, expected 2"
        [ "$(count "$svg" '<path')" -ge 60 ] || fail "EMF: only $(count "$svg" '<path') paths in the SVG"
        # Circles come as closed paths of four curves.
        circles=$(grep -o '<path d="M [^"]*"' "$svg" | grep -cE '^<path d="M [0-9.,-]+( C [0-9., -]+){4} Z')
        markers=$(($(count "$svg" '<ellipse') + $(count "$svg" '<rect') + circles))
        [ "$markers" -ge 40 ] || fail "EMF: only $markers marker shapes in the SVG"
        for text in "測定結果のグラフ" "時間 t (s)" "電圧 V (mV)" "電流 I" ">10<\|\[10\]"; do
            grep -q -- "$text" "$svg" || fail "EMF: text '$text' missing from the SVG"
        done
        grep -q 'font-family="ＭＳ Ｐゴシック"' "$svg" || fail "EMF: the face name did not arrive"
    else
        fail "emf2svg-conv failed: $(cat "$work/emf2svg.err")"
    fi
fi

# WMF: placeable header with its checksum; libwmf converts it; texts are CP932.
wmf="$work/graph.wmf"
if [ -s "$wmf" ]; then
    [ "$(u32 "$wmf" 0)" = "$((0x9AC6CDD7))" ] || fail "WMF: no placeable key"
    read -r -a words <<<"$(od -An -t u2 -N 22 "$wmf" | tr -s " \n" " ")"
    sum=0
    for i in $(seq 0 9); do sum=$((sum ^ words[i])); done
    [ "$sum" = "${words[10]}" ] || fail "WMF: placeable checksum $sum, header says ${words[10]}"
    [ "${words[7]}" = 1440 ] || fail "WMF: ${words[7]} units per inch"
    metafile_words=$(u32 "$wmf" 28)
    [ $((metafile_words * 2 + 22)) = "$(stat -c %s "$wmf")" ] || fail "WMF: mtSize does not match the file"
    if wmf2svg -o "$work/wmf_raw.svg" "$wmf" 2>"$work/wmf2svg.err"; then
        if iconv -f CP932 -t UTF-8 "$work/wmf_raw.svg" >"$work/wmf.svg"; then
            svg="$work/wmf.svg"
            lines=$(count "$svg" '<line ')
            [ "$lines" -ge 60 ] || fail "WMF: only $lines lines in the SVG"
            markers=$(($(count "$svg" '<ellipse') + $(count "$svg" '<rect')))
            [ "$markers" -ge 40 ] || fail "WMF: only $markers marker shapes in the SVG"
            for text in "測定結果のグラフ" "時間 t (s)" "電圧 V (mV)" "電流 I" ">10<"; do
                grep -q -- "$text" "$svg" || fail "WMF: text '$text' missing from the SVG"
            done
        else
            fail "WMF: the texts in the SVG are not CP932"
        fi
    else
        fail "wmf2svg failed: $(cat "$work/wmf2svg.err")"
    fi
fi

# BMP: a 24-bit bitmap of the EMF frame at 15 twips per pixel, white at its corners.
bmp="$work/graph.bmp"
if [ -s "$bmp" ] && [ -s "$emf" ]; then
    frame_w=$(u32 "$emf" 32)
    frame_h=$(u32 "$emf" 36)
    want_w=$(awk -v f="$frame_w" 'BEGIN { v = f * 0.5669292 / 15; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r }')
    want_h=$(awk -v f="$frame_h" 'BEGIN { v = f * 0.5669292 / 15; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r }')
    got=$(identify -format '%m %w %h %z %[type]' "$bmp" 2>"$work/identify.err")
    [ "$got" = "BMP3 $want_w $want_h 8 TrueColor" ] ||
        fail "BMP: identify says '$got' ($(cat "$work/identify.err")), expected 'BMP3 $want_w $want_h 8 TrueColor'"
    [ "$(od -An -t u2 -j 28 -N 2 "$bmp" | tr -d ' ')" = 24 ] || fail "BMP: not 24 bits per pixel"
    corner=$(convert "$bmp" -format '%[pixel:p{0,0}] %[pixel:p{'$((want_w - 1))','$((want_h - 1))'}]' info: 2>/dev/null)
    case "$corner" in
    "white white" | "srgb(255,255,255) srgb(255,255,255)") ;;
    *) fail "BMP: corners are '$corner', not white" ;;
    esac
fi

# PNG, SVG and PDF of the same picture.
for ext in png svg pdf; do
    if "$render" "$data/picture_graph.csv" -o "$work/picture.$ext" --picture "${titles[@]}" 2>"$work/$ext.err"; then
        [ -s "$work/picture.$ext" ] || fail "--picture: picture.$ext was not written"
    else
        fail "kelvaro-render --picture -o picture.$ext failed: $(cat "$work/$ext.err")"
    fi
done
if [ -s "$work/picture.png" ] && [ -s "$bmp" ]; then
    # The save command's writer makes both: the same pixels as the bitmap.
    read -r pw ph <<<"$(identify -format '%w %h' "$work/picture.png")"
    read -r bw bh <<<"$(identify -format '%w %h' "$bmp")"
    [ "$pw x $ph" = "$bw x $bh" ] || fail "--picture PNG is ${pw}x${ph}, the bitmap ${bw}x${bh}"
    [ "$(compare -metric AE "$work/picture.png" "$bmp" null: 2>&1)" = 0 ] ||
        fail "--picture PNG and the bitmap differ in their pixels"
fi
if [ -s "$work/picture.svg" ]; then
    # Qt's SVG writer splits a text where its script changes: look for the first run.
    grep -q ">測定結果" "$work/picture.svg" || fail "--picture SVG lacks the title"
fi

# A range error: its message, exit status 3 and no file.
"$render" "$data/picture_graph.csv" -o "$work/error.emf" --set 9=100 --set 10=1 2>"$work/error.err"
status=$?
[ "$status" -eq 3 ] || fail "range error: exit status $status, expected 3"
grep -q '設定エラー' "$work/error.err" || fail "range error: no message"
[ ! -e "$work/error.emf" ] || fail "range error: a file was written"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "picture files: all checks passed"
