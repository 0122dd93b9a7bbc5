#!/usr/bin/env bash
# Printing that cannot reach paper says so, through a private CUPS scheduler: a queue that rejects
# jobs, one that is paused, one removed, a scheduler that accepts the connection and never
# answers, and one frozen or stopped just before the job is sent. kelvaro-render --print exits 2
# with a message naming the printer and the reason, within 15 seconds; the window (offscreen)
# shows the message.
# $1: the build folder, $2: tests/data.
set -u
here=$(dirname "$0")
source "$here/common.sh"
source "$here/private_cups.sh"
need python3
window_test="$1/tests/window_print_cups_test"
[ -x "$window_test" ] || { fail "no $window_test"; exit 1; }
cups_available || { echo "SKIP: no private CUPS scheduler here (needs root, cupsd, CUPS-PDF, unshare)"; exit 0; }
cups_start || { fail "the private scheduler did not start"; exit 1; }
cups_add_queue margins "$data/test_margins.ppd" || { fail "the queue was not added"; exit 1; }
cups_add_queue rejecting "$data/test_margins.ppd" && cupsreject rejecting || fail "no rejecting queue"
cups_add_queue paused "$data/test_margins.ppd" && cupsdisable paused || fail "no paused queue"
cups_add_queue removed "$data/test_margins.ppd" && lpadmin -x removed || fail "no removed queue"

# print_fails NAME QUEUE REASON: kelvaro-render --print on QUEUE exits 2 within 15 s saying REASON.
print_fails() {
    local rc=0
    timeout 15 "$render" "$data/typical_graph.csv" --print "$2" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" = 2 ] || fail "$1: kelvaro-render --print exited $rc, not 2: $(cat "$work/err")"
    grep -q "$3" "$work/err" || fail "$1: no \"$3\" in: $(cat "$work/err")"
    [ -z "$2" ] || grep -q "\"$2\"" "$work/err" || fail "$1: the printer is not named: $(cat "$work/err")"
}
# window_fails NAME QUEUE REASON [SIGNAL PID]: the window's print command shows the message.
window_fails() {
    KELVARO_PRINT_QUEUE="$2" KELVARO_PRINT_REASON="$3" KELVARO_SIGNAL_BEFORE_SEND="${4:-}" \
        QT_QPA_PLATFORM=offscreen timeout 60 "$window_test" printFailureIsSaid >"$work/window.out" 2>&1 ||
        fail "$1 (window): $(grep -E 'FAIL|Loc|Actual|Expected' "$work/window.out" | head -n 6)"
}

# name | queue | reason said
cases=(
    "rejecting queue|rejecting|印刷を受け付けていません"
    "paused queue|paused|一時停止しています"
    "removed queue|removed|このﾌﾟﾘﾝﾀはありません"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name queue reason <<<"$row"
    print_fails "$name" "$queue" "$reason"
    window_fails "$name" "$queue" "$reason"
done

# A queue that works prints, and says which offsets it used.
timeout 60 "$render" "$data/typical_graph.csv" --print margins 2>"$work/err" || fail "margins: $(cat "$work/err")"
grep -q "printing on 'margins' with offsets top 3 mm, left 3 mm (未校正)" "$work/err" ||
    fail "margins: the offsets are not said: $(cat "$work/err")"
cups_wait_pdf margins 60 >/dev/null || fail "margins: CUPS-PDF wrote nothing: $(cups_log | tail -n 20)"

# A scheduler that accepts the connection and never answers.
python3 - "$work/silent.sock" "$work/silent.ready" <<'PY' &
import os, socket, sys, time
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(8)
open(sys.argv[2], "w").close()
held = []
end = time.time() + 300
server.settimeout(1)
while time.time() < end and os.path.exists(sys.argv[2]):
    try:
        held.append(server.accept()[0])
    except socket.timeout:
        pass
PY
silent=$!
for i in $(seq 1 50); do [ -e "$work/silent.ready" ] && break; sleep 0.1; done
(
    export CUPS_SERVER="$work/silent.sock"
    print_fails "silent scheduler" margins "10秒以内に応答しません"
    print_fails "silent scheduler, default printer" "" "10秒以内に応答しません"
    window_fails "silent scheduler" margins "10秒以内に応答しません"
    exit "$failures"
) || failures=$((failures + $?))
rm -f "$work/silent.ready"
kill "$silent" 2>/dev/null
wait "$silent" 2>/dev/null

# The scheduler frozen, then stopped, just as the window sends the job.
window_fails "scheduler frozen during the job" margins "10秒以内に応答しません" "STOP $cups_pid"
kill -CONT "$cups_pid"
window_fails "scheduler stopped during the job" margins "印刷ｼｽﾃﾑ" "KILL $cups_pid"

[ "$failures" = 0 ] || exit 1
echo "PASS"
