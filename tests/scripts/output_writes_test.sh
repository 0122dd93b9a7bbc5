#!/usr/bin/env bash
# kelvaro-render's outputs on a full file system, through links, into devices, FIFOs and pipes,
# and its exit status when the report cannot be written. Device nodes are our own (mknod in the
# scratch folder); the full file system is a small tmpfs in a private mount namespace.
# $1: folder of kelvaro-render, $2: tests/data.
set -u
source "$(dirname "$0")/common.sh"
graph="$data/picture_graph.csv"
kinds=(png svg pdf emf wmf bmp csv)

# expect CODE ARGS...: runs kelvaro-render on the graph and checks its exit status.
expect() {
    local want=$1
    shift
    "$render" "$graph" "$@" >"$work/stdout" 2>"$work/stderr"
    local got=$?
    [ "$got" -eq "$want" ] || fail "kelvaro-render $* exited $got, expected $want ($(head -c 300 "$work/stderr"))"
}

# A full file system: every kind fails with exit 2, the old file stays byte for byte, no
# temporary file is left.
if unshare -m --propagation private true 2>/dev/null; then
    mkdir "$work/small"
    cat >"$work/full.sh" <<'INNER'
render=$1 graph=$2 small=$3
mount -t tmpfs -o size=48k tmpfs "$small" || exit 77
shift 3
for ext in "$@"; do
    printf 'old %s file\n' "$ext" >"$small/out.$ext"
    head -c 45000 /dev/zero >"$small/filler" 2>/dev/null
    "$render" "$graph" -o "$small/out.$ext" 2>/dev/null
    code=$?
    echo "$ext $code $(cat "$small/out.$ext" | od -An -c | tr -d ' \n') $(ls -A "$small" | tr '\n' ,)"
    rm -f "$small/filler"
done
INNER
    unshare -m --propagation private bash "$work/full.sh" "$render" "$graph" "$work/small" "${kinds[@]}" >"$work/full.out"
    if [ $? = 77 ]; then
        echo "SKIP: no tmpfs in a private mount namespace"
    else
        for ext in "${kinds[@]}"; do
            want="$ext 2 $(printf 'old %s file\n' "$ext" | od -An -c | tr -d ' \n') filler,out.$ext,"
            got=$(grep "^$ext " "$work/full.out")
            # Earlier kinds' files stay in the listing; only this kind's name and no dot file count.
            got_files=$(echo "$got" | awk '{print $4}' | tr , '\n' | grep -v '^out\.' | grep -v '^filler$')
            [ "$(echo "$got" | cut -d' ' -f1-3)" = "$(echo "$want" | cut -d' ' -f1-3)" ] ||
                fail "full file system, $ext: got '$got'"
            [ -z "$got_files" ] || fail "full file system, $ext: left $got_files"
        done
    fi
else
    echo "SKIP: full file system (unshare -m is not allowed here)"
fi

# A link to a regular file: the file gets the output, the link stays a link.
for ext in png csv; do
    printf 'old' >"$work/target.$ext"
    ln -s "target.$ext" "$work/link.$ext"
    expect 0 -o "$work/link.$ext"
    [ -L "$work/link.$ext" ] || fail "$ext: the link was replaced"
    [ "$(head -c 3 "$work/target.$ext")" != old ] || fail "$ext: the link's target was not written"
done

# Links to devices of our own: they stay devices. A full device is a failed write.
if mknod "$work/null" c 1 3 2>/dev/null && mknod "$work/full" c 1 7 2>/dev/null; then
    ln -s null "$work/to_null.csv"
    ln -s null "$work/to_null.svg"
    expect 0 -o "$work/to_null.csv"
    expect 0 -o "$work/to_null.svg"
    [ -c "$work/null" ] || fail "the device node behind the link became a file"
    [ -L "$work/to_null.csv" ] && [ -L "$work/to_null.svg" ] || fail "the links to the device were replaced"
    for ext in png pdf emf csv; do
        ln -s full "$work/to_full.$ext"
        expect 2 -o "$work/to_full.$ext"
    done
    [ -c "$work/full" ] || fail "the full device became a file"
else
    echo "SKIP: mknod is not allowed here"
fi

# A link to a FIFO: the reader gets the whole file.
mkfifo "$work/fifo"
ln -s fifo "$work/to_fifo.csv"
cat "$work/fifo" >"$work/from_fifo.csv" &
expect 0 -o "$work/to_fifo.csv"
wait
[ -p "$work/fifo" ] && [ -L "$work/to_fifo.csv" ] || fail "the FIFO or its link was replaced"
"$render" "$graph" -o "$work/direct.csv" 2>/dev/null
cmp -s "$work/from_fifo.csv" "$work/direct.csv" || fail "the FIFO's reader did not get the CSV"

# Standard output: through a link to /dev/stdout and with -o -.
ln -s /dev/stdout "$work/to_stdout.csv"
"$render" "$graph" -o "$work/to_stdout.csv" 2>/dev/null | cat >"$work/piped.csv"
cmp -s "$work/piped.csv" "$work/direct.csv" || fail "-o link-to-/dev/stdout: the pipe did not get the CSV"
[ -L "$work/to_stdout.csv" ] || fail "the link to /dev/stdout was replaced"
"$render" "$graph" -o - --format csv 2>/dev/null | cat >"$work/dash.csv"
cmp -s "$work/dash.csv" "$work/direct.csv" || fail "-o - --format csv did not write the CSV"
"$render" "$graph" -o - --format png 2>/dev/null | cat >"$work/dash.png"
[ "$(head -c 4 "$work/dash.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "-o - --format png wrote no PNG"
expect 2 -o -
expect 2 -o - --format png --report
expect 2 -o "$work/x.png" --format gif

# The caller's platform does not matter: the tool draws offscreen.
QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= expect 0 -o "$work/xcb.png"
QT_QPA_PLATFORM=wayland DISPLAY= WAYLAND_DISPLAY= expect 0 -o "$work/wayland.svg"

# Exit status: a CSV is written (exit 0) also with --report after the range error; a report that
# cannot be written is a failure, also into a pipe whose reader has gone (no death by SIGPIPE).
range_error=(--set 7=100 --set 8=1)
expect 0 -o "$work/range.csv" --report "${range_error[@]}"
[ -s "$work/range.csv" ] || fail "range error with --report: no CSV"
"$render" "$graph" -o "$work/r.png" --report >/dev/full 2>/dev/null
[ $? = 2 ] || fail "--report into a full device did not exit 2"
code=$(python3 - "$render" "$graph" "$work/r.svg" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run([sys.argv[1], sys.argv[2], "-o", sys.argv[3], "--report"], stdout=w,
                     stderr=subprocess.DEVNULL).returncode)
PY
)
[ "$code" = 2 ] || fail "--report into a pipe without reader exited $code, expected 2"

# An ending signal in the middle of a large SVG write (3000 rows x 99 series with markers and
# lines, about 25 MB): the program ends by the signal, the old file stays and no temporary file
# is left. The signal goes as soon as the temporary file shows; a run that finished first is
# tried again.
python3 - "$work/max.csv" <<'PY'
import math, sys
with open(sys.argv[1], "w", newline="") as f:
    for r in range(3000):
        f.write(",".join([str(r * 0.01)] + ["%.6g" % (math.sin(r * 0.01 + c) * c) for c in range(1, 100)]) + "\r\n")
PY
mkdir "$work/signals"
result=$(python3 - "$render" "$work/max.csv" "$work/signals" <<'PY'
import os, signal, subprocess, sys, time
render, data, folder = sys.argv[1:4]
target = os.path.join(folder, "big.svg")
for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    for attempt in range(3):
        with open(target, "w") as f:
            f.write("old svg\n")
        child = subprocess.Popen([render, data, "-o", target, "--all", "mark=1", "--all", "style=2"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while child.poll() is None and time.time() < deadline:
            if any(n.startswith(".big.svg.") for n in os.listdir(folder)):
                child.send_signal(sig)
                break
            time.sleep(0.005)
        code = child.wait()
        if code == 0:
            continue  # the write ended before the signal
        left = sorted(os.listdir(folder))
        old = open(target).read() == "old svg\n"
        print("%s %d %s %s" % (sig.name, code, "old" if old else "changed", ",".join(left)))
        break
    else:
        print("%s finished-before-the-signal" % sig.name)
PY
)
for sig in INT TERM HUP; do
    num=$(kill -l "$sig")
    echo "$result" | grep -qx "SIG$sig -$num old big.svg" || fail "SIG$sig during the SVG write: $(echo "$result" | grep "^SIG$sig")"
done

exit $((failures > 0))
