#!/usr/bin/env bash
# The installed program: cmake --install into a scratch prefix, the installed kelvaro-render run
# with a scratch home (its files appear in ~/.config/kelvaro, a paper added there is offered),
# and the installed desktop entry, metainfo and manual pages checked with Debian's tools.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

build="$1"
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

for f in bin/kelvaro bin/kelvaro-render share/kelvaro/GraphPaper.dat share/applications/kelvaro.desktop \
    share/metainfo/io.github.kelvaro.Kelvaro.metainfo.xml share/icons/hicolor/scalable/apps/kelvaro.svg \
    share/man/man1/kelvaro.1.gz share/man/man1/kelvaro-render.1.gz \
    share/man/ja/man1/kelvaro.1.gz share/man/ja/man1/kelvaro-render.1.gz share/doc/kelvaro/copyright \
    share/mime/packages/kelvaro-graph.xml; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kelvaro.png"
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png is not ${size}x${size}"
done

# The programs answer --version and --help without a display and without touching the home.
home="$work/home"
mkdir -p "$home"
installed_render() { env -u XDG_CONFIG_HOME HOME="$home" "$prefix/bin/kelvaro-render" "$@"; }
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= HOME="$home" "$prefix/bin/kelvaro" --version | grep -Eq '^kelvaro [0-9]+\.[0-9]+' ||
    fail "kelvaro --version"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= HOME="$home" "$prefix/bin/kelvaro" --help | grep -q 'usage: kelvaro \[FILE\]' ||
    fail "kelvaro --help"
installed_render --version | grep -Eq '^kelvaro-render [0-9]+\.[0-9]+' || fail "kelvaro-render --version"
[ -z "$(ls -A "$home")" ] || fail "--version wrote into the home folder"

# First run: the user's folder is made with the settings file and the default catalogue.
config="$home/.config/kelvaro"
installed_render "$data/typical_graph.csv" -o "$work/first.png" --paper 8 || fail "first render on paper 8"
[ -f "$work/first.png" ] || fail "first render wrote no image"
[ -f "$config/kelvaro.ini" ] || fail "no settings file in $config"
cmp -s "$config/GraphPaper.dat" "$prefix/share/kelvaro/GraphPaper.dat" || fail "default catalogue not copied to $config"
[ "$(stat -c %a "$config")" = 700 ] || fail "$config is not private"
[ ! -e "$prefix/bin/kelvaro.ini" ] && [ ! -e "$prefix/bin/GraphPaper.dat" ] || fail "files written beside the installed program"
defaults=$(grep -c . "$config/GraphPaper.dat")
installed_render "$data/typical_graph.csv" -o "$work/last.csv" --paper $((7 + defaults)) || fail "last default paper not offered"
installed_render "$data/typical_graph.csv" -o "$work/none.csv" --paper $((8 + defaults)) 2>/dev/null &&
    fail "paper $((8 + defaults)) offered before it was added"

# Second run: a paper added to the user's catalogue is offered; the installed default is unchanged.
printf '"Added sheet",257,364,0,10,10,10,10,9,9\r\n' >>"$config/GraphPaper.dat"
installed_render "$data/typical_graph.csv" -o "$work/added.png" --paper $((8 + defaults)) || fail "added paper not offered"
[ "$(grep -c . "$prefix/share/kelvaro/GraphPaper.dat")" -eq "$defaults" ] || fail "installed catalogue changed"

# XDG_CONFIG_HOME moves the folder.
HOME="$home" XDG_CONFIG_HOME="$work/xdg" "$prefix/bin/kelvaro-render" "$data/typical_graph.csv" -o "$work/x.csv" ||
    fail "render with XDG_CONFIG_HOME"
[ -f "$work/xdg/kelvaro/GraphPaper.dat" ] || fail "XDG_CONFIG_HOME not used"

# Validation with the desktop's own tools; man renders both pages in both languages.
desktop-file-validate "$prefix/share/applications/kelvaro.desktop" >"$work/v.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/v.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kelvaro.Kelvaro.metainfo.xml" >"$work/v.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/v.log")"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/io.github.kelvaro.Kelvaro.metainfo.xml" ||
    fail "metainfo names no GPL-3.0-or-later licence"
grep -q '^MimeType=.*text/csv;.*text/tab-separated-values;.*text/plain;' "$prefix/share/applications/kelvaro.desktop" ||
    fail "desktop entry misses a MIME type"
grep -q '^MimeType=.*application/x-kelvaro-graph;' "$prefix/share/applications/kelvaro.desktop" ||
    fail "desktop entry misses the graph file's MIME type"
# The graph file's type: a valid shared-mime-info package that names a graph file by its name and
# by its content.
xmllint --noout "$prefix/share/mime/packages/kelvaro-graph.xml" || fail "kelvaro-graph.xml is not well-formed"
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$prefix/share/mime/packages/kelvaro-graph.xml" "$work/mime/packages/"
    update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
    grep -q '^application/x-kelvaro-graph:\*\.kelvaro$' "$work/mime/globs" || fail "no *.kelvaro glob"
    grep -q 'application/x-kelvaro-graph' "$work/mime/magic" || fail "no magic for the graph file"
fi
for lang_key in 'Name=' 'Comment=' 'Comment\[ja\]=' 'GenericName\[ja\]='; do
    grep -q "^$lang_key" "$prefix/share/applications/kelvaro.desktop" || fail "desktop entry has no $lang_key"
done
while IFS='|' read -r page heading; do
    out=$(LANG=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/$page" 2>"$work/man.err") || fail "man -l $page: $(cat "$work/man.err")"
    grep -q "^$heading" <<<"$out" || fail "man -l $page has no '$heading'"
    grep -q -- '--version' <<<"$out" || fail "man -l $page does not describe --version"
done <<ROWS
man1/kelvaro.1.gz|NAME
man1/kelvaro-render.1.gz|EXIT STATUS
ja/man1/kelvaro.1.gz|名前
ja/man1/kelvaro-render.1.gz|終了ステータス
ROWS

if [ "$failures" -gt 0 ]; then
    echo "install_test: $failures check(s) failed"
    exit 1
fi
echo "install_test: all checks passed"
