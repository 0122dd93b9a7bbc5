#!/usr/bin/env bash
# The Debian package: cpack -G DEB from the build, its control data and files, and the programs
# run from the package unpacked into a scratch root.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"

build="$1"
while [ ! -f "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname "$build"); done
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; exit 1; }
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { fail "no .deb made"; exit 1; }

dpkg-deb --info "$deb" >"$work/info"
[ "$(dpkg-deb --field "$deb" Package)" = kelvaro ] || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
# The programs write SVG themselves; Qt's SVG library is no dependency of theirs.
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-ipafont-gothic \
    qt6-translations-l10n libc6 'libstdc\+\+6'; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q "^ Depends: $depends" "$work/info" || fail "dpkg-deb --info shows no Depends"

# Every file under /usr; the programs, catalogue and desktop files where the system looks.
dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
grep -v '^\./usr/' "$work/contents" | grep -v '^\./$' >"$work/outside" && fail "files outside /usr: $(cat "$work/outside")"
for f in usr/bin/kelvaro usr/bin/kelvaro-render usr/share/kelvaro/GraphPaper.dat usr/share/applications/kelvaro.desktop \
    usr/share/metainfo/io.github.kelvaro.Kelvaro.metainfo.xml usr/share/man/man1/kelvaro.1.gz \
    usr/share/man/ja/man1/kelvaro-render.1.gz usr/share/icons/hicolor/48x48/apps/kelvaro.png \
    usr/share/doc/kelvaro/copyright; do
    grep -qx "\./$f" "$work/contents" || fail "package lacks /$f"
done

# Unpacked into a scratch root, the programs run and keep their files in the scratch home.
root="$work/root"
dpkg -x "$deb" "$root"
grep -qx 'License: GPL-3.0-or-later' "$root/usr/share/doc/kelvaro/copyright" ||
    fail "the package's copyright file names no GPL-3.0-or-later licence"
home="$work/home"
mkdir -p "$home"
env -u XDG_CONFIG_HOME HOME="$home" "$root/usr/bin/kelvaro-render" --version | grep -Eq '^kelvaro-render [0-9]+\.[0-9]+' ||
    fail "installed kelvaro-render --version"
env -u XDG_CONFIG_HOME HOME="$home" "$root/usr/bin/kelvaro-render" "$data/typical_graph.csv" -o "$work/graph.pdf" \
    --paper 8 --set 0=周波数特性 >/dev/null 2>"$work/stderr" || fail "render from the package: $(cat "$work/stderr")"
pdfinfo "$work/graph.pdf" 2>/dev/null | grep -Eq '^Page size: +595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts' || fail "PDF of the package is not an A4 page"
pdftotext "$work/graph.pdf" - 2>/dev/null | grep -q 周波数特性 || fail "PDF of the package lacks its title"
cmp -s "$home/.config/kelvaro/GraphPaper.dat" "$root/usr/share/kelvaro/GraphPaper.dat" ||
    fail "package: default catalogue not copied to the scratch home"

if [ "$failures" -gt 0 ]; then
    echo "package_test: $failures check(s) failed"
    exit 1
fi
echo "package_test: all checks passed"
