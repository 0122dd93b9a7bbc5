#!/usr/bin/env bash
# kelvaro-render --print --settings with a 16 MB settings file of short lines: wall time and peak
# memory of the whole process (read the settings, draw, print to a private CUPS-PDF queue), beside
# the same run with a small settings file.
#
# usage: bench/settings_size.sh [KELVARO_RENDER]   (as root: the private scheduler needs it)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
render=${1:-$here/../build/kelvaro-render}
data=$here/../tests/data
[ -x "$render" ] || { echo "settings_size.sh: no kelvaro-render at $render (build it first)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvaro_bench_XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/../tests/scripts/private_cups.sh"
cups_available || { echo "settings_size.sh: no private CUPS here" >&2; exit 2; }
cups_start
cups_add_queue bench "$data/test_margins.ppd"
python3 - "$work/large.ini" <<'PY'
import sys
limit = (16 << 20) - 64
parts, size, section = [], 0, 0
while size < limit - 64:
    header = "[S%d]\r\n" % section
    parts.append(header); size += len(header); section += 1
    for key in range(2000):
        line = "k%d=%d\r\n" % (key, key % 10)
        if size + len(line) > limit - 64: break
        parts.append(line); size += len(line)
parts.append("[PrinterSetting]\r\nPortait_TM=4.5\r\n")
open(sys.argv[1], "w", newline="").write("".join(parts))
PY
printf '[PrinterSetting]\r\nPortait_TM=4.5\r\n' >"$work/small.ini"
printf '1,2\r\n2,4\r\n3,1\r\n' >"$work/data.csv"
for ini in small large; do
    /usr/bin/time -f "$ini.ini ($(stat -c %s "$work/$ini.ini") bytes): %e s (CPU %U s + %S s), peak %M KB" \
        "$render" "$work/data.csv" --print bench --settings "$work/$ini.ini"
done
