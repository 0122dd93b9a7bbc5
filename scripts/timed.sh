# Sourced by the scripts CI runs. `timed NAME COMMAND...` runs the command and then prints its wall
# time and the CPU time (user + system) of the processes it waited for, so that each CI log shows
# where the run's time went.
timed_cpu=0
timed_read_cpu() {
    # `times` in this shell, not in a subshell whose counts would start at zero: its second line
    # holds the children's user and system times as XmY.YYYs. Sets timed_cpu (centiseconds).
    local file
    file=$(mktemp)
    times >"$file"
    timed_cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); n += t[1] * 60 + t[2] } printf "%d", n * 100 }' "$file")
    rm -f "$file"
}
timed() {
    local name=$1 start=$SECONDS before
    shift
    timed_read_cpu
    before=$timed_cpu
    "$@"
    timed_read_cpu
    local cpu=$((timed_cpu - before))
    printf 'time: %s: %d s wall, %d.%02d s CPU\n' "$name" $((SECONDS - start)) $((cpu / 100)) $((cpu % 100))
}
