#!/usr/bin/env bash
# kelvaro-render's outputs as a normal user: a file the user may not write is refused with the
# system's reason and left as it was, a file with a second hard link keeps it, and a writable file
# in a folder the user may not write is written. Root passes every permission check, so the tool
# runs under an unprivileged uid through setpriv.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
graph="$data/picture_graph.csv"
[ "$(id -u)" = 0 ] || { echo "SKIP: switching to an unprivileged user needs root"; exit 0; }
need setpriv
user=65534
chmod 755 "$work"
mkdir "$work/home" "$work/mine" "$work/locked"
chown "$user:$user" "$work/home" "$work/mine"
"$render" "$graph" -o "$work/direct.csv" 2>/dev/null || fail "the reference CSV was not written"

# as_user OUT: runs kelvaro-render on the graph as the unprivileged user, writing OUT; sets code.
as_user() {
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        setpriv --reuid="$user" --regid="$user" --clear-groups "$render" "$graph" -o "$1" >/dev/null 2>"$work/stderr"
    code=$?
}
# owned_file PATH MODE: a file "old" of the user's with the given permission bits.
owned_file() {
    printf old >"$1"
    chown "$user:$user" "$1"
    chmod "$2" "$1"
}
# no_temporary FOLDER: nothing but the listed names is left in the folder.
listing() { ls -A "$1" | tr '\n' ' '; }

# A read-only file: refused as the shell refuses it, with its reason, and unchanged.
for ext in csv svg png; do
    owned_file "$work/mine/ro.$ext" 0444
    as_user "$work/mine/ro.$ext"
    [ "$code" = 2 ] || fail "0444 $ext: exit $code, expected 2"
    grep -q "Permission denied" "$work/stderr" || fail "0444 $ext: no 'Permission denied' in: $(cat "$work/stderr")"
    [ "$(cat "$work/mine/ro.$ext")" = old ] || fail "0444 $ext: the file changed"
done
[ "$(listing "$work/mine")" = "ro.csv ro.png ro.svg " ] || fail "0444: left $(listing "$work/mine")"

# A file with a second hard link: both names hold the new content, still one file.
owned_file "$work/mine/linked.csv" 0644
ln "$work/mine/linked.csv" "$work/mine/second.csv"
as_user "$work/mine/linked.csv"
[ "$code" = 0 ] || fail "hard link: exit $code ($(cat "$work/stderr"))"
cmp -s "$work/mine/second.csv" "$work/direct.csv" || fail "hard link: the second name lost the new content"
[ "$(stat -c %h "$work/mine/linked.csv")" = 2 ] || fail "hard link: the file was split from its link"

# A writable file in a folder the user may not write: written in place, no file beside it.
for ext in csv svg; do
    owned_file "$work/locked/out.$ext" 0644
done
chmod 555 "$work/locked"
as_user "$work/locked/out.csv"
[ "$code" = 0 ] || fail "locked folder: exit $code ($(cat "$work/stderr"))"
cmp -s "$work/locked/out.csv" "$work/direct.csv" || fail "locked folder: the CSV was not written"
as_user "$work/locked/out.svg"
[ "$code" = 0 ] || fail "locked folder, svg: exit $code ($(cat "$work/stderr"))"
head -c 200 "$work/locked/out.svg" | grep -q "<svg" || fail "locked folder: the SVG was not written"
# A new file there is refused.
as_user "$work/locked/new.csv"
[ "$code" = 2 ] && grep -q "Permission denied" "$work/stderr" || fail "locked folder, new file: exit $code"
[ "$(listing "$work/locked")" = "out.csv out.svg " ] || fail "locked folder: left $(listing "$work/locked")"
chmod 755 "$work/locked"

exit $((failures > 0))
