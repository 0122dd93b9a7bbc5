#!/usr/bin/env bash
# The window under real X input: Xvfb with a window manager, the pointer driven by xdotool
# (press, move in steps with the button held, release), the frame read back from screenshots.
# A handle resize in each of the eight directions and a frame move must redraw the frame where
# the pointer went, at scale 1 and with QT_SCALE_FACTOR=2 (on a screen twice as large). On a
# 1024 x 768 screen the whole window, status bar included, starts on the screen. At scale 1 and
# 50 % zoom: Ctrl+V pastes the X clipboard into the title's text box, a title drag and a frame move
# land where the pointer went, and the moved frame stands twice as far at 100 %.
# $1: folder of the programs, $2: tests/data.
set -u
here=$(dirname "$0")
source "$here/common.sh"
need Xvfb
need openbox
need xdotool
need xclip
need import
need /usr/bin/python3

# One black series, so nothing on the canvas shares the handles' blue.
printf '0,1\r\n1,3\r\n2,2\r\n3,5\r\n4,4\r\n' >"$work/one_series.csv"

# scale|screen|what is checked
runs=("1|1280x1024|" "2|2560x2048|" "1|1024x768|--fits" "1|1280x1024|--half-zoom")
for run in "${runs[@]}"; do
    IFS='|' read -r scale screen mode <<<"$run"
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 -u "$fd" number || { fail "Xvfb did not start"; kill "$xvfb" 2>/dev/null; continue; }
    export DISPLAY=":$number"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    folder="$work/$scale-$screen$mode"
    mkdir -p "$folder"
    if ! QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        timeout 240 /usr/bin/python3 "$here/real_input.py" $mode "$1/kelvaro" "$work/one_series.csv" "$folder"; then
        fail "real input at scale $scale on a $screen screen $mode"
    fi
    kill "$wm" "$xvfb" 2>/dev/null
    wait "$wm" "$xvfb" 2>/dev/null
    exec {fd}>&-
done
[ "$failures" = 0 ] && echo "passed" || exit 1
